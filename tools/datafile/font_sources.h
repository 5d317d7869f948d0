// Fonts a game manifest names by their TrueType/OpenType files: the builder rasterises
// each into a glyph image on the texture pages and a "FONT" record (font_raster.h).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace datafile {

struct FontSourceDescription {
  std::string name;  // the asset name
  std::string file;  // relative to the manifest's folder, or an absolute path
  float size = 12.0f;  // points at 96 dots per inch, as fonts added at run time
  std::vector<std::pair<int32_t, int32_t>> ranges{{32, 127}};  // first and last character, inclusive
  bool bold = false, italic = false;  // drawn emboldened or slanted when the face is not
  bool antialias = true;
  int32_t sdfSpread = 0;  // above 0: signed-distance-field glyphs over that many pixels
  std::string group;      // the texture group of its glyph image ("" the default)
};

}  // namespace datafile
