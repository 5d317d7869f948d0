// The glyph cache (see glyph_cache.h).
#include "runner/texture/glyph_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <limits>

#include "runner/base/console.h"
#include "runner/render/vertex_batch.h"
#include "runner/texture/font.h"
#include "runner/texture/font_texture.h"

namespace {

int16_t ClampToI16(int64_t value) {
  return static_cast<int16_t>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

// Rounds a 26.6 fixed-point length up to whole pixels.
int64_t CeilPixels(FT_Pos value) { return (static_cast<int64_t>(value) + 63) >> 6; }

// Coverage (0..255) of pixel x of a bitmap row in the bitmap's pixel mode; -1 for a mode
// that is not read (the row then stays empty).
int32_t Coverage(const FT_Bitmap& bitmap, const uint8_t* row, uint32_t x) {
  switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO: return (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    case FT_PIXEL_MODE_GRAY2: return ((row[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 63;
    case FT_PIXEL_MODE_GRAY4: return ((row[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 7;
    case FT_PIXEL_MODE_GRAY:
    case FT_PIXEL_MODE_LCD:
    case FT_PIXEL_MODE_LCD_V: return row[x];
    default: return -1;
  }
}

}  // namespace

GlyphCache::~GlyphCache() {
  Clear();
  ReleaseFace();
}

void GlyphCache::Attach(FT_FaceRec_* face, int32_t textureIndex, int32_t width, int32_t height, int32_t spread) {
  face_ = face;
  textureIndex_ = textureIndex;
  textureWidth_ = width;
  textureHeight_ = height;
  cellWidth_ = cellHeight_ = -1;
  spread_ = spread;
  pixels_.assign(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)),
                 kGlyphCacheEmptyTexel);
}

void GlyphCache::ReleaseFace() {
  if (face_) FT_Done_Face(face_);
  face_ = nullptr;
}

void GlyphCache::Unlink(GlyphCacheSlot* slot) {
  if (slot->prev) slot->prev->next = slot->next; else mru_ = slot->next;
  if (slot->next) slot->next->prev = slot->prev; else lru_ = slot->prev;
  slot->next = slot->prev = nullptr;
}

void GlyphCache::PushFront(GlyphCacheSlot* slot) {
  slot->prev = nullptr;
  slot->next = mru_;
  if (mru_) mru_->prev = slot;
  mru_ = slot;
  if (!lru_) lru_ = slot;
}

void GlyphCache::Touch(GlyphCacheSlot* slot, int64_t frame) {
  if (!slot) return;
  if (slot != mru_) {
    Unlink(slot);
    PushFront(slot);
  }
  slot->frame = frame;
}

void GlyphCache::Clear() {
  slots_.clear();
  mru_ = lru_ = nullptr;
}

void GlyphCache::Rebuild() {
  Batch_Flush();
  for (const auto& slot : slots_) {
    if (slot->glyph) slot->glyph->cacheX = slot->glyph->cacheY = -1;
  }
  Clear();
  if (cellWidth_ <= 0 || cellHeight_ <= 0) return;
  const int32_t stepX = cellWidth_ + 2 * kGlyphCachePadding, stepY = cellHeight_ + 2 * kGlyphCachePadding;
  const int64_t count = std::max<int64_t>(1, static_cast<int64_t>(textureHeight_ / stepY) * (textureWidth_ / stepX));
  int32_t x = kGlyphCachePadding, y = kGlyphCachePadding;
  for (int64_t i = 0; i < count; ++i) {
    auto slot = std::make_unique<GlyphCacheSlot>();
    slot->x = x;
    slot->y = y;
    // The first slot made is the most recently used: glyphs fill the grid from its end.
    slot->prev = lru_;
    if (lru_) lru_->next = slot.get(); else mru_ = slot.get();
    lru_ = slot.get();
    slots_.push_back(std::move(slot));
    x += stepX;
    if (x > textureWidth_ - kGlyphCachePadding - cellWidth_) {
      x = kGlyphCachePadding;
      y += stepY;
    }
  }
}

bool GlyphCache::SetSdfRender(bool on) {
  if (sdfRender_ == on) return false;
  sdfRender_ = on;
  Rebuild();
  return true;
}

bool GlyphCache::SetSpread(int32_t spread) {
  if (spread_ == spread) return false;
  spread_ = spread;
  if (!sdfRender_) return false;
  Rebuild();
  return true;
}

void GlyphCache::ClearRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  for (int32_t row = y; row < y + height; ++row)
    std::fill_n(pixels_.begin() + static_cast<ptrdiff_t>(row) * textureWidth_ + x, width, kGlyphCacheEmptyTexel);
}

void GlyphCache::Upload(int32_t x, int32_t y, int32_t width, int32_t height) {
  std::vector<uint32_t> rect(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t row = 0; row < height; ++row)
    std::copy_n(pixels_.begin() + static_cast<ptrdiff_t>(y + row) * textureWidth_ + x, width,
                rect.begin() + static_cast<ptrdiff_t>(row) * width);
  FontTexture_Upload(textureIndex_, rect.data(), x, y, width, height);
}

GlyphCacheSlot* GlyphCache::AddGlyph(FontGlyph& glyph, int64_t frame, bool antialias) {
  bool rendered = false;
  FT_GlyphSlot ft = nullptr;
  if (face_) {
    ft = face_->glyph;
    const FT_UInt index = FT_Get_Char_Index(face_, glyph.code);
    rendered = FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) == 0 &&
               FT_Render_Glyph(ft, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0;
    // The distance field is made from the rendered bitmap ("bsdf"); a failure there keeps
    // the plain coverage.
    if (rendered && sdfRender_) FT_Render_Glyph(ft, FT_RENDER_MODE_SDF);
    ++rasterised_;
  }
  const int64_t ascender = face_ && face_->size ? face_->size->metrics.ascender : 0;
  if (rendered) {
    const int64_t top = std::max<int64_t>(0, (ascender - ft->metrics.horiBearingY + 63) >> 6);
    const int64_t neededWidth = ft->bitmap.width, neededHeight = top + ft->bitmap.rows;
    if (neededWidth > cellWidth_ || neededHeight > cellHeight_) {
      cellWidth_ = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(cellWidth_, neededWidth), 1 << 20));
      cellHeight_ = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(cellHeight_, neededHeight), 1 << 20));
      Rebuild();
    }
  }
  if (!lru_) {
    // No grid yet (the first glyph rendered nothing): one cell of the padding alone.
    cellWidth_ = std::max(cellWidth_, 0);
    cellHeight_ = std::max(cellHeight_, 0);
    Rebuild();
  }
  GlyphCacheSlot* slot = lru_;
  if (slot->glyph) {
    // Quads of this frame still read the old pixels: submit them first.
    if (slot->frame == frame) Batch_Flush();
    slot->glyph->cacheX = slot->glyph->cacheY = -1;
  }
  Touch(slot, frame);
  slot->glyph = &glyph;
  glyph.cacheX = ClampToI16(slot->x);
  glyph.cacheY = ClampToI16(slot->y);

