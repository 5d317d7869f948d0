// Asset names as the text form of a reference shows them ("ref sprite spr_player").
#pragma once

#include <cstdint>

// The name of asset `index` of asset type `type` (the reference type id less 0x1000000),
// or "<undefined>" when it has none. The asset subsystem supplies the real table.
const char* Asset_GetName(int32_t type, int32_t index);
