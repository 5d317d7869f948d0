// Reading the timelines, asset tags and language table of a JSON manifest.
//
//   "timelines": [ { "name": "tlIntro",
//                    "moments": [ { "time": 10, "code": "zvk_Timeline_tlIntro_10" } ] } ]
//       moments in ascending time; "code" is a compiled event name ("" or absent: none)
//   "tags": [ { "asset": "oPlayer", "tags": ["hero", "solid"] },
//             { "type": 1, "index": 0, "tags": ["ui"] } ]
//       "asset" names an object, room, timeline or script of the same manifest (looked
//       up in that order; a script's index is 100000 + its slot); otherwise "type" and
//       "index" give the asset
//   "languages": { "keys": ["hello"],
//                  "languages": [ { "names": ["en", "English"], "texts": ["Hello"] } ] }
#pragma once

#include <string>

#include <json-c/json.h>

#include "tools/datafile/game_description.h"

namespace datafile {

// Each reads its key of the manifest's root when present into `out` (objects, rooms and
// scripts already read, for the asset names of "tags"); false with `error` set on a bad
// entry.
bool ParseTimelines(json_object* root, GameDescription& out, std::string& error);
bool ParseTags(json_object* root, GameDescription& out, std::string& error);
bool ParseLanguages(json_object* root, GameDescription& out, std::string& error);

}  // namespace datafile
