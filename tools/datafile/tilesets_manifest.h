// Reading the tile sets of a JSON manifest.
//
//   "tilesets": [ { "name": "tsGround", "image": "ground.png", "preload": false,
//                   "tileWidth": 16, "tileHeight": 16, "separatorX": 0, "separatorY": 0,
//                   "borderX": 2, "borderY": 2, "columns": 8, "tileCount": 64,
//                   "framesPerTile": 1, "sprite": -1, "frameLengthMicroseconds": 0,
//                   "frames": [0, 1, 2, ...] } ]
//       every key but "name" may be left out (0, "" or -1 for "sprite"); "frames" holds
//       tileCount rows of framesPerTile tile numbers (missing ones are 0)
#pragma once

#include <string>

#include <json-c/json.h>

#include "tools/datafile/game_description.h"

namespace datafile {

// Reads "tilesets" of the manifest's root when present into `out`; false with `error`
// set on a bad entry.
bool ParseTilesets(json_object* root, GameDescription& out, std::string& error);

}  // namespace datafile
