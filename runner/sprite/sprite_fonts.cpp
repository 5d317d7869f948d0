// Fonts whose glyphs are the frames of a sprite (see sprite_fonts.h).
#include "runner/sprite/sprite_fonts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "runner/render/draw_depth.h"
#include "runner/render/draw_settings.h"
#include "runner/render/graphics_core.h"
#include "runner/render/matrix.h"
#include "runner/render/transform.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/font.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/font_sprite_frames.h"
#include "runner/texture/text_lines.h"
#include "runner/texture/texture_table.h"

namespace {

constexpr float kFrameRadiansPerDegree = 3.1415927f / 180.0f;

int16_t ClampToI16(double value) { return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0)); }

// The map of the range forms: one character a frame, from `first` on, as UTF-8.
std::string RangeMap(int32_t first, int32_t frames) {
  std::string map;
  for (int32_t i = 0; i < frames; ++i) Utf8_Append(map, first + i);
  return map;
}

bool FrameSpriteExists(int32_t sprite) { return Sprite_Exists(sprite); }

void FrameSpriteOrigin(int32_t spriteIndex, float* x, float* y) {
  const CSprite* sprite = Sprite_GetByIndex(spriteIndex);
  *x = sprite ? static_cast<float>(sprite->xOrigin) : 0.0f;
  *y = sprite ? static_cast<float>(sprite->yOrigin) : 0.0f;
}

// Whether a sphere around a drawn frame can show in the view: its centre (at the draw
// depth) moved by the world matrix, its radius grown by the matrix's largest axis scale,
// then tested against the six frustum planes. Always true while sprite culling is off.
bool FrameVisible(float x, float y, float radius) {
  if (Draw_Settings().spriteCullDisabled) return true;
  const Matrix4& world = *Matrix_GetPointer(MATRIX_WORLD);
  float centre[4];
  Matrix_TransformPoint(world, x, y, Draw_Depth(), centre);
  float largestScale = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float* row = &world.m[axis * 4];
    largestScale = std::max(largestScale, std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]));
  }
  const float reach = radius * largestScale;
  const float (*planes)[4] = Graphics_GetFrustum();
  for (int p = 0; p < 6; ++p) {
    const float* plane = planes[p];
    if (plane[0] * centre[0] + plane[1] * centre[1] + plane[2] * centre[2] + plane[3] < -reach) return false;
  }
  return true;
}

// The farthest a frame reaches from its origin (the sprite's origin may move after the
// sprite was made, so this is measured at the draw rather than kept).
float OriginReach(const CSprite& sprite) {
  const float w = static_cast<float>(sprite.width), h = static_cast<float>(sprite.height);
  const float ox = static_cast<float>(sprite.xOrigin), oy = static_cast<float>(sprite.yOrigin);
  return std::max(std::max(std::hypot(ox, oy), std::hypot(w - ox, oy)),
                  std::max(std::hypot(ox, h - oy), std::hypot(w - ox, h - oy)));
}

void DrawFrameExt(int32_t spriteIndex, int32_t frame, float x, float y, float xscale, float yscale, float angle,
             uint32_t colour, float alpha) {
  const CSprite* sprite = Sprite_GetByIndex(spriteIndex);
  if (!sprite) return;
  // The frame turns about its origin at (x, y): a circle there holds it at any angle.
  if (!FrameVisible(x, y, OriginReach(*sprite) * std::max(std::fabs(xscale), std::fabs(yscale)))) return;
  sprite->DrawExt(static_cast<float>(frame), x, y, xscale, yscale, angle, colour, alpha);
}

void DrawFrameGeneral(int32_t spriteIndex, int32_t frame, float x, float y, float xscale, float yscale, float angle,
                 uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
  const CSprite* sprite = Sprite_GetByIndex(spriteIndex);
  if (!sprite) return;
  // The whole frame drawn from its top-left corner at (x, y), turned about that corner:
  // the circle through its corners, about its turned centre.
  const float w = static_cast<float>(sprite->width) * xscale, h = static_cast<float>(sprite->height) * yscale;
  const float radians = angle * kFrameRadiansPerDegree;
  const float c = std::cos(radians), s = std::sin(radians);
  if (!FrameVisible(x + (w * c + h * s) / 2, y + (-w * s + h * c) / 2, std::hypot(w, h) / 2)) return;
  sprite->DrawGeneral(static_cast<float>(frame), 0.0f, 0.0f, static_cast<float>(sprite->width),
                        static_cast<float>(sprite->height), x, y, xscale, yscale, angle, c1, c2, c3, c4, alpha);
}

