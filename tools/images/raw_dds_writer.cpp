// "RAW " images and DDS headers.
#include <cstring>

#include "tools/images/image_writers.h"

namespace images {

namespace {
void SetU32(Bytes& out, size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); }
}  // namespace

Bytes WriteRaw(const uint8_t* pixels, int32_t width, int32_t height, uint32_t layout) {
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * (layout == 1 ? 2 : 4);
  Bytes out(16 + bytes);
  std::memcpy(out.data(), "RAW ", 4);
  SetU32(out, 4, static_cast<uint32_t>(width));
  SetU32(out, 8, static_cast<uint32_t>(height));
  SetU32(out, 12, layout);
  if (bytes) std::memcpy(out.data() + 16, pixels, bytes);
  return out;
}

Bytes WriteDds(const char fourCC[4], int32_t width, int32_t height, uint32_t mipCount, const Bytes& payload,
               uint32_t dxgiFormat) {
  const bool extended = std::memcmp(fourCC, "DX10", 4) == 0;
  Bytes out(extended ? 148 : 128, 0);
  std::memcpy(out.data(), "DDS ", 4);
  SetU32(out, 4, 124);
  SetU32(out, 8, 0x1 | 0x2 | 0x4 | 0x1000 | (mipCount > 1 ? 0x20000 : 0));
  SetU32(out, 12, static_cast<uint32_t>(height));
  SetU32(out, 16, static_cast<uint32_t>(width));
  SetU32(out, 28, mipCount);
  SetU32(out, 76, 32);
  SetU32(out, 80, 4);  // the pixel format is a four-character code
  std::memcpy(out.data() + 84, fourCC, 4);
  SetU32(out, 108, 0x1000);  // a texture
  if (extended) {
    SetU32(out, 128, dxgiFormat);
    SetU32(out, 132, 3);  // two-dimensional
    SetU32(out, 140, 1);  // array size
  }
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

}  // namespace images
