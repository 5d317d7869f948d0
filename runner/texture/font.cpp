// The font table.
#include "runner/texture/font.h"

#include <cstdio>
#include <memory>
#include <string>

#include "runner/sprite/sprite.h"
#include "runner/value/asset_names.h"

bool FontAddAntiAlias = true;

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

// A new run-time slot named after its index, or -1 (slot dropped) when `build` fails.
template <class Build>
int32_t AddRuntimeFont(Build build) {
  auto font = std::make_unique<CFontZV>();
  const int32_t index = Font_Table().Add(std::move(font));
  CFontZV* record = Font_Table().Get(index);
  record->name = "__newfont" + std::to_string(index);
  if (!build(*record)) {
    Font_Table().DropLast();
    return -1;
  }
  return index;
}

}  // namespace

AssetSlotTable<CFontZV>& Font_Table() {
  static auto* table = new AssetSlotTable<CFontZV>;
  return *table;
}

int32_t Font_GetCount() { return Font_Table().SlotCount(); }
int32_t Font_Count() { return Font_Table().LiveCount(); }
CFontZV* Font_GetByIndex(int32_t index) { return Font_Table().Get(index); }
bool Font_Exists(int32_t index) { return Font_Table().Exists(index); }
const char* Font_GetName(int32_t index) { return Font_Table().NameOf(index); }
int32_t Font_FindByName(const char* name) { return Font_Table().FindByName(name); }
void Font_ListIds(std::vector<int32_t>& out) { Font_Table().ListIds(out); }

int32_t Font_Add(const char* name, const char* faceName, float size) {
  auto font = std::make_unique<CFontZV>();
  font->name = name ? name : "";
  font->faceName = faceName ? faceName : "";
  font->size = size;
  return Font_Table().Add(std::move(font));
}

int32_t Font_AddFromFile(const char* file, float size, bool bold, bool italic, int32_t first, int32_t last) {
  return AddRuntimeFont([&](CFontZV& font) {
    // The face is rasterised when first drawn; a file that cannot be opened fails now.
    FILE* handle = file && *file ? std::fopen(file, "rb") : nullptr;
    if (!handle) return false;
    std::fclose(handle);
    font.faceName = file;
    font.size = size;
    font.bold = bold;
    font.italic = italic;
    font.first = first;
    font.last = last;
    font.antiAlias = FontAddAntiAlias;
    return true;
  });
}

int32_t Font_AddFromSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation) {
  const CSprite* record = Sprite_GetByIndex(sprite);
  const int32_t frames = record ? record->frameCount : 0;
  return AddRuntimeFont(
      [&](CFontZV& font) { return BuildFromSprite(font, sprite, RangeFrom(first, frames), proportional, separation); });
}

int32_t Font_AddFromSpriteExt(int32_t sprite, const char* map, bool proportional, int32_t separation) {
  return AddRuntimeFont(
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

namespace {

// References to fonts print the font's name.
[[maybe_unused]] const bool g_AssetNamesRegistered =
    AssetNames_Register(ASSET_TYPE_FONT, [](int32_t index) -> const char* { return Font_Exists(index) ? Font_GetName(index) : nullptr; });

}  // namespace
