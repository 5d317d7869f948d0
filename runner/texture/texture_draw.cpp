// Texture and page-entry drawing (see texture_draw.h).
#include "runner/texture/texture_draw.h"

#include <algorithm>
#include <cmath>

#include "runner/render/graphics_core.h"
#include "runner/render/vertex_batch.h"
#include "runner/texture/draw_colour.h"
#include "runner/texture/texture_table.h"

namespace {

struct TexturedVertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};
static_assert(sizeof(TexturedVertex) == 24);

// Corners relative to the anchor, turned by the angle when it is above the threshold and
// moved to (x, y): top-left, top-right, bottom-right, bottom-left.
void PlaceCorners(float left, float top, float right, float bottom, float x, float y, float angle, float threshold,
                  float out[8]) {
  const float rel[8] = {left, top, right, top, right, bottom, left, bottom};
  if (threshold <= 0.0f || std::fabs(angle) < threshold) {
    for (int i = 0; i < 4; ++i) {
      out[i * 2] = x + rel[i * 2];
      out[i * 2 + 1] = y + rel[i * 2 + 1];
    }
    return;
  }
  const float s = std::sin(angle), c = std::cos(angle);
  for (int i = 0; i < 4; ++i) {
    const float rx = rel[i * 2], ry = rel[i * 2 + 1];
    out[i * 2] = x + c * rx + s * ry;
    out[i * 2 + 1] = y - s * rx + c * ry;
  }
}

TextureSlot* ForDraw(int32_t texture) { return Texture_GetForDraw(texture, false, false, false, true); }

// The quad of a slot: a slot that borrows the fallback shows the fallback image whole.
void SlotQuad(const TextureSlot& slot, const float corners[8], float u0, float v0, float u1, float v1,
              const uint32_t colours[4]) {
  if (slot.borrowed) {
    u0 = slot.borrowedUv[0];
    v0 = slot.borrowedUv[1];
    u1 = slot.borrowedUv[2];
    v1 = slot.borrowedUv[3];
  }
  Batch_WriteQuad(slot.device, corners, u0, v0, u1, v1, colours);
}

void WhiteQuadColours(uint32_t out[4]) { Draw_GetQuadColours(0xFFFFFF, Draw_GetAlpha(), out); }

// Alpha byte of the four-colour texture draw: truncated, then clamped.
uint32_t TruncatedAlpha(double alpha) {
  const double scaled = alpha * 255.0;
  if (!(scaled > 0.0)) return 0;
  if (scaled >= 255.0) return 255;
  return static_cast<uint32_t>(scaled);
}

void FourColours(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, uint32_t alphaByte, uint32_t out[4]) {
  const uint32_t in[4] = {c1, c2, c3, c4};
  for (int i = 0; i < 4; ++i) out[i] = (in[i] & 0x00FFFFFFu) | alphaByte << 24;
  Draw_ApplyCornerIds(out);
}

// A crop size of 0 draws as 1 and is written back as 1.
void FixCrop(TexturePageEntry& entry) {
  if (entry.cropWidth == 0) entry.cropWidth = 1;
  if (entry.cropHeight == 0) entry.cropHeight = 1;
}

// The draws of a part of a page entry share this: clips the part (in whole-frame
// coordinates) to the cropped image and writes the quad; true also when nothing is left.
bool DrawEntryPart(TexturePageEntry* entry, float left, float top, float width, float height, float x, float y,
                   float xScale, float yScale, float angle, float threshold, const uint32_t colours[4]) {
  if (!entry) return false;
  TextureSlot* slot = ForDraw(entry->texture);
  if (!slot) return false;
  FixCrop(*entry);
  const float s = std::sin(angle), c = std::cos(angle);
  if (left < entry->xOffset) {
    const float d = entry->xOffset - left;
    width -= d;
    left = 0.0f;
    x += d * xScale * c;
    y -= d * xScale * s;
  } else {
    left -= entry->xOffset;
  }
  if (top < entry->yOffset) {
    const float e = entry->yOffset - top;
    height -= e;
    top = 0.0f;
    x += e * yScale * s;
    y += e * yScale * c;
  } else {
    top -= entry->yOffset;
  }
  width = std::min(width, entry->cropWidth - left);
  height = std::min(height, entry->cropHeight - top);
  if (width <= 0.0f || height <= 0.0f) return true;
  const float uScale = static_cast<float>(entry->w) / entry->cropWidth;
  const float vScale = static_cast<float>(entry->h) / entry->cropHeight;
  const float u0 = (entry->x + left * uScale) * slot->texelWidth;
  const float v0 = (entry->y + top * vScale) * slot->texelHeight;
  const float u1 = u0 + width * uScale * slot->texelWidth;
  const float v1 = v0 + height * vScale * slot->texelHeight;
  float corners[8];
  PlaceCorners(0.0f, 0.0f, width * xScale, height * yScale, x, y, angle, threshold, corners);
  SlotQuad(*slot, corners, u0, v0, u1, v1, colours);
  return true;
}

