// Tilemap, tile set and tile element drawing (see tilemap_draw.h).
#include "runner/room/tilemap_draw.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runner/render/draw_depth.h"
#include "runner/render/draw_settings.h"
#include "runner/render/vertex_batch.h"
#include "runner/render/vertex_format.h"
#include "runner/room/layer_draw.h"
#include "runner/room/room.h"
#include "runner/room/tilemap_cells.h"
#include "runner/room/tileset.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/draw_colour.h"
#include "runner/texture/texture_draw.h"
#include "runner/texture/texture_table.h"

namespace {

struct TileVertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};
static_assert(sizeof(TileVertex) == 24, "the 24-byte textured vertex format");

// Tiles reserved at once: as many as one batch holds.
constexpr int32_t kTilesPerReservation = kBatchMaxVertices / 6;
constexpr float kQuarterTurnClockwise = -3.14159265358979f / 2.0f;

// Where a tile set's tiles come from and how a tile's texture coordinates are found.
struct TileSource {
  const TilesetRecord* set = nullptr;
  bool batched = false;
  GpuTexture* texture = nullptr;  // batched mode
  float uOffset = 0, vOffset = 0, tileU = 0, tileV = 0, strideU = 0, strideV = 0;
  TexturePageEntry* entry = nullptr;  // per-tile mode
};

// The slot of a texture when it is resident with its own image (never the fallback's).
TextureSlot* ResidentSlot(int32_t texture) {
  if (texture < 0 || !Texture_EnsureResident(texture, false, false, false, true)) return nullptr;
  TextureSlot* slot = Texture_GetForDraw(texture, false, false, false, true);
  return slot && slot->device && !slot->borrowed ? slot : nullptr;
}

// False when the tile set draws nothing: no usable grid, or a texture that is not there.
bool TileSource_Set(const TilesetRecord& set, TileSource& source) {
  if (set.tileWidth <= 0 || set.tileHeight <= 0 || set.columns <= 0 || set.framesPerTile <= 0) return false;
  source.set = &set;
  const float cw = static_cast<float>(set.tileWidth), ch = static_cast<float>(set.tileHeight);
  const float bx = static_cast<float>(set.borderX), by = static_cast<float>(set.borderY);
  if (!set.pageEntry) {
    TextureSlot* slot = ResidentSlot(set.ownTexture);
    if (!slot) return false;
    const float tw = static_cast<float>(set.imageWidth > 0 ? set.imageWidth : slot->width);
    const float th = static_cast<float>(set.imageHeight > 0 ? set.imageHeight : slot->height);
    if (tw <= 0 || th <= 0) return false;
    source.batched = true;
    source.texture = slot->device;
    source.uOffset = bx / tw;
    source.vOffset = by / th;
    source.tileU = cw / tw;
    source.tileV = ch / th;
    source.strideU = 2 * bx / tw + cw / tw;
    source.strideV = 2 * by / th + ch / th;
    return true;
  }
  // Page entries live in the loaded game data or the texture table; the per-tile draw
  // only ever writes a crop size of 0 as 1.
  auto* entry = const_cast<TexturePageEntry*>(set.pageEntry);
  TextureSlot* slot = ResidentSlot(entry->texture);
  const bool untrimmed = entry->xOffset == 0 && entry->yOffset == 0 && entry->cropWidth == entry->frameWidth &&
                         entry->cropHeight == entry->frameHeight && entry->frameWidth > 0 && entry->frameHeight > 0;
  if (!slot || !untrimmed) {
    // Trimmed or not resident: each tile through the page entry, which clips it to the
    // stored part and loads (or lends the fallback for) the page.
    source.entry = entry;
    return true;
  }
  const float sx = static_cast<float>(entry->w) / entry->frameWidth;
  const float sy = static_cast<float>(entry->h) / entry->frameHeight;
  const float ux = slot->texelWidth, uy = slot->texelHeight;
  source.batched = true;
  source.texture = slot->device;
  source.uOffset = entry->x * ux + bx * ux * sx;
  source.vOffset = entry->y * uy + by * uy * sy;
  source.tileU = cw * ux * sx;
  source.tileV = ch * uy * sy;
  source.strideU = 2 * bx * ux * sx + source.tileU;
  source.strideV = 2 * by * uy * sy + source.tileV;
  return true;
}

// The tile number a masked cell word shows at animation frame `frame` (0..framesPerTile-1);
// 0 for the empty tile, an index the tile set does not have, or an empty frame entry.
int32_t TileFrame(const TilesetRecord& set, uint32_t masked, int32_t frame) {
  const uint32_t index = masked & kTileIndexMask;
  if (index == 0 || static_cast<int64_t>(index) >= set.tileCount) return 0;
  const size_t at = static_cast<size_t>(index) * static_cast<size_t>(set.framesPerTile) + static_cast<size_t>(frame);
  if (at >= set.frames.size()) return 0;
  return std::max(set.frames[at], 0);
}

