// Root registration of nine-slice structs held by sprites.
#include "runner/sprite/sprite_nine_slice_roots.h"

#include <unordered_map>
#include <vector>

#include "runner/sprite/sprite.h"
#include "runner/value/gc.h"

namespace {

std::unordered_map<BkObjectBase*, int>& Holders() {
  static auto* holders = new std::unordered_map<BkObjectBase*, int>;
  return *holders;
}

// The collector frees every object when its roots are released: sprites must forget
// their structs then, without touching them.
void ForgetNineSlices() {
  Holders().clear();
  std::vector<int32_t> ids;
  Sprite_ListIds(ids);
  for (int32_t id : ids) Sprite_GetByIndex(id)->nineSlice = nullptr;
}

}  // namespace

void NineSliceRoots_Hold(BkObjectBase* nineSlice) {
  if (!nineSlice) return;
  static const bool hooked = (GC_AddReleaseRootsHook(ForgetNineSlices), true);
  (void)hooked;
  if (++Holders()[nineSlice] == 1) GC_AddRootObject(nineSlice);
}

void NineSliceRoots_Drop(BkObjectBase* nineSlice) {
  if (!nineSlice) return;
  auto found = Holders().find(nineSlice);
  if (found == Holders().end()) return;
  if (--found->second > 0) return;
  Holders().erase(found);
  GC_RemoveRootObject(nineSlice);
}
