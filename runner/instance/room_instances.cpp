// The current room's instance list.
#include "runner/instance/room_instances.h"

#include <algorithm>

#include "runner/instance/instance.h"

namespace {
RoomInstanceList* g_CurrentRoom = nullptr;
}

void RoomInstanceList::Remove(CObjInstance* instance) {
  instances.erase(std::remove(instances.begin(), instances.end(), instance), instances.end());
}

RoomInstanceList* Room_GetActiveInstances() { return g_CurrentRoom; }

void Room_BeginCurrent() {
  if (!g_CurrentRoom) g_CurrentRoom = new RoomInstanceList;
}

void Room_EndCurrent() {
  delete g_CurrentRoom;
  g_CurrentRoom = nullptr;
}

CObjInstance* Room_FirstActiveInstance() {
  if (!g_CurrentRoom) return nullptr;
  for (CObjInstance* instance : g_CurrentRoom->instances)
    if (instance->IsActive()) return instance;
  return nullptr;
}
