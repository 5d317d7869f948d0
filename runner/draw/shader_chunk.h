// Loading the shader chunk ("SHDR") of the game data file into the shader table.
//
// Layout (little-endian 32-bit values, file offsets; 0 = none):
//   N, N offsets of shader entries (0 leaves an empty slot);
//   an entry: name text, language kind, vertex offset, vertex size, pixel offset, pixel
//   size. With both offsets the two are stage blobs (shader_reflection.h); with one, it
//   is the text of the error that stopped the shader's build.
// Every range and every blob's tables are checked before anything is built; a corrupt
// chunk fails the load with the shader and what lies outside, and leaves no shaders.
#pragma once

#include "runner/data/game_data_view.h"

bool Shader_LoadChunk(const GameDataChunk& chunk);
