// What the application lends the room's layer drawing (runner/room/layer_draw.h): sprite
// frames drawn through their texture page entries.
#include <algorithm>
#include <cmath>
#include <vector>

#include "runner/instance/instance.h"
#include "runner/render/draw_settings.h"
#include "runner/render/graphics_core.h"
#include "runner/room/layer_draw.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/texture_draw.h"
#include "runner/texture/texture_table.h"

namespace {

// The page entry of frame `image`; null for a sprite with no drawable frame.
TexturePageEntry* FrameEntry(const CSprite& sprite, float image) { return sprite.GetDrawnFrameEntry(image); }

void DrawExt(int32_t spriteIndex, float image, float x, float y, float xscale, float yscale, float angle,
             uint32_t blend, float alpha) {
  if (const CSprite* sprite = Sprite_GetByIndex(spriteIndex))
    sprite->DrawExt(image, x, y, xscale, yscale, angle, blend, alpha);
}

// One axis of an area fill: the tile cells that meet [areaStart, areaEnd), each as its
// cell start, with the visible span inside the area.
struct TileSpan {
  float cell, from, to;
};

// Cells of `step` from `anchor`, repeated when `tiled`, else the anchor's cell alone,
// each cut to the area.
std::vector<TileSpan> AxisSpans(float anchor, float step, bool tiled, float areaStart, float areaEnd) {
  std::vector<TileSpan> spans;
  float cell = anchor;
  if (tiled) cell = anchor + std::floor((areaStart - anchor) / step) * step;
  for (; cell < areaEnd; cell += step) {
    const float from = std::max(cell, areaStart), to = std::min(cell + step, areaEnd);
    if (from < to) spans.push_back({cell, from, to});
    if (!tiled) break;
  }
  return spans;
}

// Source start and drawn position of a span of a cell: a negative scale mirrors the frame
// inside its cell, so the source runs from the cell's far edge.
void SpanPart(const TileSpan& span, float step, float scale, float* source, float* position) {
  if (scale >= 0) {
    *source = (span.from - span.cell) / scale;
    *position = span.from;
  } else {
    *source = (span.cell + step - span.to) / -scale;
    *position = span.to;
  }
}

// Fills the area (x, y, width, height, in room units) with the frame's tiles anchored at
// the element's position: partial tiles at the area's edges are cut, not overhung. Only
// what the view shows is drawn, unless sprite culling is off.
void FillArea(TexturePageEntry* entry, float x, float y, float xscale, float yscale, bool htiled, bool vtiled,
              const float area[4], uint32_t colour, float alpha) {
  const float stepX = entry->frameWidth * std::fabs(xscale), stepY = entry->frameHeight * std::fabs(yscale);
  if (stepX < 0.0001f || stepY < 0.0001f) return;
  float left = area[0], top = area[1], right = area[0] + area[2], bottom = area[1] + area[3];
  if (!Draw_Settings().spriteCullDisabled) {
    const float* cull = Graphics_View().cullRect;
    left = std::max(left, cull[0]);
    top = std::max(top, cull[1]);
    right = std::min(right, cull[2]);
    bottom = std::min(bottom, cull[3]);
  }
  if (left >= right || top >= bottom) return;
  const std::vector<TileSpan> columns = AxisSpans(x, stepX, htiled, left, right);
  const std::vector<TileSpan> rows = AxisSpans(y, stepY, vtiled, top, bottom);
  for (const TileSpan& row : rows) {
    float sourceTop, drawY;
    SpanPart(row, stepY, yscale, &sourceTop, &drawY);
    for (const TileSpan& column : columns) {
      float sourceLeft, drawX;
      SpanPart(column, stepX, xscale, &sourceLeft, &drawX);
      TexturePageEntry_DrawPart(entry, sourceLeft, sourceTop, (column.to - column.from) / std::fabs(xscale),
                                (row.to - row.from) / std::fabs(yscale), drawX, drawY, xscale, yscale, 0.0f, colour,
                                alpha);
    }
  }
}

// Whether the area holds the whole culling rectangle: then cutting tiles to it changes no
// pixel, and the view tiling's runs of quads are cheaper (backgrounds pass the view).
bool CoversView(float left, float top, float width, float height) {
  const float* cull = Graphics_View().cullRect;
  return left <= cull[0] && top <= cull[1] && left + width >= cull[2] && top + height >= cull[3];
}

// With an area (positive width and height) the tiles fill it; without one (room sprite
// elements have none) or with one that holds the view, they cover the view.
void DrawTiled(int32_t spriteIndex, float image, float x, float y, float xscale, float yscale, bool htiled,
               bool vtiled, float left, float top, float width, float height, uint32_t blend, float alpha) {
  const CSprite* sprite = Sprite_GetByIndex(spriteIndex);
  TexturePageEntry* entry = sprite ? FrameEntry(*sprite, image) : nullptr;
  if (!entry) return;
  if (width > 0 && height > 0 && !CoversView(left, top, width, height)) {
    const float area[4] = {left, top, width, height};
    FillArea(entry, x, y, xscale, yscale, htiled, vtiled, area, blend & 0xFFFFFFu, alpha);
    return;
  }
  TexturePageEntry_DrawTiled(entry, static_cast<float>(sprite->xOrigin), static_cast<float>(sprite->yOrigin), x, y,
                             xscale, yscale, htiled, vtiled, blend & 0xFFFFFFu, alpha);
}

void DrawPart(int32_t spriteIndex, float image, float left, float top, float width, float height, float x, float y,
              float xscale, float yscale, uint32_t blend, float alpha) {
  const CSprite* sprite = Sprite_GetByIndex(spriteIndex);
  TexturePageEntry* entry = sprite ? FrameEntry(*sprite, image) : nullptr;
  if (entry)
    TexturePageEntry_DrawPart(entry, left, top, width, height, x, y, xscale, yscale, 0.0f, blend & 0xFFFFFFu, alpha);
}

void DrawInstance(CObjInstance* instance) {
  if (!instance) return;
  const auto& s = instance->state;
  DrawExt(s.spriteIndex, s.imageIndex, instance->x, instance->y, s.imageXScale, s.imageYScale, s.imageAngle,
          s.imageBlend, s.imageAlpha);
}

bool Lend() {
  SpriteDrawServices& services = SpriteDraw_Services();
  services.drawExt = DrawExt;
  services.drawTiled = DrawTiled;
  services.drawInstance = DrawInstance;
  services.drawPart = DrawPart;
  return true;
}

[[maybe_unused]] const bool g_SpriteDrawLent = Lend();

}  // namespace