// Text drawing lies below the sprites: it draws a sprite font's frames through these.
bool LendFrames() {
  SpriteFontFrames frames;
  frames.exists = FrameSpriteExists;
  frames.origin = FrameSpriteOrigin;
  frames.drawExt = DrawFrameExt;
  frames.drawGeneral = DrawFrameGeneral;
  return SpriteFontFrames_Lend(frames);
}

[[maybe_unused]] const bool g_SpriteFontFramesLent = LendFrames();

}  // namespace

std::unique_ptr<CFontZV> SpriteFont_Make(int32_t spriteIndex, const char* map, bool proportional, int32_t separation) {
  const CSprite* sprite = Sprite_GetByIndex(spriteIndex);
  if (!sprite) return nullptr;
  auto font = std::make_unique<CFontZV>();
  // Frames are drawn through their page entries: a sprite whose first frame has none
  // (no frames, or frames not on a texture page) cannot show a character.
  if (sprite->frameCount <= 0 || !sprite->GetFramePageEntry(0)) {
    font->valid = false;
    return font;
  }
  font->name = sprite->name;
  font->spriteIndex = spriteIndex;
  std::vector<int32_t> codes = Utf8_Decode(map ? map : "");
  // Codes are 16-bit in a glyph record.
  for (int32_t& c : codes) c &= 0xFFFF;
  size_t n = std::min(codes.size(), static_cast<size_t>(sprite->frameCount));
  codes.resize(n);
  const bool addedSpace = std::find(codes.begin(), codes.end(), 32) == codes.end();
  if (addedSpace) {
    codes.push_back(32);
    ++n;
  }
  font->glyphs.resize(n);
  int16_t widestAdvance = -999;
  for (size_t j = 0; j < n; ++j) {
    FontGlyph& glyph = font->glyphs[j];
    glyph.code = static_cast<uint16_t>(codes[j]);
    glyph.width = ClampToI16(static_cast<double>(j));  // the frame index
    glyph.height = ClampToI16(sprite->height);
    font->lineHeight = std::max(font->lineHeight, sprite->height);
    double left = 0.0, right = sprite->width;
    const TexturePageEntry* entry = sprite->GetFramePageEntry(static_cast<int32_t>(j));
    if (proportional && j < static_cast<size_t>(sprite->frameCount)) {
      if (SpriteKind_IsVector(sprite->kind) || sprite->kind == SPRITE_KIND_SKELETON) {
        // Vector and skeleton frames have no page entry: their bounds measure them.
        left = sprite->bboxLeft;
        right = sprite->bboxRight;
      } else if (entry) {
        // The frame's visible part: its cropped image within the frame (an entry made
        // without a crop size is its whole width).
        left = entry->xOffset;
        right = entry->xOffset + (entry->cropWidth > 0 ? entry->cropWidth : entry->w);
      }
    }
    glyph.advance = ClampToI16(std::trunc(right - left + separation));
    glyph.xOffset = ClampToI16(std::trunc(-left));
    glyph.yOffset = 0;
    glyph.cacheX = glyph.cacheY = 0;
    if (glyph.code != 32) widestAdvance = std::max(widestAdvance, glyph.advance);
  }
  if (addedSpace) font->glyphs[n - 1].advance = widestAdvance;
  std::stable_sort(font->glyphs.begin(), font->glyphs.end(),
                   [](const FontGlyph& a, const FontGlyph& b) { return a.code < b.code; });
  // The range the font reports: its lowest code and that plus the glyph count (the space
  // it was given included), whatever codes the map names.
  font->first = font->glyphs.front().code;
  font->last = font->first + static_cast<int32_t>(n);
  return font;
}

int32_t Font_AddFromSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation) {
  const CSprite* record = Sprite_GetByIndex(sprite);
  if (!record) return -1;
  return Font_AddMade(SpriteFont_Make(sprite, RangeMap(first, record->frameCount).c_str(), proportional, separation));
}

int32_t Font_AddFromSpriteMap(int32_t sprite, const char* map, bool proportional, int32_t separation) {
  return Font_AddMade(SpriteFont_Make(sprite, map, proportional, separation));
}

bool Font_ReplaceSprite(int32_t font, int32_t sprite, int32_t first, bool proportional, int32_t separation) {
  const CSprite* record = Sprite_GetByIndex(sprite);
  if (!record || font < 0 || font >= Font_GetCount()) return false;
  return Font_Replace(font, SpriteFont_Make(sprite, RangeMap(first, record->frameCount).c_str(), proportional, separation));
}

bool Font_ReplaceSpriteMap(int32_t font, int32_t sprite, const char* map, bool proportional, int32_t separation) {
  if (font < 0 || font >= Font_GetCount()) return false;
  return Font_Replace(font, SpriteFont_Make(sprite, map, proportional, separation));
}
