// The game data loader as the fuzz target, the fuzz test and the load benchmark drive
// it: any bytes through both passes and the script preparation, then everything the load
// made is let go again.
//
// The core runtime (builtins, builtin variables, the collector's roots and the global
// object) is started by the first input and kept for the next ones: starting it costs
// far more than a load. Between inputs everything a load makes is freed, so every input
// meets the same runner, but for the variable names earlier files added: those stay, as
// they do across the game runs of one process, and change only the ids later names get.
//
// The compiled code that the seed corpus names is registered here, so inputs get past
// the code binding and reach every chunk loader.
#pragma once

#include <cstddef>
#include <cstdint>

// Loads one input; true when the file loaded and its scripts were prepared.
bool GameDataHarness_Load(const uint8_t* data, size_t size);
// Stops the core the inputs shared (a test ends with it, so the next test starts clean).
void GameDataHarness_Stop();
