// Reads a game manifest (JSON) into a game description:
//   { "name": "...", "displayName": "...", "gameId": 0,
//     "window": {"width": 1024, "height": 768},
//     "scripts": ["fnA", ...], "globalInit": ["ScriptAsset", ...], "gameEnd": [...],
//     "objects": [...], "rooms": [...], "emptyChunks": ["SPRT", ...],
//     "timelines": [...], "tags": [...], "languages": {...}, "shaders": [...],
//     "textures": {...}, "fonts": [...] }
// Objects and rooms take the forms of ParseObjectDescriptions and ParseRoomDescriptions;
// timelines, tags and languages those of periphery_manifest.h; shaders that of
// shaders_manifest.h (their source files are read by LoadShaderSources); textures that of
// textures_manifest.h; fonts that of fonts_manifest.h (rasterised by RasteriseFonts).
#pragma once

#include <string>

#include "tools/datafile/game_description.h"

namespace datafile {

// False with `error` set when the text is not JSON or an entry has the wrong form.
bool ParseGameManifest(const std::string& jsonText, GameDescription& out, std::string& error);

}  // namespace datafile
