// Writes the fonts chunk ("FONT") of a game data file.
//
// Layout (little-endian; texts and records are file offsets, 0 = none): a count, then
// the offsets of the font records. A record: asset name, display name, size (a float; an
// integer before format 17), bold, italic, the range word (first character in the low 16
// bits, charset in bits 16-23, antialias level + 1 in bits 24-31), last character, the
// offset of its texture page entry, scale x and y, then from format 17 on ascender offset,
// ascender, SDF spread and line height, then the glyph count and the offsets of the glyph
// records. A glyph record: code, x, y, width, height, advance, x offset, y offset and the
// kerning pair count (16 bits each), then the pairs (preceding code, amount).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datafile/writer.h"

namespace datafile {

struct FontGlyphDescription {
  uint16_t code = 0;
  int16_t x = 0, y = 0, width = 0, height = 0, advance = 0, xOffset = 0, yOffset = 0;
  std::vector<std::pair<uint16_t, int16_t>> kerning;  // preceding code, amount
};

struct FontDescription {
  bool present = true;  // false: offset 0, an empty index
  std::string assetName;
  std::string displayName;
  float size = 12.0f;
  bool bold = false, italic = false;
  uint16_t first = 32;
  uint8_t charset = 0;
  uint8_t antialias = 1;  // written plus one; 0 leaves the runner's default
  int32_t last = 127;
  // The texture image (of the game's textures) holding the glyphs: the game writer puts its
  // page entry's offset in pageEntryOffset. Empty: pageEntryOffset is written as given.
  std::string image;
  uint32_t pageEntryOffset = 0;  // file offset of the page entry written by the page writer
  float scaleX = 1.0f, scaleY = 1.0f;
  int32_t ascenderOffset = 0, ascender = 0, sdfSpread = 0, lineHeight = 0;
  std::vector<FontGlyphDescription> glyphs;
};

void WriteFontsChunk(Writer& writer, const std::vector<FontDescription>& fonts, uint8_t format);

}  // namespace datafile
