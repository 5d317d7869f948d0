// The array and set collections of instances.
#include "runner/instance/instance_collections.h"

#include <algorithm>

#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"

namespace {

void RemoveFrom(std::vector<CObjInstance*>& list, CObjInstance* instance) {
  list.erase(std::remove(list.begin(), list.end(), instance), list.end());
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
  if (std::find(set.begin(), set.end(), instance) == set.end()) set.push_back(instance);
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
