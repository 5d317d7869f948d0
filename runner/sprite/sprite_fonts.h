// Fonts whose glyphs are the frames of a sprite: frame n draws the n-th character of a
// UTF-8 map (or of first, first + 1, ... for the range forms). A run-time font takes a
// new index named "__newfont<index>"; -1 for a sprite without frames.
#pragma once

#include <cstdint>
#include <memory>

class CFontZV;

// The sprite font over `map`; null when the sprite does not exist. The font is invalid
// when the sprite has no frames.
std::unique_ptr<CFontZV> SpriteFont_Make(int32_t sprite, const char* map, bool proportional, int32_t separation);

int32_t Font_AddFromSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
int32_t Font_AddFromSpriteMap(int32_t sprite, const char* map, bool proportional, int32_t separation);
// False when the font index is outside the table, the sprite is missing or the build fails.
bool Font_ReplaceSprite(int32_t font, int32_t sprite, int32_t first, bool proportional, int32_t separation);
bool Font_ReplaceSpriteMap(int32_t font, int32_t sprite, const char* map, bool proportional, int32_t separation);
