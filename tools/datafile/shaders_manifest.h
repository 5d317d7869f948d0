// Reading the shaders of a JSON manifest:
//   "shaders": [ { "name": "shTint", "vertex": "shaders/tint.vsh",
//                  "fragment": "shaders/tint.fsh" },
//                { "name": "shBroken", "buildError": "text", "stage": "fragment" } ]
// Source files are named relative to the manifest; LoadShaderSources reads them.
// "sdfShaders": true adds the three shaders of SDF fonts (sdf_shaders.h) first.
#pragma once

#include <string>

#include "tools/datafile/game_description.h"

struct json_object;

namespace datafile {

// False with `error` set on an entry of the wrong form.
bool ParseShaders(json_object* root, GameDescription& out, std::string& error);
// Reads every shader's source files from `directory` (the manifest's folder); false with
// `error` naming the file that cannot be read.
bool LoadShaderSources(GameDescription& game, const std::string& directory, std::string& error);

}  // namespace datafile
