// The pending-object-change list, the activation-change set and the list-changed marks.
#include "runner/instance/instance_collections.h"

#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"

InstanceCollections& Instance_Collections() {
  // Never destroyed: instances still listed at exit stay reachable.
  static auto* collections = new InstanceCollections;
  return *collections;
}

void InstanceCollections_AddToArray(CObjInstance* instance) { Instance_Collections().array.PushBack(instance); }

void InstanceCollections_AddToSet(CObjInstance* instance) { Instance_Collections().set.PushBack(instance); }

void InstanceCollections_Remove(CObjInstance* instance) {
  Instance_Collections().array.Remove(instance);
  Instance_Collections().set.Remove(instance);
}

CObjInstance* InstanceCollection_FirstActiveOf(const InstanceList& collection, int objectIndex) {
  for (CObjInstance* instance : collection)
    if (instance->IsActive() && Object_IsOrDescendsFrom(instance->objectIndex, objectIndex)) return instance;
  return nullptr;
}

void PendingObjectChanges_Add(CObjInstance* instance) { Instance_Collections().array.PushBack(instance); }

bool PendingObjectChanges_Contains(const CObjInstance* instance) { return Instance_Collections().array.Contains(instance); }

void PendingObjectChanges_CommitAll() {
  // A commit runs no script, so the list cannot grow while it is walked.
  InstanceList& list = Instance_Collections().array;
  for (CObjInstance* instance : list) {
    instance->CommitObjectChange();
    instance->instanceFlags &= ~INSTANCE_FLAG_OBJECT_CHANGE_PENDING;
  }
  list.Clear();
}

bool ActivationChanges_Contains(const CObjInstance* instance) { return Instance_Collections().set.Contains(instance); }

InstanceListMarks& InstanceLists_Changed() {
  static InstanceListMarks marks;
  return marks;
}
