// The stored-image reader of the device layer (see texture_image_device.h).
#include "runner/texture/texture_image_device.h"

#include "runner/render/gpu_texture.h"
#include "runner/texture/dds_image.h"
#include "runner/texture/image_limits.h"
#include "runner/texture/texture_image.h"

namespace {

bool ReadHeader(const uint8_t* image, size_t bytes, int32_t* width, int32_t* height, int32_t* levels, int32_t* format) {
  *levels = 0;
  *format = kSurfaceFormatRGBA8Unorm;
  if (TextureImage_GetKind(image, bytes) == TextureImageKind::Dds)
    return Dds_ParseHeader(image, bytes, width, height, levels, format, nullptr, nullptr);
  return TextureImage_ReadSize(image, bytes, width, height);
}

uint8_t* Decode(const uint8_t* image, size_t bytes, bool applyScale, int32_t* width, int32_t* height,
                size_t* pixelBytes) {
  *pixelBytes = 0;
  if (TextureImage_GetKind(image, bytes) == TextureImageKind::Dds) return Dds_CopyPixelData(image, bytes, pixelBytes);
  uint8_t* pixels = TextureImage_Decode(image, bytes, width, height, applyScale);
  if (pixels) *pixelBytes = Image_ByteSize(*width, *height);
  return pixels;
}

// Both decoders' blocks come from the runner's allocator.
void FreePixels(uint8_t* pixels) { TextureImage_FreePixels(pixels); }

}  // namespace

void TextureImage_RegisterDeviceReader() {
  GpuImageReader reader;
  reader.readHeader = ReadHeader;
  reader.decode = Decode;
  reader.freePixels = FreePixels;
  GpuTexture_SetImageReader(reader);
}
