// The loaded game data file and what the passes keep from it (inside the loader).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runner/app/game_data.h"

struct GameDataStateRecord {
  std::vector<uint8_t> owned;  // the file, when the loader read or copied it
  uint8_t* bytes = nullptr;    // the file being loaded (owned or the caller's)
  size_t size = 0;
  GameDataHeader header;
  std::vector<uint32_t> stringOffsets;
  std::vector<int32_t> globalInitCodes;
  std::vector<int32_t> gameEndCodes;
  bool hasCode = false;
  bool hasScripts = false;
};

GameDataStateRecord& GameData_State();

// Reads the header chunk's fields into the state (both passes; `tag` names the chunk in
// messages). False, reported, when the chunk is too short or a text lies outside the file.
bool Header_ReadFields(const GameDataView& file, const char* tag, uint32_t chunkOffset, uint32_t chunkLength);
