// Records of stored images (TextureImage_CreateGpuTexture) and the image reader the
// texture layer lends the device layer.
#include <cstring>

#include "runner/base/console.h"
#include "runner/render/gpu_texture.h"

namespace {

GpuImageReader g_Reader;

uint32_t ReadU32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 | static_cast<uint32_t>(bytes[2]) << 16 |
         static_cast<uint32_t>(bytes[3]) << 24;
}

enum class StoredKind { Unknown, Raw, Decoded, Dds };

StoredKind KindOf(const uint8_t* image, size_t bytes) {
  if (!image || bytes < 4) return StoredKind::Unknown;
  const uint32_t magic = ReadU32(image);
  if (magic == 0x20574152) return StoredKind::Raw;  // "RAW "
  if (magic == 0x20534444) return StoredKind::Dds;  // "DDS "
  if (std::memcmp(image, "GIF8", 4) == 0 || std::memcmp(image, "\x89PNG", 4) == 0 ||
      std::memcmp(image, "fioq", 4) == 0 || std::memcmp(image, "2zoq", 4) == 0 ||
      (image[0] == 0xFF && image[1] == 0xD8 && image[2] == 0xFF))
    return StoredKind::Decoded;
  return StoredKind::Unknown;
}

}  // namespace

void GpuTexture_SetImageReader(const GpuImageReader& reader) { g_Reader = reader; }
const GpuImageReader& GpuTexture_ImageReader() { return g_Reader; }

GpuTexture* TextureImage_CreateGpuTexture(const uint8_t* image, size_t bytes, GpuImageInfo* info, bool applyScale) {
  const StoredKind kind = KindOf(image, bytes);
  if (kind == StoredKind::Unknown) return nullptr;
  GpuImageInfo described;
  GpuTexture* texture = nullptr;
  if (kind == StoredKind::Raw) {
    const int32_t width = bytes >= 16 ? static_cast<int32_t>(ReadU32(image + 4)) : 0;
    const int32_t height = bytes >= 16 ? static_cast<int32_t>(ReadU32(image + 8)) : 0;
    const int32_t format = bytes >= 16 && ReadU32(image + 12) == 1 ? kSurfaceFormatRGBA4Unorm : kSurfaceFormatRGBA8Unorm;
    // The record takes the header's size; a block too short for it is not read (set-up).
    texture = GpuTexture_Create(0, 0, 0, 0, format);
    texture->width = width > 0 ? width : 1;
    texture->height = height > 0 ? height : 1;
    described.bitsPerPixel = format == kSurfaceFormatRGBA4Unorm ? 16 : 32;
  } else {
    texture = GpuTexture_Create(0, 0, 0, 0, kSurfaceFormatRGBA8Unorm);
    texture->width = texture->height = 1;
    if (kind == StoredKind::Decoded && !applyScale) texture->flags |= kGpuTextureFullSize;
    int32_t width = 0, height = 0, levels = 0, format = kSurfaceFormatRGBA8Unorm;
    if (g_Reader.readHeader && g_Reader.readHeader(image, bytes, &width, &height, &levels, &format)) {
      texture->width = width;
      texture->height = height;
      texture->format = kind == StoredKind::Dds ? format : kSurfaceFormatRGBA8Unorm;
      if (kind == StoredKind::Dds && levels > 1) {
        texture->flags |= kGpuTextureStoredMips;
        texture->mipLimit = levels;
      }
    } else {
      DebugConsole_Printf("an error occured");
    }
    described.bitsPerPixel = texture->format == kSurfaceFormatRGBA8Unorm ? 32 : 16;
  }
  texture->storedImage = image;
  texture->storedImageBytes = bytes;
  described.width = texture->width;
  described.height = texture->height;
  described.mipCount = texture->mipLimit;
  described.format = texture->format;
  if (info) *info = described;
  return texture;
}
