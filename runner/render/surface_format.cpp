// Runner texture formats and device formats (see surface_format.h).
#include "runner/render/surface_format.h"

#include <cstring>

#include "runner/render/gl_api.h"

namespace {

// Compressed formats GL 3.3 core names only through extensions.
constexpr uint32_t kGlCompressedBC1 = 0x83F1;  // COMPRESSED_RGBA_S3TC_DXT1_EXT
constexpr uint32_t kGlCompressedBC2 = 0x83F2;  // COMPRESSED_RGBA_S3TC_DXT3_EXT
constexpr uint32_t kGlCompressedBC3 = 0x83F3;  // COMPRESSED_RGBA_S3TC_DXT5_EXT
constexpr uint32_t kGlCompressedBC7 = 0x8E8C;  // COMPRESSED_RGBA_BPTC_UNORM

bool g_HasS3tc = false;
bool g_HasBptc = false;

bool HasExtension(const char* name) {
  GLint count = 0;
  gl.GetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const GLubyte* text = gl.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
    if (text && std::strcmp(reinterpret_cast<const char*>(text), name) == 0) return true;
  }
  return false;
}

}  // namespace

DeviceFormat SurfaceFormat_ToDevice(int32_t format) {
  switch (format) {
    case kSurfaceFormatBC1:
    case kSurfaceFormatBC1Alt: return {kGlCompressedBC1, 0, 0, 1, true, 8};
    case kSurfaceFormatBC2:
    case kSurfaceFormatBC2Alt: return {kGlCompressedBC2, 0, 0, 1, true, 16};
    case kSurfaceFormatBC3: return {kGlCompressedBC3, 0, 0, 1, true, 16};
    case kSurfaceFormatRGBA8Unorm: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, false, 0};
    case kSurfaceFormatDepth: return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, false, 0};
    case kSurfaceFormatR16Float: return {GL_R16F, GL_RED, GL_HALF_FLOAT, 2, false, 0};
    case kSurfaceFormatR32Float: return {GL_R32F, GL_RED, GL_FLOAT, 4, false, 0};
    // Blue in the lowest four bits, alpha in the highest, as the runner stores it.
    case kSurfaceFormatRGBA4Unorm: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, false, 0};
    case kSurfaceFormatR8Unorm: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, false, 0};
    case kSurfaceFormatRG8Unorm: return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2, false, 0};
    case kSurfaceFormatRGBA16Float: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, false, 0};
    case kSurfaceFormatRGBA32Float: return {GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, false, 0};
    case kSurfaceFormatBC7: return {kGlCompressedBC7, 0, 0, 1, true, 16};
    default: return {};
  }
}

uint32_t SurfaceFormat_ToDxgi(int32_t format) { return SurfaceFormat_ToDevice(format).internalFormat; }

int32_t SurfaceFormat_BytesPerPixel(int32_t format) {
  const DeviceFormat device = SurfaceFormat_ToDevice(format);
  if (device.blockCompressed) return 0;
  return device.internalFormat ? device.bytesPerPixel : 1;
}

bool SurfaceFormat_IsBlockCompressed(int32_t format) { return SurfaceFormat_ToDevice(format).blockCompressed; }

size_t SurfaceFormat_RowPitch(int32_t format, int32_t width) {
  if (width <= 0) return 0;
  const DeviceFormat device = SurfaceFormat_ToDevice(format);
  if (device.blockCompressed) return static_cast<size_t>((width + 3) / 4) * static_cast<size_t>(device.blockBytes);
  return static_cast<size_t>(width) * static_cast<size_t>(SurfaceFormat_BytesPerPixel(format));
}

size_t SurfaceFormat_ImageBytes(int32_t format, int32_t width, int32_t height) {
  if (height <= 0) return 0;
  // A block row covers four pixel rows; a partial row of blocks is still a whole one.
  const int32_t rows = SurfaceFormat_IsBlockCompressed(format) ? (height + 3) / 4 : height;
  return SurfaceFormat_RowPitch(format, width) * static_cast<size_t>(rows);
}

bool SurfaceFormat_DeviceSupports(int32_t format) {
  const DeviceFormat device = SurfaceFormat_ToDevice(format);
  if (!device.internalFormat) return false;
  if (device.internalFormat == kGlCompressedBC7) return g_HasBptc;
  if (device.blockCompressed) return g_HasS3tc;
  return true;
}

void SurfaceFormat_ProbeDevice() {
  g_HasS3tc = HasExtension("GL_EXT_texture_compression_s3tc");
  g_HasBptc = HasExtension("GL_ARB_texture_compression_bptc");
}
