// Loads the "OBJT" chunk of the game data file into the object table.
//
// Layout (4-byte little-endian fields; offsets are file offsets, 0 = none):
//   body:    int32 N, then N offsets of object entries (position i = object index i)
//   entry:   name, sprite, visible, managed, solid, depth, persistent, parent, mask,
//            [physics block, format 6 or later], event table
//   physics: uses physics, sensor, shape, density, restitution, group, linear damping,
//            angular damping, vertex count V, [friction, awake, kinematic: format 9 or
//            later], V (x, y) float pairs
//   events:  int32 T, T offsets of type lists; a type list: int32 E, E offsets of event
//            entries; an event entry: int32 subtype, int32 action count, action offsets;
//            the first action's int32 at byte 32 is the code index (-1 none)
#pragma once

#include <cstdint>

#include "runner/data/game_data_view.h"

// Reads every object record of the chunk, links parents, copies inherited handlers down,
// binds each handler to its compiled code and adds the internal object. A corrupt record
// reports through GameData_Fail and returns false.
bool Object_LoadChunk(const GameDataChunk& chunk);

// Formats from which entries carry a physics block, and the block has friction, awake
// and kinematic.
constexpr uint8_t OBJECT_FORMAT_PHYSICS = 6;
constexpr uint8_t OBJECT_FORMAT_PHYSICS_FRICTION = 9;
