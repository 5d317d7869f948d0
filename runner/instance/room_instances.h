// The current room's instance lists: the active list in room order (what target -3
// ("all") and with-blocks walk) and the deactivated list. The room subsystem owns rooms;
// this is the part instances need.
#pragma once

#include <vector>

class CObjInstance;

struct RoomInstanceList {
  std::vector<CObjInstance*> instances;    // active, in creation order
  std::vector<CObjInstance*> deactivated;  // moved here when their deactivation is applied
  // Takes the instance out of whichever list holds it.
  void Remove(CObjInstance* instance);
};

// The current room's instance lists, null while no room is current.
RoomInstanceList* Room_GetActiveInstances();
// Makes the lists of a run-time room current (null: none); the room keeps owning them.
void Room_SetCurrentInstances(RoomInstanceList* lists);
// Makes (empty) lists current when there are none (tests and tools without rooms).
void Room_BeginCurrent();
// Forgets the current lists; their instances are not destroyed.
void Room_EndCurrent();
// The first instance of the current room whose flags mark it active, null when none.
CObjInstance* Room_FirstActiveInstance();
