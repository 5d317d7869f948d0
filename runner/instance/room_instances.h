// The current room's instance lists: the active list in room order (what target -3
// ("all") and with-blocks walk) and the deactivated list. The room subsystem owns rooms;
// this is the part instances need.
#pragma once

#include <cstdint>

#include "runner/instance/instance_list.h"

// An instance is on at most one of the two lists: joining one leaves the other. An
// instance belongs to one room, so a copy of the lists (a room copied from its asset,
// which holds none) starts empty.
struct RoomInstanceList {
  RoomInstanceList() = default;
  RoomInstanceList(const RoomInstanceList&) {}
  RoomInstanceList& operator=(const RoomInstanceList&) { return *this; }

  InstanceList instances{InstanceListKind::Room};    // active, in creation order
  InstanceList deactivated{InstanceListKind::Room};  // moved here when their deactivation is applied
  // Takes the instance out of whichever list holds it.
  void Remove(CObjInstance* instance);
  // Changes whenever an instance joins or leaves either list; never repeats, so a cache
  // keyed on it and on the lists' address cannot mistake new lists for old ones.
  uint64_t ChangeCount() const;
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
