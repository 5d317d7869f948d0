// Reading DDS headers and payloads.
#include "runner/texture/dds_image.h"

#include <algorithm>
#include <cstring>

#include "runner/texture/image_limits.h"
#include "runner/value/memory.h"

namespace {

constexpr size_t kHeaderEnd = 128;
constexpr size_t kExtendedHeaderEnd = 148;
constexpr uint32_t kFourCC_DXT5 = 0x35545844;  // "DXT5"
constexpr uint32_t kFourCC_DX10 = 0x30315844;  // "DX10"
constexpr uint32_t kFourCC_AllBits = 0xFFFFFFFF;
constexpr uint32_t kDxgiFormat_BC7 = 98;

uint32_t ReadU32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Levels that halving (rounding up) takes from the larger side down to 1.
int32_t MostLevels(uint32_t width, uint32_t height) {
  int32_t levels = 1;
  for (uint32_t side = std::max(width, height); side > 1; side = (side + 1) / 2) ++levels;
  return levels;
}

// Bytes that `levels` levels of a format take, 0 when the format's layout is not known
// here; each level is half the one before, rounded up.
uint64_t PayloadBytes(int32_t format, uint64_t width, uint64_t height, int32_t levels) {
  uint64_t total = 0;
  for (int32_t level = 0; level < levels; ++level) {
    if (format == 5 || format == 16)
      total += ((width + 3) / 4) * ((height + 3) / 4) * 16;
    else if (format == 6)
      total += width * height * 4;
    else
      return 0;
    width = (width + 1) / 2;
    height = (height + 1) / 2;
  }
  return total;
}

}  // namespace

bool Dds_ParseHeader(const uint8_t* image, size_t size, int32_t* width, int32_t* height, int32_t* mipCount,
                     int32_t* format, uint32_t* extra1, uint32_t* extra2) {
  if (!image || size < kHeaderEnd || ReadU32(image) != kDdsImage_Magic) return false;
  if (ReadU32(image + 4) != 124 || ReadU32(image + 76) != 32 || ReadU32(image + 80) != 4) return false;
  const uint32_t h = ReadU32(image + 12), w = ReadU32(image + 16), levels = ReadU32(image + 28);
  if (!Image_SizeFits(w, h) || levels > static_cast<uint32_t>(MostLevels(w, h))) return false;

  const uint32_t fourCC = ReadU32(image + 84);
  int32_t result = format ? *format : 6;
  size_t payload = kHeaderEnd;
  if (fourCC == kFourCC_DXT5) {
    result = 5;
  } else if (fourCC == kFourCC_AllBits) {
    result = 17;
  } else if (fourCC == kFourCC_DX10) {
    if (size < kExtendedHeaderEnd) return false;
    if (ReadU32(image + 128) == kDxgiFormat_BC7) result = 16;
    payload = kExtendedHeaderEnd;
  } else {
    return false;
  }
  if (PayloadBytes(result, w, h, std::max<int32_t>(static_cast<int32_t>(levels), 1)) > size - payload) return false;

  if (width) *width = static_cast<int32_t>(w);
  if (height) *height = static_cast<int32_t>(h);
  if (mipCount) *mipCount = static_cast<int32_t>(levels);
  if (format) *format = result;
  if (result == 17) {
    if (extra1) *extra1 = ReadU32(image + 32);
    if (extra2) *extra2 = ReadU32(image + 36);
  }
  return true;
}

uint8_t* Dds_CopyPixelData(const uint8_t* image, size_t size, size_t* payloadSize) {
  int32_t format = 6;
  if (!Dds_ParseHeader(image, size, nullptr, nullptr, nullptr, &format, nullptr, nullptr)) return nullptr;
  const size_t start = ReadU32(image + 84) == kFourCC_DX10 ? kExtendedHeaderEnd : kHeaderEnd;
  const size_t length = size - start;
  auto* block = static_cast<uint8_t*>(ZV_ALLOC_UNZEROED(std::max<size_t>(length, 1)));
  if (!block) return nullptr;
  std::memcpy(block, image + start, length);
  if (payloadSize) *payloadSize = length;
  return block;
}

void Dds_FreePixelData(uint8_t* block) { ZV_FREE(block); }
