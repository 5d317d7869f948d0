// The runner-wide lists of instances whose state changed during a step and that the
// deferred-change step (and the room) apply afterwards:
//  - `array`, the pending-object-change list: instances whose object changed and whose
//    move between the objects' instance lists waits for the deferred-change step;
//  - `set`, the activation-change set: instances whose activation changed, walked in the
//    order they were added; the room moves them between its active and deactivated lists.
// Until the changes are applied, lookups by object index search both besides the
// object's own list, so a changed or re-activated instance is found under its new state.
#pragma once

#include "runner/instance/instance_list.h"

struct InstanceCollections {
  InstanceList array{InstanceListKind::PendingChange};  // pending object changes
  InstanceList set{InstanceListKind::ActivationChange};  // activation changes
};

InstanceCollections& Instance_Collections();
void InstanceCollections_AddToArray(CObjInstance* instance);
// Adds once; a second add keeps the first position. Constant time, as every membership
// test and removal of both collections.
void InstanceCollections_AddToSet(CObjInstance* instance);
// Takes the instance out of both collections.
void InstanceCollections_Remove(CObjInstance* instance);
// The first instance of the collection that is active and whose object is or descends
// from the object index, null when none.
CObjInstance* InstanceCollection_FirstActiveOf(const InstanceList& collection, int objectIndex);

// The pending-object-change list under its own name: appended once per instance.
void PendingObjectChanges_Add(CObjInstance* instance);
bool PendingObjectChanges_Contains(const CObjInstance* instance);
// Commits every listed change (CObjInstance::CommitObjectChange) and empties the list.
void PendingObjectChanges_CommitAll();

bool ActivationChanges_Contains(const CObjInstance* instance);

// The two instance-lists-changed marks: set whenever an instance's activation really
// changes or an instance is destroyed (the active mark for an active instance, the
// deactivated mark for a deactivated one); the cached instance lists read and clear them.
struct InstanceListMarks {
  bool activeChanged = false;
  bool deactivatedChanged = false;
};
InstanceListMarks& InstanceLists_Changed();
