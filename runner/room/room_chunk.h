// Loading the rooms of the game data file: the "ROOM" chunk and the room order.
//
// Room records read from the file borrow their texts from the file's memory (the file
// stays loaded while the game runs), so those texts are never freed.
#pragma once

#include <cstdint>

#include "runner/data/game_data_view.h"

// Reads every room record of the "ROOM" chunk into the room table, in file order.
// A corrupt record reports through GameData_Fail and gives false.
bool Rooms_LoadChunk(const GameDataChunk& chunk);

// Reads the room order at `listOffset`: a count, then that many int32 room indices.
bool RoomOrder_Load(const GameDataView& file, uint32_t listOffset);
