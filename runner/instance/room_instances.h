// The current room's list of active instances, in room order: what target -3 ("all")
// and with-blocks walk. The room subsystem owns rooms; this is the part instances need.
#pragma once

#include <vector>

class CObjInstance;

struct RoomInstanceList {
  std::vector<CObjInstance*> instances;
  void Remove(CObjInstance* instance);
};

// The current room's instance list, null while no room is current.
RoomInstanceList* Room_GetActiveInstances();
// Makes an (empty) current room when there is none.
void Room_BeginCurrent();
// Ends the current room; its instances are not destroyed.
void Room_EndCurrent();
// The first instance of the current room whose flags mark it active, null when none.
CObjInstance* Room_FirstActiveInstance();