// An animation position as a frame of the tile set's runs, wrapping both ways.
int32_t WrapFrame(const TilesetRecord& set, double position) {
  if (!std::isfinite(position)) return 0;
  const double frame = std::fmod(std::trunc(position), static_cast<double>(set.framesPerTile));
  return static_cast<int32_t>(frame < 0 ? frame + set.framesPerTile : frame);
}

// Six vertices of one tile at (x0, y0): corners top-left, top-right, bottom-left,
// bottom-left, top-right, bottom-right, coloured by `quad` (top-left, top-right,
// bottom-right, bottom-left).
void WriteTile(TileVertex* v, const TileSource& source, int32_t tile, uint32_t masked, float x0, float y0, float z,
               const uint32_t quad[4]) {
  const TilesetRecord& set = *source.set;
  const float x1 = x0 + static_cast<float>(set.tileWidth), y1 = y0 + static_cast<float>(set.tileHeight);
  float uL = static_cast<float>(tile % set.columns) * source.strideU + source.uOffset, uR = uL + source.tileU;
  float vT = static_cast<float>(tile / set.columns) * source.strideV + source.vOffset, vB = vT + source.tileV;
  if (masked & kTileMirrorBit) std::swap(uL, uR);
  if (masked & kTileFlipBit) std::swap(vT, vB);
  TileVertex tl{uL, vT, quad[0], x0, y0, z}, tr{uR, vT, quad[1], x1, y0, z};
  TileVertex bl{uL, vB, quad[3], x0, y1, z}, br{uR, vB, quad[2], x1, y1, z};
  if (masked & kTileRotateBit) {
    // A quarter turn clockwise: the source's left edge becomes the top, read upwards.
    tl.u = uL, tl.v = vB;
    tr.u = uL, tr.v = vT;
    bl.u = uR, bl.v = vB;
    br.u = uR, br.v = vT;
  }
  v[0] = tl;
  v[1] = tr;
  v[2] = bl;
  v[3] = bl;
  v[4] = tr;
  v[5] = br;
}

// One tile through its page entry (per-tile mode), with the same mirror, flip and turn
// as WriteTile; the tile's place in the image is in whole-frame pixels.
void DrawTilePart(const TileSource& source, int32_t tile, uint32_t masked, float x, float y, uint32_t colour,
                  double alpha) {
  const TilesetRecord& set = *source.set;
  const float cw = static_cast<float>(set.tileWidth), ch = static_cast<float>(set.tileHeight);
  const float left = (2.0f * set.borderX + cw) * static_cast<float>(tile % set.columns) + set.borderX;
  const float top = (2.0f * set.borderY + ch) * static_cast<float>(tile / set.columns) + set.borderY;
  const float m = (masked & kTileMirrorBit) ? 1.0f : 0.0f, f = (masked & kTileFlipBit) ? 1.0f : 0.0f;
  const bool rotated = (masked & kTileRotateBit) != 0;
  // A negative scale draws the tile backwards from its anchor: move the anchor to keep
  // the tile inside its cell.
  const float ox = rotated ? (1.0f - f) * ch : m * cw;
  const float oy = rotated ? m * cw : f * ch;
  TexturePageEntry_DrawPart(source.entry, left, top, cw, ch, x + ox, y + oy, 1.0f - 2.0f * m, 1.0f - 2.0f * f,
                            rotated ? kQuarterTurnClockwise : 0.0f, colour, alpha);
}

// Sets the drawing depth for the scope of a draw and puts the old one back.
class DepthScope {
 public:
  explicit DepthScope(float depth) : saved_(Draw_Depth()) { Draw_Depth() = depth; }
  ~DepthScope() { Draw_Depth() = saved_; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  float saved_;
};

// The cells [first, last) of one axis that meet the culling range [low, high].
void VisibleCells(float low, float high, float origin, int32_t cell, int32_t count, int32_t& first, int32_t& last) {
  const float start = std::trunc(origin);
  const double from = std::trunc((static_cast<double>(low) - start) / cell);
  const double to = std::trunc((static_cast<double>(high) - start + cell) / cell);
  first = static_cast<int32_t>(std::clamp(from, 0.0, static_cast<double>(count)));
  last = static_cast<int32_t>(std::clamp(to, 0.0, static_cast<double>(count)));
}

// Whether the box from (x, y) to (x + width * xscale, y + height * yscale), in either
// order of its corners, meets the culling rectangle.
bool BoxMeetsCull(const float cull[4], float x, float y, float width, float height, float xscale, float yscale) {
  const float x2 = x + width * xscale, y2 = y + height * yscale;
  return std::max(x, x2) >= cull[0] && std::min(x, x2) <= cull[2] && std::max(y, y2) >= cull[1] &&
         std::min(y, y2) <= cull[3];
}

}  // namespace

