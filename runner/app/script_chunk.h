// The scripts of the game data file ("SCPT") and their preparation before the game runs.
#pragma once

#include <cstdint>

#include "runner/data/game_data_view.h"

// Fills the script table from the chunk: a count n, then n file offsets of script
// records (name offset, code index). An offset of 0 leaves the slot empty.
bool Script_LoadChunk(const GameDataChunk& chunk);

// Binds every script to the compiled code of its code index, then runs the global
// initialisation code of the file once, with the global object as self and other.
// False (reported) when a script cannot be bound.
bool Script_Prepare();
