// The pending-object-change list, the activation-change set and the list-changed marks.
#include "runner/instance/instance_collections.h"

#include <algorithm>

#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"

namespace {

void RemoveFrom(std::vector<CObjInstance*>& list, CObjInstance* instance) {
  list.erase(std::remove(list.begin(), list.end(), instance), list.end());
}

bool Contains(const std::vector<CObjInstance*>& list, const CObjInstance* instance) {
  return std::find(list.begin(), list.end(), instance) != list.end();
}

}  // namespace

InstanceCollections& Instance_Collections() {
  // Never destroyed: instances still listed at exit stay reachable.
  static auto* collections = new InstanceCollections;
  return *collections;
}

void InstanceCollections_AddToArray(CObjInstance* instance) { Instance_Collections().array.push_back(instance); }

void InstanceCollections_AddToSet(CObjInstance* instance) {
  std::vector<CObjInstance*>& set = Instance_Collections().set;
  if (!Contains(set, instance)) set.push_back(instance);
}

void InstanceCollections_Remove(CObjInstance* instance) {
  RemoveFrom(Instance_Collections().array, instance);
  RemoveFrom(Instance_Collections().set, instance);
}

CObjInstance* InstanceCollection_FirstActiveOf(const std::vector<CObjInstance*>& collection, int objectIndex) {
  for (CObjInstance* instance : collection)
    if (instance->IsActive() && Object_IsOrDescendsFrom(instance->objectIndex, objectIndex)) return instance;
  return nullptr;
}

void PendingObjectChanges_Add(CObjInstance* instance) {
  if (!PendingObjectChanges_Contains(instance)) Instance_Collections().array.push_back(instance);
}

bool PendingObjectChanges_Contains(const CObjInstance* instance) {
  return Contains(Instance_Collections().array, instance);
}

void PendingObjectChanges_CommitAll() {
  // A commit runs no script, so the list cannot grow while it is walked.
  std::vector<CObjInstance*>& list = Instance_Collections().array;
  for (CObjInstance* instance : list) {
    instance->CommitObjectChange();
    instance->instanceFlags &= ~INSTANCE_FLAG_OBJECT_CHANGE_PENDING;
  }
  list.clear();
}

bool ActivationChanges_Contains(const CObjInstance* instance) { return Contains(Instance_Collections().set, instance); }

InstanceListMarks& InstanceLists_Changed() {
  static InstanceListMarks marks;
  return marks;
}
