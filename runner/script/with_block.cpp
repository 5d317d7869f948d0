// Gathering the targets of a with-block and stepping through them; the instance layer
// gathers instance targets (runner/instance/instance_services.cpp).
#include "runner/script/with_block.h"

#include <vector>

#include "runner/base/runtime_error.h"
#include "runner/value/convert.h"
#include "runner/value/instance_id.h"
#include "runner/value/memory.h"
#include "runner/value/variables.h"

namespace {

// Target numbers beyond TARGET_SELF..TARGET_GLOBAL that compiled code may pass.
constexpr int32_t kTargetSelfAlias = -6;
constexpr int32_t kTargetLocal = -7;
constexpr int32_t kTargetNooneAlias = -9;

// The one gathering list, reused by every object-index gathering (main thread only).
std::vector<BkObjectBase*>& Gathered() {
  static auto* gathered = new std::vector<BkObjectBase*>;
  return *gathered;
}

// Constant-initialised: the instance layer lends them during static initialisation.
constinit WithTargetServices g_Targets;

int32_t g_OpenLists = 0;

// A list of `entries` pointers whose first entry is null.
BkObjectBase** NewList(size_t entries) {
  auto** list = static_cast<BkObjectBase**>(ZV_ALLOC_UNZEROED(entries * sizeof(BkObjectBase*)));
  list[0] = nullptr;
  ++g_OpenLists;
  return list;
}

// The last gathered target runs first; the others wait in the list in gathered order,
// so Next visits them from the last to the first.
int32_t StartFromGathered(WithIterator* iterator, BkObjectBase** self, BkObjectBase** other,
                          const std::vector<BkObjectBase*>& gathered) {
  const size_t count = gathered.size();
  if (count == 0) return 0;
  iterator->list = NewList(count);
  for (size_t i = 0; i + 1 < count; ++i) iterator->list[i + 1] = gathered[i];
  iterator->cursor = static_cast<int32_t>(count);
  *self = gathered.back();
  *other = iterator->savedSelf;
  return static_cast<int32_t>(count);
}

// Self or other: one visit, with only the null entry in the list.
int32_t StartSingle(WithIterator* iterator, BkObjectBase** self, BkObjectBase** other, BkObjectBase* target) {
  iterator->list = NewList(1);
  iterator->cursor = 1;
  *self = target;
  *other = iterator->savedSelf;
  return 1;
}

int32_t BeginNumber(WithIterator* iterator, BkObjectBase** self, BkObjectBase** other, int32_t target) {
  if (target == kTargetNooneAlias) target = TARGET_NOONE;
  switch (target) {
    case TARGET_SELF:
    case kTargetSelfAlias:
      return StartSingle(iterator, self, other, iterator->savedSelf);
    case TARGET_OTHER:
      return StartSingle(iterator, self, other, iterator->savedOther);
    case TARGET_ALL: {
      std::vector<BkObjectBase*>& gathered = Gathered();
      gathered.clear();
      if (!g_Targets.gatherAll || !g_Targets.gatherAll(gathered)) return -1;
      const int32_t count = StartFromGathered(iterator, self, other, gathered);
      gathered.clear();
      return count;
    }
    case TARGET_NOONE:
    case TARGET_GLOBAL:
    case kTargetLocal:
      return -1;
    default:
      break;
  }
  if (target < 0) return 0;
  if (target < INSTANCE_ID_BASE) {
    std::vector<BkObjectBase*>& gathered = Gathered();
    gathered.clear();
    if (!g_Targets.gatherObject || !g_Targets.gatherObject(target, gathered)) return 0;
    const int32_t count = StartFromGathered(iterator, self, other, gathered);
    gathered.clear();
    return count;
  }
  BkObjectBase* instance = g_Targets.liveInstance ? g_Targets.liveInstance(target) : nullptr;
  if (!instance) return 0;
  *self = instance;
  *other = iterator->savedSelf;
  return 1;
}

}  // namespace

bool WithIterator_SetTargetServices(const WithTargetServices& services) {
  g_Targets = services;
  return true;
}

int32_t WithIterator_Begin(WithIterator* iterator, BkObjectBase** self, BkObjectBase** other, const BkValue& target) {
  iterator->savedSelf = *self;
  iterator->savedOther = *other;
  iterator->list = nullptr;
  iterator->cursor = 0;
  switch (BkValue_Kind(target)) {
    case KIND_STRUCT:
      if (!target.obj) return 0;
      *self = target.obj;
      *other = iterator->savedSelf;
      return 1;
    case KIND_UNDEFINED:
      return -1;
    case KIND_REAL:
    case KIND_STRING:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF:
      return BeginNumber(iterator, self, other, BkValue_ToInt32(target));
    default:
      // Arrays, pointers, vectors, accessors, null, iterators and unset designate no
      // instance; with errors suppressed the report returns and nothing runs.
      ShowRuntimeError("invalid with reference");
      return -1;
  }
}

bool WithIterator_Next(WithIterator* iterator, BkObjectBase** self) {
  if (!iterator->list || iterator->cursor <= 0) return false;
  BkObjectBase* next = iterator->list[--iterator->cursor];
  if (!next) return false;
  *self = next;
  return true;
}

void WithIterator_End(WithIterator* iterator, BkObjectBase** self, BkObjectBase** other) {
  WithIterator_Destroy(iterator);
  *self = iterator->savedSelf;
  *other = iterator->savedOther;
}

void WithIterator_Destroy(WithIterator* iterator) {
  if (iterator->list) {
    MemoryManager_Free(iterator->list);
    --g_OpenLists;
  }
  iterator->list = nullptr;
  iterator->cursor = 0;
}

int32_t WithIterator_OpenLists() { return g_OpenLists; }
