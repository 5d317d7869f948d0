// What the running room's record does not hold yet: the view being drawn, its physics
// world, and the room-change request the main loop takes.
//
// The running room is the room subsystem's (Room_Current, runner/room/room.h); its
// instances are the current room's instance list (Room_GetActiveInstances).
#pragma once

#include <cstdint>

class CRoom;
struct PhysicsWorld;

// The running room's record, null before the first room.
CRoom* CurrentRoom_Get();

struct RoomExtraState {
  int32_t viewCurrent = 0;               // the view being drawn
  PhysicsWorld* physicsWorld = nullptr;  // the room's physics world, not owned
};
RoomExtraState& Room_Extras();

// Room change requests (Room_RequestGoto and the others, runner/instance/lifecycle.h).
// The number of rooms is the room table's (Room_GetCount), kept nowhere else.
struct RoomRequestState {
  int32_t requestedRoom = -1;  // the room-change request (RoomChange_Request), taken by the main loop
};
RoomRequestState& Room_Requests();
