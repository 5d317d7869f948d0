// The instance manager's two supplementary collections: an array of instances and a set
// of instances (walked in the order its elements were added). Lookups and writes by
// object index search both besides the object's own list, matching an instance whose
// object or any ancestor object has the index.
#pragma once

#include <vector>

class CObjInstance;

struct InstanceCollections {
  std::vector<CObjInstance*> array;
  std::vector<CObjInstance*> set;
};

InstanceCollections& Instance_Collections();
void InstanceCollections_AddToArray(CObjInstance* instance);
// Adds once; a second add keeps the first position.
void InstanceCollections_AddToSet(CObjInstance* instance);
// Takes the instance out of both collections.
void InstanceCollections_Remove(CObjInstance* instance);
// The first instance of the collection that is active and whose object is or descends
// from the object index, null when none.
CObjInstance* InstanceCollection_FirstActiveOf(const std::vector<CObjInstance*>& collection, int objectIndex);