bool DrawTexturePart(int32_t texture, float left, float top, float width, float height, float x, float y,
                     float xScale, float yScale, float angle, float threshold, const uint32_t colours[4]) {
  TextureSlot* slot = ForDraw(texture);
  if (!slot) return false;
  float corners[8];
  PlaceCorners(0.0f, 0.0f, width * xScale, height * yScale, x, y, angle, threshold, corners);
  SlotQuad(*slot, corners, left * slot->texelWidth, top * slot->texelHeight,
                  (left + width) * slot->texelWidth, (top + height) * slot->texelHeight, colours);
  return true;
}

}  // namespace

void Batch_WriteQuad(GpuTexture* texture, const float corners[8], float uLeft, float vTop, float uRight, float vBottom,
                     const uint32_t colours[4]) {
  auto* v = reinterpret_cast<TexturedVertex*>(Batch_AllocVertices(PRIM_TRIANGLELIST, texture, kVertexFormatTextured, 6));
  if (!v) return;
  const float z = Draw_GetDepth();
  const TexturedVertex tl{uLeft, vTop, colours[0], corners[0], corners[1], z};
  const TexturedVertex tr{uRight, vTop, colours[1], corners[2], corners[3], z};
  const TexturedVertex br{uRight, vBottom, colours[2], corners[4], corners[5], z};
  const TexturedVertex bl{uLeft, vBottom, colours[3], corners[6], corners[7], z};
  v[0] = tl;
  v[1] = tr;
  v[2] = br;
  v[3] = br;
  v[4] = bl;
  v[5] = tl;
}

bool Texture_Draw(int32_t texture, float x, float y) {
  TextureSlot* slot = ForDraw(texture);
  if (!slot) return false;
  uint32_t colours[4];
  WhiteQuadColours(colours);
  float corners[8];
  PlaceCorners(0.0f, 0.0f, slot->width, slot->height, x, y, 0.0f, 0.0f, corners);
  SlotQuad(*slot, corners, 0.0f, 0.0f, slot->width * slot->texelWidth, slot->height * slot->texelHeight,
                  colours);
  return true;
}

bool Texture_DrawExt(int32_t texture, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                     float angle, uint32_t colour, double alpha) {
  TextureSlot* slot = ForDraw(texture);
  if (!slot) return false;
  if (slot->width == 0 || slot->height == 0) {
    slot->width = slot->height = slot->deviceWidth = slot->deviceHeight = 8;
    slot->texelWidth = slot->texelHeight = 0.125f;
  }
  uint32_t colours[4];
  Draw_GetQuadColours(colour, alpha, colours);
  float corners[8];
  PlaceCorners(-xOrigin * xScale, -yOrigin * yScale, (slot->width - xOrigin) * xScale,
               (slot->height - yOrigin) * yScale, x, y, angle, 0.001f, corners);
  SlotQuad(*slot, corners, 0.0f, 0.0f, slot->width * slot->texelWidth, slot->height * slot->texelHeight,
                  colours);
  return true;
}

bool Texture_DrawPart(int32_t texture, float left, float top, float width, float height, float x, float y,
                      float xScale, float yScale, float angle, uint32_t colour, double alpha) {
  uint32_t colours[4];
  Draw_GetQuadColours(colour, alpha, colours);
  return DrawTexturePart(texture, left, top, width, height, x, y, xScale, yScale, angle, 0.001f, colours);
}

bool Texture_DrawGeneral(int32_t texture, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                         double alpha) {
  uint32_t colours[4];
  FourColours(c1, c2, c3, c4, TruncatedAlpha(alpha), colours);
  return DrawTexturePart(texture, left, top, width, height, x, y, xScale, yScale, angle, 0.0001f, colours);
}

