// Room changes. Event code never switches rooms, restarts or ends the game itself: it
// stores a room-change request, the frame stops as soon as one is pending, and after the
// frame Run_DispatchRoomChange carries it out: the current room ends and the next one
// starts, the game restarts, or it ends. Persistent instances travel from room to room.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CObjInstance;

// Acts on the request; true when the game is to end.
bool Run_DispatchRoomChange();
// Ends the current room and starts the one of that index.
void Room_Switch(int32_t roomIndex);
// Ends the current room: Room End (and Game End when the game ends), the persistent
// instances are collected, the room is kept (persistent) or freed.
void Room_End(bool gameEnd);
// Starts a room: entered again when kept, otherwise made fresh with its instances'
// Create events; Game Start for the first room, then creation code and Room Start.
void Room_Start(int32_t roomIndex, bool firstRoom);
void Room_ApplyActivationChanges();
// Whether a room has started in this game run.
bool Room_HasStarted();

// The instances carried into the next room, with the names of their layers.
struct PersistentInstanceList {
  std::vector<CObjInstance*> instances;
  std::vector<std::string> layerNames;  // "" when none was stored
  int32_t count = 0;
};
PersistentInstanceList& PersistentInstances_List();
void PersistentInstances_Collect(bool roomEnd);
void PersistentInstances_Add(CObjInstance* instance);
void PersistentInstances_PlaceInRoom();
// Deletes the carried instances (unless the collector runs) and empties the list.
void PersistentInstances_Free();

// What a dispatch of the load of a saved game calls (clear input, queue the load); null
// hooks are skipped until the input and save layers exist.
struct RoomChangeHooks {
  void (*clearInput)() = nullptr;
  void (*queueGameLoad)() = nullptr;
};
RoomChangeHooks& RoomChange_Hooks();