  const int32_t left = slot->x - kGlyphCachePadding, top = slot->y - kGlyphCachePadding;
  const int64_t right = static_cast<int64_t>(left) + cellWidth_ + 2 * kGlyphCachePadding;
  const int64_t bottom = static_cast<int64_t>(top) + cellHeight_ + 2 * kGlyphCachePadding;
  if (left < 0 || top < 0 || right > textureWidth_ || bottom > textureHeight_) {
    DebugConsole_Get()->Output(
        "ERROR: Font cache too small for font glyph - cache size is %dx%d, glyph bounds are %d,%d to %d,%d\n",
        textureWidth_, textureHeight_, left, top, static_cast<int32_t>(right), static_cast<int32_t>(bottom));
    glyph.cacheX = glyph.cacheY = -1;
    return slot;
  }
  const int32_t rectWidth = static_cast<int32_t>(right - left), rectHeight = static_cast<int32_t>(bottom - top);
  ClearRect(left, top, rectWidth, rectHeight);
  if (rendered) {
    const FT_Bitmap& bitmap = ft->bitmap;
    glyph.width = ClampToI16(bitmap.width);
    glyph.advance = ClampToI16(CeilPixels(ft->metrics.horiAdvance));
    glyph.xOffset = ClampToI16(CeilPixels(ft->metrics.horiBearingX));
    int64_t t = (ascender - ft->metrics.horiBearingY + 63) >> 6;
    glyph.yOffset = 0;
    if (t < 0) {
      glyph.yOffset = ClampToI16(t);
      t = 0;
    }
    glyph.height = ClampToI16(t + bitmap.rows);
    const int64_t rows = std::min<int64_t>(bitmap.rows, cellHeight_ - t);
    for (int64_t r = 0; r < rows; ++r) {
      const uint8_t* source = bitmap.buffer + r * bitmap.pitch;
      if (bitmap.pitch < 0) source = bitmap.buffer + (static_cast<int64_t>(bitmap.rows) - 1 - r) * -bitmap.pitch;
      uint32_t* target = pixels_.data() + (slot->y + t + r) * textureWidth_ + slot->x;
      for (uint32_t x = 0; x < bitmap.width; ++x) {
        const int32_t alpha = Coverage(bitmap, source, x);
        if (alpha < 0) break;
        target[x] = 0x00FFFFFFu | static_cast<uint32_t>(alpha) << 24;
      }
    }
  }
  Upload(left, top, rectWidth, rectHeight);
  return slot;
}
