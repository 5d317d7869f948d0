// The "textures" section of a game manifest:
//   "textures": { "pageSize": 1024, "form": "png" | "qoi",
//     "images": [{"name": "spr_ore_0", "file": "images/ore.png", "group": "Level1"}, ...],
//     "groups": [{"name": "Level1", "kind": "dynamic", "directory": "", "extension": ".png"}],
//     "embedded": {"fallbacktexture": "spr_missing"} }
// Image files are PNG, relative to the manifest's folder (TexturesDescription::baseFolder).
#pragma once

#include <json-c/json.h>

#include <string>

#include "tools/datafile/texture_pages.h"

namespace datafile {

// True when the section is absent or well-formed; false with `error` set otherwise.
bool ParseTextures(json_object* root, TexturesDescription& out, std::string& error);

}  // namespace datafile
