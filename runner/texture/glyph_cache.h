// The glyph cache of an outline font: a square texture divided into equal cells, each
// holding one rasterised glyph, recycled least recently used first.
//
// Cells are sized for the largest glyph seen so far; when a larger one comes the grid is
// laid out anew and every cached glyph is evicted (it is rasterised again when next
// drawn). Each slot remembers the frame it was last drawn in, so a slot drawn in the
// current frame is only recycled after the vertex batch has submitted the quads that
// read its old pixels. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct FT_FaceRec_;
struct FontGlyph;

struct GlyphCacheSlot {
  GlyphCacheSlot* next = nullptr;  // towards the least recently used end
  GlyphCacheSlot* prev = nullptr;
  FontGlyph* glyph = nullptr;      // not owned
  int32_t x = 0, y = 0;            // cell origin, inside the padding
  int64_t frame = -1;              // frame the slot was last used in
};

// Glyph pixels are white with the coverage in alpha; empty texels are white, alpha 0.
constexpr uint32_t kGlyphCacheEmptyTexel = 0x00FFFFFFu;
constexpr int32_t kGlyphCachePadding = 2;

class GlyphCache {
 public:
  GlyphCache() = default;
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // Takes the face (owned from now on) and the texture the cells live in.
  void Attach(FT_FaceRec_* face, int32_t textureIndex, int32_t width, int32_t height, int32_t spread);
  // Rasterises the glyph into the least recently used cell; that slot.
  GlyphCacheSlot* AddGlyph(FontGlyph& glyph, int64_t frame, bool antialias);
  // Evicts every glyph and lays out a grid for the current cell size.
  void Rebuild();
  // Frees every slot (the glyphs keep their cache positions: the font is going away).
  void Clear();
  // Frees the face (the font's reset).
  void ReleaseFace();
  // The device texture was made anew (device loss): its pixels are gone, so every
  // glyph is evicted and the texture cleared.
  void TextureRemade();

  bool HasFace() const { return face_ != nullptr; }
  FT_FaceRec_* Face() const { return face_; }
  int32_t TextureIndex() const { return textureIndex_; }
  void ForgetTexture() { textureIndex_ = -1; }
  int32_t SlotCount() const { return static_cast<int32_t>(slots_.size()); }
  int32_t CellWidth() const { return cellWidth_; }
  int32_t CellHeight() const { return cellHeight_; }
  int32_t TextureWidth() const { return textureWidth_; }
  int32_t TextureHeight() const { return textureHeight_; }
  // How many glyphs were rasterised since the cache was made (measured by tests and
  // benchmarks: a glyph that stays cached is never rasterised again).
  int64_t RasterisedCount() const { return rasterised_; }
  bool SdfRender() const { return sdfRender_; }
  int32_t Spread() const { return spread_; }
  // The SDF switches of the font: true when the grid was rebuilt.
  bool SetSdfRender(bool on);
  bool SetSpread(int32_t spread);

  // The slot moves to the most recently used end and is stamped with the frame.
  void Touch(GlyphCacheSlot* slot, int64_t frame);

 private:
  void Unlink(GlyphCacheSlot* slot);
  void PushFront(GlyphCacheSlot* slot);
  void ClearRect(int32_t x, int32_t y, int32_t width, int32_t height);
  void Upload(int32_t x, int32_t y, int32_t width, int32_t height);

  FT_FaceRec_* face_ = nullptr;
  int32_t textureIndex_ = -1;
  int32_t textureWidth_ = 0, textureHeight_ = 0;
  int32_t cellWidth_ = -1, cellHeight_ = -1;
  int32_t spread_ = 8;
  bool sdfRender_ = false;
  int64_t rasterised_ = 0;
  std::vector<std::unique_ptr<GlyphCacheSlot>> slots_;
  GlyphCacheSlot* mru_ = nullptr;
  GlyphCacheSlot* lru_ = nullptr;
  // The texture's pixels as the cells were last written (red, green, blue, alpha).
  std::vector<uint32_t> pixels_;
};