bool Texture_DrawTiled(int32_t texture, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                       bool tileH, bool tileV, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                       uint32_t colour, double alpha) {
  TextureSlot* slot = ForDraw(texture);
  if (!slot) return false;
  const int32_t tileWidth = static_cast<int32_t>(slot->width * xScale);
  const int32_t tileHeight = static_cast<int32_t>(slot->height * yScale);
  if (tileWidth <= 0 || tileHeight <= 0) return false;
  uint32_t colours[4];
  Draw_GetQuadColours(colour, alpha, colours);
  // The first start of each direction: the anchor moved back by whole tiles to just
  // before the area, then on while the next tile still starts before the area.
  auto firstStart = [](int32_t anchor, int32_t tile, float areaStart) {
    int32_t start = anchor % tile;
    if (start > 0) start -= tile;
    while (start + tile <= areaStart) start += tile;
    return start;
  };
  const int32_t anchorX = static_cast<int32_t>(std::lround(x)), anchorY = static_cast<int32_t>(std::lround(y));
  const int32_t startX = tileH ? firstStart(anchorX, tileWidth, areaLeft) : anchorX;
  const int32_t startY = tileV ? firstStart(anchorY, tileHeight, areaTop) : anchorY;
  const float u1 = slot->width * slot->texelWidth, v1 = slot->height * slot->texelHeight;
  for (int32_t row = startY; row < areaTop + areaHeight; row += tileHeight) {
    for (int32_t column = startX; column < areaLeft + areaWidth; column += tileWidth) {
      float corners[8];
      PlaceCorners(-xOrigin * xScale, -yOrigin * yScale, slot->width * xScale - xOrigin * xScale,
                   slot->height * yScale - yOrigin * yScale, static_cast<float>(column), static_cast<float>(row), 0.0f,
                   0.0f, corners);
      // Two triangles rather than a fan: a fan is a batch of its own, one draw call a tile.
      SlotQuad(*slot, corners, 0.0f, 0.0f, u1, v1, colours);
      if (!tileH) break;
    }
    if (!tileV) break;
  }
  return true;
}

bool TexturePageEntry_Draw(TexturePageEntry* entry, float x, float y) {
  if (!entry) return false;
  TextureSlot* slot = ForDraw(entry->texture);
  if (!slot) return false;
  FixCrop(*entry);
  uint32_t colours[4];
  WhiteQuadColours(colours);
  float corners[8];
  PlaceCorners(entry->xOffset, entry->yOffset, entry->xOffset + entry->cropWidth, entry->yOffset + entry->cropHeight,
               x, y, 0.0f, 0.0f, corners);
  SlotQuad(*slot, corners, entry->x * slot->texelWidth, entry->y * slot->texelHeight,
                  (entry->x + entry->w) * slot->texelWidth, (entry->y + entry->h) * slot->texelHeight, colours);
  return true;
}

bool TexturePageEntry_DrawExt(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale,
                              float yScale, float angle, uint32_t colour, double alpha) {
  if (!entry) return false;
  TextureSlot* slot = ForDraw(entry->texture);
  if (!slot) return false;
  FixCrop(*entry);
  uint32_t colours[4];
  Draw_GetQuadColours(colour, alpha, colours);
  const float left = (entry->xOffset - xOrigin) * xScale, top = (entry->yOffset - yOrigin) * yScale;
  float corners[8];
  PlaceCorners(left, top, left + entry->cropWidth * xScale, top + entry->cropHeight * yScale, x, y, angle, 0.001f,
               corners);
  SlotQuad(*slot, corners, entry->x * slot->texelWidth, entry->y * slot->texelHeight,
                  (entry->x + entry->w) * slot->texelWidth, (entry->y + entry->h) * slot->texelHeight, colours);
  return true;
}

bool TexturePageEntry_DrawPart(TexturePageEntry* entry, float left, float top, float width, float height, float x,
                               float y, float xScale, float yScale, float angle, uint32_t colour, double alpha) {
  uint32_t colours[4];
  Draw_GetQuadColours(colour, alpha, colours);
  return DrawEntryPart(entry, left, top, width, height, x, y, xScale, yScale, angle, 0.001f, colours);
}

bool TexturePageEntry_DrawGeneral(TexturePageEntry* entry, float left, float top, float width, float height, float x,
                                  float y, float xScale, float yScale, float angle, uint32_t c1, uint32_t c2,
                                  uint32_t c3, uint32_t c4, double alpha) {
  uint32_t colours[4];
  FourColours(c1, c2, c3, c4, Draw_AlphaByte(alpha), colours);
  return DrawEntryPart(entry, left, top, width, height, x, y, xScale, yScale, angle, 0.0001f, colours);
}

