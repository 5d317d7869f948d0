// The "fonts" section of a game manifest: fonts rasterised from font files.
//   "fonts": [ { "name": "fntBody", "file": "fonts/DejaVuSans.ttf", "size": 12,
//                "ranges": [[32, 127], [160, 255]], "bold": false, "italic": false,
//                "antialias": true, "sdf": false, "spread": 8, "group": "" } ]
// "name", "file" and "size" (points, above 0) are required; "ranges" (default [[32, 127]])
// are inclusive character ranges within 0..65535; "sdf": true makes signed-distance-field
// glyphs over "spread" pixels (2 to 32, default 8). The files are read by RasteriseFonts.
#pragma once

#include <string>

#include "tools/datafile/game_description.h"

struct json_object;

namespace datafile {

// True when the section is absent or well-formed; false with `error` set otherwise.
bool ParseFonts(json_object* root, GameDescription& out, std::string& error);

}  // namespace datafile
