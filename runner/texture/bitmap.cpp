// 32-bit images in memory.
#include "runner/texture/bitmap.h"

#include <algorithm>

CBitmap32::CBitmap32(int32_t width, int32_t height, uint32_t fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

std::unique_ptr<TBitmap> CBitmap32::ToTBitmap() const { return std::make_unique<TBitmap>(width_, height_, pixels_); }

void Bitmap_SetAlphaFromColours(CBitmap32& target, const CBitmap32& source) {
  const int32_t width = std::min(target.GetWidth(), source.GetWidth());
  const int32_t height = std::min(target.GetHeight(), source.GetHeight());
  uint32_t* out = target.GetPixelBuffer();
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t from = source.PixelAt(x, y);
      const uint32_t mean = (((from >> 16) & 0xFF) + ((from >> 8) & 0xFF) + (from & 0xFF)) / 3;
      uint32_t& pixel = out[static_cast<size_t>(y) * static_cast<size_t>(target.GetWidth()) + static_cast<size_t>(x)];
      const uint32_t alpha = std::min(pixel >> 24, mean);
      pixel = (pixel & 0x00FFFFFF) | (alpha << 24);
    }
  }
}
