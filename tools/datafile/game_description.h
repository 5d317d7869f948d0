// A whole game data file from one description: header, scripts, the code run at game
// start and end, objects and rooms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datafile/extensions_chunk.h"
#include "tools/datafile/font_sources.h"
#include "tools/datafile/fonts_chunk.h"
#include "tools/datafile/header_chunk.h"
#include "tools/datafile/language_chunk.h"
#include "tools/datafile/objects_chunk.h"
#include "tools/datafile/paths_chunk.h"
#include "tools/datafile/rooms_chunk.h"
#include "tools/datafile/shaders_chunk.h"
#include "tools/datafile/tags_chunk.h"
#include "tools/datafile/tilesets_chunk.h"
#include "tools/datafile/texture_pages.h"
#include "tools/datafile/timelines_chunk.h"

namespace datafile {

struct GameDescription {
  HeaderDescription header;                 // an empty room order plays the rooms in file order
  std::vector<std::string> scripts;  // script function names, one slot each ("" = empty slot)
  std::vector<std::string> globalInit;  // script assets whose global code runs at game start
  std::vector<std::string> gameEnd;     // compiled names run at game end
  std::vector<ObjectDescription> objects;
  std::vector<RoomDescription> rooms;
  std::vector<PathDescription> paths;  // written as "PATH" when not empty
  std::vector<ExtensionDescription> extensions;  // written as "EXTN" when not empty
  std::vector<TimelineDescription> timelines;    // written as "TMLN" when not empty
  std::vector<TilesetDescription> tilesets;      // written as "BGND" when not empty
  bool writeTags = false;                        // "TAGS" (also with no tagged asset)
  TagsDescription tags;
  bool writeLanguages = false;                   // "LANG" (also with an empty table)
  LanguageTableDescription languages;
  std::vector<ShaderDescription> shaders;       // written as "SHDR" when not empty
  TexturesDescription textures;  // "TPAG", "TXTR", "TGIN" (and "EMBI") when it has images
  std::vector<FontDescription> fonts;            // written as "FONT" when not empty
  // Fonts from font files: RasteriseFonts (font_raster.h) turns them into fonts and images.
  std::vector<FontSourceDescription> fontSources;
  std::vector<std::string> emptyChunks;  // tags written with no body (assets not made yet)
};

// The file's bytes. Chunk order: header, code, variables, scripts, functions, the code
// lists, objects, rooms, paths, timelines, tile sets, tags, languages, extensions, the empty chunks,
// then the string pool.
std::vector<uint8_t> BuildGameData(const GameDescription& game);

}  // namespace datafile
