// Writes the tile sets chunk ("BGND") of a game data file.
//
// Layout (little-endian; a text is a file offset into the string pool):
//   count, count record offsets (0 = an empty slot); a record: name text, three 32-bit
//   flags (two kept for the editor, then preload), the file offset of the image's
//   texture page entry (0 = none), the record version (2), tile width, tile height,
//   horizontal and vertical separator, border x and y, columns, frames per tile, tile
//   count, collision sprite (int32 each), frame length in microseconds (int64), then
//   tile count x frames per tile uint32 tile numbers, one row of frames per tile.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/datafile/writer.h"

namespace datafile {

struct TilesetDescription {
  std::string name;
  bool emptySlot = false;  // written as offset 0: the slot holds no tile set
  // The image on the texture pages, placed by the page writer; "" = none.
  std::string image;
  bool flagA = false, flagB = false, preload = false;
  int32_t version = 2;  // below 2 the record ends after the version word
  int32_t tileWidth = 0, tileHeight = 0;
  int32_t horizontalSeparator = 0, verticalSeparator = 0;
  int32_t borderX = 0, borderY = 0;
  int32_t columns = 0;
  int32_t framesPerTile = 0;
  int32_t tileCount = 0;
  int32_t spriteIndex = -1;
  int64_t frameLengthMicroseconds = 0;
  // tileCount rows of framesPerTile tile numbers; missing entries are written as 0.
  std::vector<uint32_t> frames;
};

// The file offset of an image's texture page entry, 0 when it has none.
using PageEntryLookup = std::function<uint32_t(const std::string& image)>;

void WriteTilesetsChunk(Writer& writer, const std::vector<TilesetDescription>& tilesets,
                        const PageEntryLookup& pageEntryOf);

}  // namespace datafile
