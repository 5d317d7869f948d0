// 32-bit images in memory: sprite frames, surface read-backs, saved strips.
//
// A pixel is one 32-bit word 0xAARRGGBB, so the alpha is the top byte (collision masks
// compare a pixel's top byte with the tolerance shifted into the same place).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TBitmap;

class CBitmap32 {
 public:
  CBitmap32(int32_t width, int32_t height, uint32_t fill);
  CBitmap32(const CBitmap32&) = default;
  CBitmap32& operator=(const CBitmap32&) = default;

  uint32_t* GetPixelBuffer() { return pixels_.data(); }
  const uint32_t* GetPixelBuffer() const { return pixels_.data(); }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  uint32_t PixelAt(int32_t x, int32_t y) const {
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  }
  // The image object that file writers take: its pixels are locked for the write.
  std::unique_ptr<TBitmap> ToTBitmap() const;

 private:
  int32_t width_;
  int32_t height_;
  std::vector<uint32_t> pixels_;
};

// An image whose pixel block is locked for reading and unlocked when done.
class TBitmap {
 public:
  TBitmap(int32_t width, int32_t height, std::vector<uint32_t> pixels)
      : width_(width), height_(height), pixels_(std::move(pixels)) {}
  const uint32_t* Lock() {
    locked_ = true;
    return pixels_.data();
  }
  void Unlock() { locked_ = false; }
  bool IsLocked() const { return locked_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }

 private:
  int32_t width_;
  int32_t height_;
  std::vector<uint32_t> pixels_;
  bool locked_ = false;
};

// The alpha-from-sprite step: over the area both images cover, each pixel's alpha
// becomes the smaller of its alpha and the mean of the other pixel's three colour channels.
void Bitmap_SetAlphaFromColours(CBitmap32& target, const CBitmap32& source);
