// 32-bit images in memory (CBitmap32): the frames of sprites made from files, surfaces or
// strips, from which collision masks and bounding boxes are computed, strips are saved
// and textures are made.
//
// A pixel is one 32-bit word 0xAARRGGBB (in memory: blue, green, red, alpha), rows top to
// bottom, each exactly width words, in one array so whole rows copy at once. Transparent
// means alpha 0; opaque means alpha above 0. A bitmap that holds no usable image is
// invalid (0 x 0), and every operation on it does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class IBitmap;
class TBitmap;

class CBitmap32 {
 public:
  // Invalid and 0 x 0.
  CBitmap32() = default;
  // width x height pixels of the word `pixel` as it stands (transparent ones too); a
  // negative side counts as 0, and a size beyond the image limit gives an invalid bitmap.
  CBitmap32(int32_t width, int32_t height, uint32_t pixel);
  // Every pixel the runner's packed colour (red in the low byte) fully opaque, so red
  // 0x0000FF gives 0xFFFF0000; sides below 1 become 1.
  static CBitmap32 FromColour(int32_t width, int32_t height, uint32_t colour);
  // From a bitmap (a decoded image file): with `keepAlpha`, only a 32-bit bitmap, its
  // rows copied alpha and all; otherwise a 24- or 32-bit bitmap with alpha 255, a bitmap
  // of another format being copied into a new bitmap first (and refused unless the copy
  // is 24- or 32-bit). Then, with `removeBack`, the background treatment
  // (RemoveBackground). Invalid without a bitmap or for a format it cannot take.
  CBitmap32(IBitmap* bitmap, bool removeBack, bool smooth, bool keepAlpha = false);
  // A copy of a rectangle of another bitmap; invalid unless the other is valid and the
  // rectangle lies inside it.
  CBitmap32(const CBitmap32& other, int32_t x, int32_t y, int32_t width, int32_t height);
  CBitmap32(const CBitmap32&) = default;
  CBitmap32& operator=(const CBitmap32&) = default;
  CBitmap32(CBitmap32&&) = default;
  CBitmap32& operator=(CBitmap32&&) = default;

  bool IsValid() const { return valid_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  uint32_t* GetPixelBuffer() { return pixels_.data(); }
  const uint32_t* GetPixelBuffer() const { return pixels_.data(); }
  // The pixel block's size in bytes: width x height x 4.
  int64_t GetByteSize() const { return static_cast<int64_t>(pixels_.size()) * 4; }
  uint32_t PixelAt(int32_t x, int32_t y) const {
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  }

  // The smallest rectangle holding every opaque pixel, its right and bottom the last
  // opaque column and row; all 0 when the bitmap is invalid, empty or fully transparent.
  void GetOpaqueBounds(float* left, float* top, float* right, float* bottom) const;
  // A new format-7 TBitmap holding the pixels byte for byte; null when invalid.
  std::unique_ptr<TBitmap> ToTBitmap() const;
  // Over the area both cover from the top-left corner, each pixel's alpha becomes the
  // smaller of its alpha and the mean (truncated) of the other pixel's three colours.
  void SetAlphaFromBitmap(const CBitmap32* other);
  // Nearest neighbour: new pixel (x, y) is old pixel (x * old width / new width, y * old
  // height / new height). Nothing for an unchanged size or a side below 1.
  void Resize(int32_t width, int32_t height);
  // The background treatment: every pixel whose colour (low 24 bits) is that of the
  // bottom-left pixel becomes transparent; then, row by row from the top and left to
  // right, each transparent pixel takes the colour (not the alpha) of its left, right,
  // upper or lower neighbour, the first of them that is opaque, so that filtering at the
  // edge of the shape blends with its own colour; then with `smooth`, for each transparent
  // pixel, every pixel of its 3 x 3 neighbourhood with alpha at least 0x20 loses 0x20.
  void RemoveBackground(bool smooth);

 private:
  bool valid_ = false;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint32_t> pixels_;
};
