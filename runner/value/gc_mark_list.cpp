// The mark list: objects found reachable and not yet scanned. Each object is queued at
// most once per pass (flags bit 4 while queued), so cycles cost nothing extra.
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/gc_internal.h"
#include "runner/value/memory.h"

GCMarkState g_GCMark;
int32_t g_GCDisposeSlotId = -1;

namespace {

void Append(const GCMarkEntry& entry) {
  if (g_GCMark.count == g_GCMark.capacity) {
    g_GCMark.capacity = g_GCMark.capacity == 0 ? 64 : g_GCMark.capacity * 2;
    g_GCMark.list = static_cast<GCMarkEntry*>(
        ZV_REALLOC(g_GCMark.list, sizeof(GCMarkEntry) * static_cast<size_t>(g_GCMark.capacity)));
  }
  g_GCMark.list[g_GCMark.count++] = entry;
}

}  // namespace

void BkObjectBase::PushToMarkList(BkObjectBase* object, bool force) {
  if (!object) return;
  if ((object->flags & OBJECT_FLAG_ON_MARK_LIST) || object->markStamp == g_GCPassNumber) return;
  if (!force && object->generation > g_GCMark.collectGeneration) return;
  object->flags |= OBJECT_FLAG_ON_MARK_LIST;
  Append(GCMarkEntry{object, force, 0});
}

// The queued flag makes a holder freed at once meanwhile leave the list (its entry is
// nulled), so the elements are never read from a freed holder.
void GCMarkList_PushElements(BkObjectBase* holder, int32_t firstElement) {
  holder->flags |= OBJECT_FLAG_ON_MARK_LIST;
  Append(GCMarkEntry{holder, false, firstElement});
}

bool GCMarkList_Pop(GCMarkEntry* out) {
  while (g_GCMark.count > g_GCMark.resume) {
    *out = g_GCMark.list[--g_GCMark.count];
    if (!out->object) continue;
    out->object->flags &= ~OBJECT_FLAG_ON_MARK_LIST;
    return true;
  }
  return false;
}

// Rare: an object freed at once while a paused pass still has it queued.
void GCMarkList_Forget(BkObjectBase* object) {
  for (int32_t i = g_GCMark.resume; i < g_GCMark.count; ++i)
    if (g_GCMark.list[i].object == object) g_GCMark.list[i].object = nullptr;
  object->flags &= ~OBJECT_FLAG_ON_MARK_LIST;
}

void BkValue_MarkReferenced(const BkValue& value, BkObjectBase* /*holder*/) {
  switch (BkValue_Kind(value)) {
    case KIND_ARRAY:
      if (value.arr) BkObjectBase::PushToMarkList(value.arr->holder, false);
      break;
    case KIND_STRUCT:
    case KIND_ACCESSOR:
      BkObjectBase::PushToMarkList(value.obj, false);
      break;
    default:
      break;
  }
}
