// Asset names as the text form of a reference shows them ("ref sprite spr_player").
#pragma once

#include <cstdint>

// The name of asset `index` of asset type `type` (the reference type id less 0x1000000),
// asked of the registry of that type; null when the index is negative, the type has no
// names or the asset does not exist. For scripts (type 5) an index from 100000 names a
// script (without its script prefix) and a lower one a builtin function.
const char* Asset_GetName(int32_t type, int32_t index);
