// Writes the asset tags chunk ("TAGS") of a game data file.
//
// Layout (little-endian 32-bit values; a text is a file offset into the string pool,
// where equal texts share one copy):
//   version, T, T tag texts (every distinct tag once, in order of first use), A, A file
//   offsets of asset entries; an asset entry: its asset key (type << 24 | index), N, N
//   tag texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datafile/writer.h"

namespace datafile {

struct AssetTagsDescription {
  int32_t type = 0;   // asset type: 0 object, 1 sprite, 3 room, 5 script, 7 timeline, ...
  int32_t index = 0;  // the asset's index in its registry
  std::vector<std::string> tags;
};

struct TagsDescription {
  int32_t version = 1;  // what the runner reads; another value tests its refusal
  std::vector<AssetTagsDescription> assets;
};

void WriteTagsChunk(Writer& writer, const TagsDescription& tags);

}  // namespace datafile
