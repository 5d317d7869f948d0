// Gathering the targets of a with-block and stepping through them.
#include "runner/script/with_block.h"

#include <algorithm>
#include <vector>

#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/script/runtime.h"
#include "runner/value/convert.h"
#include "runner/value/memory.h"
#include "runner/value/variables.h"

namespace {

// Target numbers beyond TARGET_SELF..TARGET_GLOBAL that compiled code may pass.
constexpr int32_t kTargetSelfAlias = -6;
constexpr int32_t kTargetLocal = -7;
constexpr int32_t kTargetNooneAlias = -9;

// The one gathering list, reused by every object-index gathering (main thread only).
std::vector<CObjInstance*>& Gathered() {
  static auto* gathered = new std::vector<CObjInstance*>;
  return *gathered;
}

// Live: set up, and neither destroyed, deactivated nor waiting for deferred destruction.
bool IsLive(const CObjInstance* instance) {
  return (instance->instanceFlags & INSTANCE_FLAG_LIVE) != 0 && (instance->instanceFlags & INSTANCE_INACTIVE_MASK) == 0;
}

void AppendLive(std::vector<CObjInstance*>& gathered, const InstanceList& instances) {
  for (CObjInstance* instance : instances)
    if (IsLive(instance)) gathered.push_back(instance);
}

// Appends, moving an instance that is already gathered to the end. The collections are
// short, so a linear search costs less than keeping a set.
void AppendOrMoveToEnd(std::vector<CObjInstance*>& gathered, CObjInstance* instance) {
  auto it = std::find(gathered.begin(), gathered.end(), instance);
  if (it != gathered.end()) gathered.erase(it);
  gathered.push_back(instance);
}

void AppendMatchingFromCollection(std::vector<CObjInstance*>& gathered, const InstanceList& collection,
                                  int32_t objectIndex) {
  for (CObjInstance* instance : collection)
    if (IsLive(instance) && Object_IsOrDescendsFrom(instance->objectIndex, objectIndex))
      AppendOrMoveToEnd(gathered, instance);
}

// The live instances of an object and of the objects derived from it, in the order of the
// object's list with descendants (the order they were linked), then the matching ones of
// the pending object changes and the activation changes. The object's own list with
// descendants holds exactly its family: no other object is looked at.
void GatherObject(std::vector<CObjInstance*>& gathered, const ObjectRecord& object) {
  AppendLive(gathered, object.instancesWithDescendants);
  const InstanceCollections& collections = Instance_Collections();
  AppendMatchingFromCollection(gathered, collections.array, object.index);
  AppendMatchingFromCollection(gathered, collections.set, object.index);
}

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
                          const std::vector<CObjInstance*>& gathered) {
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
      const RoomInstanceList* room = Room_GetActiveInstances();
      if (!room) return -1;
      std::vector<CObjInstance*>& gathered = Gathered();
      gathered.clear();
      AppendLive(gathered, room->instances);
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
    const ObjectRecord* object = Object_GetRecord(target);
    if (!object) return 0;
    std::vector<CObjInstance*>& gathered = Gathered();
    gathered.clear();
    GatherObject(gathered, *object);
    const int32_t count = StartFromGathered(iterator, self, other, gathered);
    gathered.clear();
    return count;
  }
  CObjInstance* instance = Instance_FindById(target);
  if (!instance || !IsLive(instance)) return 0;
  *self = instance;
  *other = iterator->savedSelf;
  return 1;
}

}  // namespace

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
