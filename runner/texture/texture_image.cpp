// Telling stored images apart and handing them to their decoders.
#include "runner/texture/texture_image.h"

#include <cstring>

#include "runner/texture/dds_image.h"
#include "runner/texture/gif_image.h"
#include "runner/texture/image_limits.h"
#include "runner/texture/image_scale.h"
#include "runner/texture/jpeg_image.h"
#include "runner/texture/png_image.h"
#include "runner/texture/qoi_image.h"
#include "runner/value/memory.h"

namespace {

uint32_t ReadU32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint32_t ReadU24(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16; }

constexpr uint32_t kPngMagic = 0x474E5089;         // 89 "PNG"
constexpr uint32_t kGifMagic = 0x38464947;         // "GIF8"
constexpr uint32_t kSpriteOnlyMagic = 0x5CA1AB13;  // 13 AB A1 5C

}  // namespace

TextureImageKind TextureImage_GetKind(const uint8_t* image, size_t size) {
  if (!image || size < 4) return TextureImageKind::Unknown;
  const uint32_t magic = ReadU32(image);
  if (magic == kRawImage_Magic) return TextureImageKind::Raw;
  if (magic == kPngMagic) return TextureImageKind::Png;
  if (magic == kGifMagic) return TextureImageKind::Gif;
  if ((magic & 0xFFFFFF) == 0xFFD8FF) return TextureImageKind::Jpeg;
  if (magic == kQoiImage_Magic) return TextureImageKind::Qoi;
  if (magic == kQoiImage_CompressedMagic) return TextureImageKind::QoiCompressed;
  if (magic == kDdsImage_Magic) return TextureImageKind::Dds;
  if (magic == kSpriteOnlyMagic) return TextureImageKind::SpriteOnly;
  return TextureImageKind::Unknown;
}

const char* TextureImageKind_Name(TextureImageKind kind) {
  switch (kind) {
    case TextureImageKind::Raw: return "RAW";
    case TextureImageKind::Png: return "PNG";
    case TextureImageKind::Gif: return "GIF";
    case TextureImageKind::Jpeg: return "JPEG";
    case TextureImageKind::Qoi: return "fioq";
    case TextureImageKind::QoiCompressed: return "2zoq";
    case TextureImageKind::Dds: return "DDS";
    case TextureImageKind::SpriteOnly: return "sprite image";
    case TextureImageKind::Unknown: break;
  }
  return "unknown";
}

bool RawImage_ReadHeader(const uint8_t* image, size_t size, int32_t* width, int32_t* height, int32_t* format) {
  if (TextureImage_GetKind(image, size) != TextureImageKind::Raw || size < kRawImage_HeaderSize) return false;
  const uint32_t w = ReadU32(image + 4), h = ReadU32(image + 8);
  const bool sixteenBit = ReadU32(image + 12) == 1;
  if (!Image_SizeFits(w, h)) return false;
  const uint64_t bytes = uint64_t{w} * h * (sixteenBit ? 2 : 4);
  if (bytes > size - kRawImage_HeaderSize) return false;
  if (width) *width = static_cast<int32_t>(w);
  if (height) *height = static_cast<int32_t>(h);
  if (format) *format = sixteenBit ? 11 : 6;
  return true;
}

bool SpriteImage_ReadSize(const uint8_t* image, size_t size, int32_t* width, int32_t* height) {
  if (TextureImage_GetKind(image, size) != TextureImageKind::SpriteOnly || size < 13) return false;
  if (width) *width = static_cast<int32_t>(ReadU24(image + 7));
  if (height) *height = static_cast<int32_t>(ReadU24(image + 10));
  return true;
}

bool TextureImage_ReadSize(const uint8_t* image, size_t size, int32_t* width, int32_t* height) {
  int32_t format = 6;
  switch (TextureImage_GetKind(image, size)) {
    case TextureImageKind::Raw: return RawImage_ReadHeader(image, size, width, height, &format);
    case TextureImageKind::Png: return Png_ReadSize(image, size, width, height);
    case TextureImageKind::Gif: return Gif_ReadSize(image, size, width, height);
    case TextureImageKind::Jpeg: return Jpeg_ReadSize(image, size, width, height);
    case TextureImageKind::Qoi:
    case TextureImageKind::QoiCompressed: return QoiImage::GetSize(image, size, width, height);
    case TextureImageKind::Dds: return Dds_ParseHeader(image, size, width, height, nullptr, &format, nullptr, nullptr);
    case TextureImageKind::SpriteOnly: return SpriteImage_ReadSize(image, size, width, height);
    case TextureImageKind::Unknown: break;
  }
  return false;
}

namespace {

uint8_t* CopyRawPixels(const uint8_t* image, size_t size, int32_t* width, int32_t* height) {
  int32_t w = 0, h = 0, format = 0;
  if (!RawImage_ReadHeader(image, size, &w, &h, &format) || format != 6) return nullptr;
  auto* pixels = static_cast<uint8_t*>(ZV_ALLOC_UNZEROED(Image_ByteSize(w, h)));
  if (!pixels) return nullptr;
  std::memcpy(pixels, image + kRawImage_HeaderSize, Image_ByteSize(w, h));
  *width = w;
  *height = h;
  return pixels;
}

}  // namespace

uint8_t* TextureImage_Decode(const uint8_t* image, size_t size, int32_t* width, int32_t* height, bool scale) {
  int32_t w = -1, h = -1;
  uint8_t* pixels = nullptr;
  const TextureImageKind kind = TextureImage_GetKind(image, size);
  switch (kind) {
    case TextureImageKind::Raw: pixels = CopyRawPixels(image, size, &w, &h); break;
    case TextureImageKind::Png: pixels = Png_Decode(image, size, &w, &h); break;
    case TextureImageKind::Gif: pixels = ReadGIF(image, size, &w, &h, false, true); break;
    case TextureImageKind::Jpeg: pixels = Jpeg_Decode(image, size, &w, &h); break;
    case TextureImageKind::Qoi:
    case TextureImageKind::QoiCompressed: pixels = QoiImage::Decode(image, size, &w, &h); break;
    default: break;
  }
  if (!pixels) w = h = -1;
  if (pixels && scale && kind == TextureImageKind::Png) Image_ApplyTextureScale(pixels, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
  return pixels;
}

// Every decoder's block comes from the memory manager.
void TextureImage_FreePixels(uint8_t* pixels) { ZV_FREE(pixels); }
