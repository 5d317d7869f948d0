// The current room's instance lists.
#include "runner/instance/room_instances.h"

#include <algorithm>

#include "runner/instance/instance.h"

namespace {
RoomInstanceList* g_CurrentRoom = nullptr;
bool g_OwnedHere = false;  // made by Room_BeginCurrent rather than lent by a room
}  // namespace

void RoomInstanceList::Remove(CObjInstance* instance) {
  if (!instances.Remove(instance)) deactivated.Remove(instance);
}

uint64_t RoomInstanceList::ChangeCount() const { return std::max(instances.Version(), deactivated.Version()); }

RoomInstanceList* Room_GetActiveInstances() { return g_CurrentRoom; }

void Room_SetCurrentInstances(RoomInstanceList* lists) {
  Room_EndCurrent();
  g_CurrentRoom = lists;
}

void Room_BeginCurrent() {
  if (g_CurrentRoom) return;
  g_CurrentRoom = new RoomInstanceList;
  g_OwnedHere = true;
}

void Room_EndCurrent() {
  if (g_OwnedHere) delete g_CurrentRoom;
  g_CurrentRoom = nullptr;
  g_OwnedHere = false;
}

CObjInstance* Room_FirstActiveInstance() {
  if (!g_CurrentRoom) return nullptr;
  for (CObjInstance* instance : g_CurrentRoom->instances)
    if (instance->IsActive()) return instance;
  return nullptr;
}