void Tilemap_Draw(const float cullRect[4], const RoomLayer* layer, LayerElement& tilemap, float x, float y,
                  float depth) {
  const TilesetRecord* set = Tileset_GetByIndex(tilemap.tilesetIndex);
  if (!set || tilemap.width <= 0 || tilemap.height <= 0) return;
  if (layer) {
    x = layer->xOffset + tilemap.x;
    y = layer->yOffset + tilemap.y;
    depth = Draw_Depth();
  }
  TileSource source;
  if (!TileSource_Set(*set, source)) return;
  size_t held = 0;
  const uint32_t* cells = TilemapCells_Own(tilemap, &held);
  if (!cells) return;
  const uint32_t mask = static_cast<uint32_t>(tilemap.dataMask) & TileMask_Global();
  const int32_t frame = WrapFrame(*set, tilemap.animationFrame);

  int32_t c0 = 0, c1 = tilemap.width, r0 = 0, r1 = tilemap.height;
  if (!Draw_Settings().spriteCullDisabled) {
    VisibleCells(cullRect[0], cullRect[2], x, set->tileWidth, tilemap.width, c0, c1);
    VisibleCells(cullRect[1], cullRect[3], y, set->tileHeight, tilemap.height, r0, r1);
  }
  if (c1 <= c0 || r1 <= r0) return;
  const DepthScope depthScope(depth);
  const auto cw = static_cast<float>(set->tileWidth), ch = static_cast<float>(set->tileHeight);

  if (!source.batched) {
    for (int32_t row = r0; row < r1; ++row)
      for (int32_t column = c0; column < c1; ++column) {
        const size_t at = static_cast<size_t>(row) * static_cast<size_t>(tilemap.width) + static_cast<size_t>(column);
        if (at >= held) return;  // a corrupt file gave fewer cells
        const uint32_t masked = cells[at] & mask;
        if (const int32_t tile = TileFrame(*set, masked, frame))
          DrawTilePart(source, tile, masked, x + column * cw, y + row * ch, 0xFFFFFF, 1.0);
      }
    return;
  }

  uint32_t quad[4];
  Draw_GetQuadColours(0xFFFFFF, 1.0, quad);
  int64_t remaining = int64_t{r1 - r0} * (c1 - c0);
  int32_t reserved = 0;
  TileVertex* out = nullptr;
  for (int32_t row = r0; row < r1; ++row) {
    for (int32_t column = c0; column < c1; ++column, --remaining) {
      const size_t at = static_cast<size_t>(row) * static_cast<size_t>(tilemap.width) + static_cast<size_t>(column);
      if (at >= held) break;
      const uint32_t masked = cells[at] & mask;
      const int32_t tile = TileFrame(*set, masked, frame);
      if (tile == 0) continue;
      if (reserved == 0) {
        reserved = static_cast<int32_t>(std::min<int64_t>(remaining, kTilesPerReservation));
        out = reinterpret_cast<TileVertex*>(
            Batch_AllocVertices(PRIM_TRIANGLELIST, source.texture, kVertexFormatTextured, reserved * 6));
        if (!out) return;
      }
      WriteTile(out, source, tile, masked, x + column * cw, y + row * ch, depth, quad);
      out += 6;
      --reserved;
    }
  }
  if (reserved > 0) Batch_UnallocVertices(reserved * 6);
}

void Tile_Draw(const float* cullRect, int32_t tileset, uint32_t tileData, int32_t frame, float x, float y,
               float depth) {
  const TilesetRecord* set = Tileset_GetByIndex(tileset);
  if (!cullRect || !set) return;
  TileSource source;
  if (!TileSource_Set(*set, source)) return;
  const uint32_t masked = tileData & TileMask_Global();
  const int32_t tile = TileFrame(*set, masked, WrapFrame(*set, frame));
  if (tile == 0) return;
  const DepthScope depthScope(depth);
  const DrawColourState& colour = DrawColour_State();
  if (!source.batched) {
    DrawTilePart(source, tile, masked, x, y, colour.colour, colour.alpha);
    return;
  }
  uint32_t quad[4];
  Draw_GetQuadColours(colour.colour, colour.alpha, quad);
  auto* out = reinterpret_cast<TileVertex*>(Batch_AllocVertices(PRIM_TRIANGLELIST, source.texture, kVertexFormatTextured, 6));
  if (out) WriteTile(out, source, tile, masked, x, y, depth, quad);
}

void TileElement_Draw(const float cullRect[4], const RoomLayer& layer, const LayerElement& tile) {
  if (!tile.visible) return;
  const auto width = static_cast<float>(tile.width), height = static_cast<float>(tile.height);
  // Culled by the box before the sprite is looked at.
  if (!BoxMeetsCull(cullRect, tile.x, tile.y, width, height, tile.xScale, tile.yScale)) return;
  if (!Sprite_Exists(tile.spriteIndex) || !SpriteDraw_Services().drawPart) return;
  SpriteDraw_Services().drawPart(tile.spriteIndex, 0.0f, static_cast<float>(tile.xo), static_cast<float>(tile.yo),
                                 width, height, tile.x + layer.xOffset, tile.y + layer.yOffset, tile.xScale,
                                 tile.yScale, static_cast<uint32_t>(tile.blend), tile.alpha);
}
