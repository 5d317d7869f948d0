// Fonts whose glyphs are the frames of a sprite.
#include "runner/sprite/sprite_fonts.h"

#include <vector>

#include "runner/sprite/sprite.h"
#include "runner/texture/font.h"

namespace {

// Code points of a UTF-8 text; an invalid byte stands for itself.
std::vector<int32_t> DecodeUtf8(const char* text) {
  std::vector<int32_t> points;
  const auto* p = reinterpret_cast<const unsigned char*>(text ? text : "");
  while (*p) {
    int32_t c = *p;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) c &= 0x3F >> extra;
    ++p;
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) c = (c << 6) | (*p & 0x3F);
    points.push_back(c);
  }
  return points;
}

// A sprite font over `characters`: one glyph frame each, so the sprite must have frames.
bool BuildFromSprite(CFontZV& font, int32_t sprite, std::vector<int32_t> characters, bool proportional,
                     int32_t separation) {
  const CSprite* record = Sprite_GetByIndex(sprite);
  if (!record || record->frameCount <= 0 || characters.empty()) return false;
  font.spriteIndex = sprite;
  font.proportional = proportional;
  font.separation = separation;
  font.first = characters.front();
  font.last = characters.front();
  for (int32_t c : characters) {
    if (c < font.first) font.first = c;
    if (c > font.last) font.last = c;
  }
  font.characters = std::move(characters);
  font.faceName = record->name;
  font.size = static_cast<float>(record->height);
  return true;
}

std::vector<int32_t> RangeFrom(int32_t first, int32_t frames) {
  std::vector<int32_t> characters;
  for (int32_t i = 0; i < frames; ++i) characters.push_back(first + i);
  return characters;
}

}  // namespace

int32_t Font_AddFromSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation) {
  const CSprite* record = Sprite_GetByIndex(sprite);
  const int32_t frames = record ? record->frameCount : 0;
  return Font_AddRuntime(
      [&](CFontZV& font) { return BuildFromSprite(font, sprite, RangeFrom(first, frames), proportional, separation); });
}

int32_t Font_AddFromSpriteExt(int32_t sprite, const char* map, bool proportional, int32_t separation) {
  return Font_AddRuntime(
      [&](CFontZV& font) { return BuildFromSprite(font, sprite, DecodeUtf8(map), proportional, separation); });
}

bool Font_ReplaceFromSprite(int32_t font, int32_t sprite, int32_t first, bool proportional, int32_t separation) {
  CFontZV* record = Font_GetByIndex(font);
  const CSprite* from = Sprite_GetByIndex(sprite);
  if (!record || !from) return false;
  CFontZV built = *record;
  if (!BuildFromSprite(built, sprite, RangeFrom(first, from->frameCount), proportional, separation)) return false;
  *record = std::move(built);
  return true;
}

bool Font_ReplaceFromSpriteExt(int32_t font, int32_t sprite, const char* map, bool proportional, int32_t separation) {
  CFontZV* record = Font_GetByIndex(font);
  if (!record) return false;
  CFontZV built = *record;
  if (!BuildFromSprite(built, sprite, DecodeUtf8(map), proportional, separation)) return false;
  *record = std::move(built);
  return true;
}

bool Font_Delete(int32_t index) { return Font_Table().Remove(index); }

void Fonts_FreeAll() { Font_Table().Clear(); }
