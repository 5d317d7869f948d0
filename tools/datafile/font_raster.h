// Rasterising the fonts a manifest names by file (font_sources.h) with FreeType, the way
// the runner rasterises fonts added at run time (96 dots per inch, the same glyph
// metrics), so a font measures and draws alike from the data file and from its file.
//
// Each font becomes one glyph image (white, the coverage or distance in alpha, every
// glyph with two transparent texels around it) added to the game's textures, packed onto
// the texture pages with the other images, and a font record whose glyphs point into it.
#pragma once

#include <string>

#include "tools/datafile/game_description.h"

namespace datafile {

// Adds a font and an image to `game` for each of its font sources, reading the files from
// `directory` (the manifest's folder) unless their names are absolute. False with `error`
// naming the font when a file cannot be read or opened, has none of the characters
// asked for, or its glyphs do not fit on one texture page.
bool RasteriseFonts(GameDescription& game, const std::string& directory, std::string& error);

}  // namespace datafile
