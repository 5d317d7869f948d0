// The game data file: reading it, walking its chunks in two passes, and what the walk
// keeps for the rest of the run.
//
// The file is read whole and stays in memory until GameData_FreeAll: loaders keep
// pointers into it (names, records) and the link step patches its bytecode in place.
// The first pass (Code_Load) reads only what exists before the window: strings, the
// header and the variable references. The second pass (GameData_LoadAll) hands every
// chunk to its loader and then links the compiled code.
//
// Failures are reported through GameData_Fail and answered with false; ending the
// process (exit code 1) is the start-up's decision, so tests and tools can load bad
// files and look at the message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runner/data/game_data_view.h"

// The header chunk ("GEN8") as this runner reads it. Texts are borrowed from the file.
struct GameDataHeader {
  uint8_t debugOff = 1;        // 0 turns the debug features on
  uint8_t format = 0;          // format number of the file
  const char* configName = "Default";
  int32_t instanceIdStart = 0; // the next instance made at run time takes this id
  int32_t tileIdStart = 0;
  int32_t gameId = 0;
  uint32_t gameIdExtra[4] = {0, 0, 0, 0};
  const char* name = "";       // game_project_name
  int32_t windowWidth = 1024;  // format 8 or later
  int32_t windowHeight = 768;
  uint32_t optionFlags = 0;    // bit 0 full screen, 0x2000 roaming save area, 0x10000 extensions
  uint32_t kept72 = 0;
  uint8_t kept76[16] = {};
  uint64_t kept92 = 0;
  const char* displayName = "";  // format 10 or later
  uint64_t usageFlags = ~0ull;   // format 12 or later; all bits for older files
  bool newerFormat = false;      // format 15 or later: newer code, function and variable layouts
  uint32_t roomOrderOffset = 0;  // file offset of the room order list, 0 when the header has none
};

constexpr uint32_t kGameDataOptionFullScreen = 0x1;
// Formats from this one on lay out code, functions and variables the newer way.
constexpr uint8_t kGameDataNewerFormat = 15;

// Byte offset of the room order list inside the header chunk for a format.
uint32_t Header_RoomOrderPosition(uint8_t format);

// Reads the game file named by the runner options (whole), "options.ini" beside it.
// False, reported, when the path names no game data file that could be read (see
// GameDataFile_Read).
bool RunnerLoadGame();
// The first pass over the file: false, reported, when the container is malformed (not a
// game data file, or its FORM length does not match its size) or a chunk it reads is corrupt.
bool Code_Load(uint8_t* bytes, size_t size);
// The second pass and the link; false when a chunk was unknown or a loader failed.
bool GameData_LoadAll(uint8_t* bytes, size_t size);
// The second pass over the file RunnerLoadGame read.
bool LoadGameData();
// Reads the header chunk (second pass): the header fields and the room order.
bool Header_Load(const GameDataView& file, uint32_t chunkOffset, uint32_t chunkLength);

// Both passes over a copy of `bytes` (tests, tools, the fuzz target). The copy stays
// loaded until GameData_FreeAll.
bool GameData_LoadFromMemory(const uint8_t* bytes, size_t size);
// Lets go of the file and everything kept from it (the compiled code bindings too).
void GameData_FreeAll();

// What the load kept.
GameDataView GameData_View();
const GameDataHeader& GameData_Header();
// The "STRG" list: file offsets of the string table's entries.
const std::vector<uint32_t>& GameData_StringOffsets();
// Code indices of the global initialisation code ("GLOB") and the game-end code ("ZVEN").
const std::vector<int32_t>& GameData_GlobalInitCodes();
const std::vector<int32_t>& GameData_GameEndCodes();
// Whether the file has a code chunk (first pass).
bool GameData_HasCode();
// The format number (0 before a header was read).
uint8_t GameData_Format();

// The loader's progress messages, on the trace console.
[[gnu::format(printf, 1, 2)]] void GameData_Trace(const char* format, ...);
