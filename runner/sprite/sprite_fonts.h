// Fonts whose glyphs are the frames of a sprite: one frame per character, from `first`
// on or in the order of a UTF-8 map. A run-time font takes a new slot named
// "__newfont<index>"; -1 (slot removed again) for a sprite without frames.
#pragma once

#include <cstdint>

int32_t Font_AddFromSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
int32_t Font_AddFromSpriteExt(int32_t sprite, const char* map, bool proportional, int32_t separation);
// False when the font index is invalid or the build fails.
bool Font_ReplaceFromSprite(int32_t font, int32_t sprite, int32_t first, bool proportional, int32_t separation);
bool Font_ReplaceFromSpriteExt(int32_t font, int32_t sprite, const char* map, bool proportional, int32_t separation);
