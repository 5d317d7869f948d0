// Linking the game data file to the compiled code.
//
// The file names its code entries; each code index is bound to the compiled code of
// that name, so object events, room creation code and scripts reach their native
// functions by index. The file's bytecode refers to variables and functions through
// reference chains that are patched with slot ids and call indices here. Compiled code
// names variables and builtins through link records that get their ids at the end of
// the load.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runner/data/game_data_view.h"

// The "CODE" chunk (second pass): binds every code index to its compiled code. A code
// entry naming compiled code that does not exist fails the load.
bool Code_LoadChunk(const GameDataChunk& chunk);

// Resolves the variable references of the file's bytecode ("VARI", first pass). The
// file bytes are patched in place.
// Chunks shorter than this hold no entries: they link nothing and answer false.
constexpr uint32_t kVariableChunkMinimum = 32;
bool Variables_LinkChunk(uint8_t* fileBytes, size_t fileSize, uint32_t chunkOffset, uint32_t chunkLength,
                         bool newerFormat);
// Resolves the function references of the file's bytecode ("FUNC", second pass).
bool Functions_LinkChunk(uint8_t* fileBytes, size_t fileSize, uint32_t chunkOffset, uint32_t chunkLength,
                         bool newerFormat);

// Gives the compiled code's variable and function link records their ids (end of the
// second pass). False, reported ("Unable to find function %s" or "Unable to find
// variable %s"), when compiled code names something that does not exist.
bool CompiledCode_Link();
