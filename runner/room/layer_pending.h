// Layers that belong to the game rather than to one room (every type but 1, the room
// layer) wait between rooms on a process-wide pending list, elements and all, and enter
// the next room that starts.
#pragma once

#include <cstdint>

class CRoom;
struct RoomLayer;

// Moves every layer of a type other than 1 from the room to the pending list; their
// elements go with them and leave the room's maps. A null room does nothing.
void Layers_DetachNonRoomLayers(CRoom* room);
// Empties the pending list into the room, last parked first, each layer placed by the
// layer order with its elements entered in the room's maps. Without a room the layers
// stay pending.
void Layers_FlushPending(CRoom* room);
// The number of layers waiting (tests).
int32_t Layers_PendingCount();
// Gives every pending layer back to the pool (the end of the game).
void Layers_FreePending();