bool TexturePageEntry_DrawPos(TexturePageEntry* entry, float x1, float y1, float x2, float y2, float x3, float y3,
                              float x4, float y4, uint32_t colour, double alpha) {
  if (!entry) return false;
  TextureSlot* slot = ForDraw(entry->texture);
  if (!slot) return false;
  uint32_t colours[4];
  Draw_GetQuadColours(colour, alpha, colours);
  const float corners[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
  SlotQuad(*slot, corners, entry->x * slot->texelWidth, entry->y * slot->texelHeight,
                  (entry->x + entry->w) * slot->texelWidth, (entry->y + entry->h) * slot->texelHeight, colours);
  return true;
}

bool TexturePageEntry_DrawTiled(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale,
                                float yScale, bool tileH, bool tileV, uint32_t colour, double alpha) {
  if (!entry) return false;
  if (std::fabs(xScale) < 0.0001f || std::fabs(yScale) < 0.0001f) return true;
  if (!tileH && !tileV) return TexturePageEntry_DrawExt(entry, xOrigin, yOrigin, x, y, xScale, yScale, 0.0f, colour, alpha);
  TextureSlot* slot = ForDraw(entry->texture);
  if (!slot) return false;
  FixCrop(*entry);
  const GraphicsView& view = Graphics_View();
  const float areaLeft = view.viewRect[0], areaTop = view.viewRect[1];
  const float areaRight = areaLeft + view.viewRect[2], areaBottom = areaTop + view.viewRect[3];
  const float stepX = entry->frameWidth * std::fabs(xScale), stepY = entry->frameHeight * std::fabs(yScale);
  if (stepX <= 0.0f || stepY <= 0.0f) return true;
  int32_t columns = 1, rows = 1;
  float firstX = x, firstY = y;
  if (tileH) {
    columns = static_cast<int32_t>((areaRight - areaLeft + stepX - 1.0f) / stepX + 2.0f);
    firstX = std::fmod(x - areaLeft, stepX) + areaLeft - stepX;
  }
  if (tileV) {
    rows = static_cast<int32_t>((areaBottom - areaTop + stepY - 1.0f) / stepY + 2.0f);
    firstY = std::fmod(y - areaTop, stepY) + areaTop - stepY;
  }
  uint32_t colours[4];
  Draw_GetQuadColours(colour, alpha, colours);
  float u0 = entry->x * slot->texelWidth, v0 = entry->y * slot->texelHeight;
  float u1 = (entry->x + entry->w) * slot->texelWidth, v1 = (entry->y + entry->h) * slot->texelHeight;
  if (slot->borrowed) {
    u0 = slot->borrowedUv[0];
    v0 = slot->borrowedUv[1];
    u1 = slot->borrowedUv[2];
    v1 = slot->borrowedUv[3];
  }
  const float width = entry->cropWidth * xScale, height = entry->cropHeight * yScale;
  // Reserved in runs as large as the batch takes, a whole number of quads each.
  int64_t remaining = int64_t{columns} * rows;
  int64_t tile = 0;
  while (remaining > 0) {
    const int32_t quads = static_cast<int32_t>(std::min<int64_t>(remaining, Batch_GetMaxVertices() / 6));
    auto* v = reinterpret_cast<TexturedVertex*>(
        Batch_AllocVertices(PRIM_TRIANGLELIST, slot->device, kVertexFormatTextured, quads * 6));
    if (!v) return false;
    const float z = Draw_GetDepth();
    for (int32_t q = 0; q < quads; ++q, ++tile) {
      const int32_t column = static_cast<int32_t>(tile % columns), row = static_cast<int32_t>(tile / columns);
      const float left = firstX + entry->xOffset * std::fabs(xScale) + column * stepX;
      const float top = firstY + entry->yOffset * std::fabs(yScale) + row * stepY;
      const TexturedVertex tl{u0, v0, colours[0], left, top, z}, tr{u1, v0, colours[1], left + width, top, z};
      const TexturedVertex br{u1, v1, colours[2], left + width, top + height, z};
      const TexturedVertex bl{u0, v1, colours[3], left, top + height, z};
      TexturedVertex* quad = v + q * 6;
      quad[0] = tl;
      quad[1] = tr;
      quad[2] = br;
      quad[3] = br;
      quad[4] = bl;
      quad[5] = tl;
    }
    remaining -= quads;
  }
  return true;
}
