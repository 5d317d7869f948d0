// A small complete game description: a script, global code, an object with a Create
// event, a room with an instance of it, and empty chunks of asset kinds the runner
// passes over. It seeds the loader's fuzz corpus and tests that need a whole file; the
// runner side registers compiled code under these names.
#pragma once

#include "tools/datafile/game_description.h"

namespace datafile {

inline constexpr const char* kSampleScript = "zvdata_sample_script";          // "zvk_Script_" + this
inline constexpr const char* kSampleGlobalScript = "ZvdataSample";            // "zvk_GlobalScript_" + this
inline constexpr const char* kSampleObject = "oZvdataSample";
inline constexpr const char* kSampleCreateEvent = "zvk_Object_oZvdataSample_Create_0";
inline constexpr const char* kSampleGameEnd = "zvk_GlobalScript_ZvdataSampleEnd";

GameDescription SampleGameDescription();

}  // namespace datafile
