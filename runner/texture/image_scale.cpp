// Halving decoded images by the global texture scale.
#include "runner/texture/image_scale.h"

#include <cstring>

int32_t Texture_GlobalScale = 1;

namespace {

uint32_t Load(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The per-byte average of four pixels, each channel summed in its own 10-bit lane.
uint32_t Average4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) + ((d >> shift) & 0xFF);
    out |= (sum >> 2) << shift;
  }
  return out;
}

}  // namespace

void Image_HalveInPlace(int32_t dstWidth, int32_t dstHeight, uint8_t* dst, int32_t srcWidth, int32_t srcHeight,
                        const uint8_t* src) {
  if (dstWidth < 1 || dstHeight < 1 || srcWidth < 2 || srcHeight < 2 || dstWidth > srcWidth / 2 ||
      dstHeight > srcHeight / 2)
    return;
  const uint64_t stepX = (static_cast<uint64_t>(srcWidth) << 16) / static_cast<uint64_t>(dstWidth);
  const uint64_t stepY = (static_cast<uint64_t>(srcHeight) << 16) / static_cast<uint64_t>(dstHeight);
  const size_t srcPitch = static_cast<size_t>(srcWidth) * 4;
  uint64_t fy = 0;
  for (int32_t y = 0; y < dstHeight; ++y, fy += stepY) {
    const uint8_t* row = src + static_cast<size_t>(fy >> 16) * srcPitch;
    uint8_t* out = dst + static_cast<size_t>(y) * static_cast<size_t>(dstWidth) * 4;
    uint64_t fx = 0;
    for (int32_t x = 0; x < dstWidth; ++x, fx += stepX) {
      const uint8_t* p = row + static_cast<size_t>(fx >> 16) * 4;
      const uint32_t pixel = Average4(Load(p), Load(p + 4), Load(p + srcPitch), Load(p + srcPitch + 4));
      std::memcpy(out + static_cast<size_t>(x) * 4, &pixel, 4);
    }
  }
}

void Image_ApplyTextureScale(uint8_t* pixels, int32_t* width, int32_t* height) {
  if (!pixels || !width || !height) return;
  for (int32_t scale = Texture_GlobalScale; scale >= 2 && *width >= 2 && *height >= 2; scale /= 2) {
    const int32_t halfWidth = *width / 2, halfHeight = *height / 2;
    Image_HalveInPlace(halfWidth, halfHeight, pixels, *width, *height, pixels);
    *width = halfWidth;
    *height = halfHeight;
  }
}
