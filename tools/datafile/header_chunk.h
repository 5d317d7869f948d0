// Writes the header chunk ("GEN8") of a game data file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datafile/writer.h"

namespace datafile {

// The format number files are written with: the newer code, function and variable
// layouts, the display name and the usage flags word.
constexpr uint8_t kFileFormat = 17;

struct HeaderDescription {
  uint8_t format = kFileFormat;
  uint8_t debugOff = 1;  // 0 turns the runner's debug features on
  std::string configName = "Default";
  int32_t instanceIdStart = 100000;  // the runner numbers new instances from here
  int32_t tileIdStart = 10000000;
  int32_t gameId = 0;
  std::string name;         // game_project_name
  std::string displayName;  // window caption
  int32_t windowWidth = 1024;
  int32_t windowHeight = 768;
  uint32_t optionFlags = 0;
  uint64_t usageFlags = ~0ull;
  std::vector<int32_t> roomOrder;  // room indices in play order
};

// Byte offset of the room order list inside the header body for a format (the list
// follows the last field the format has).
uint32_t HeaderRoomOrderPosition(uint8_t format);

void WriteHeaderChunk(Writer& writer, const HeaderDescription& header);

}  // namespace datafile
