// Texture readback (see readback.h).
#include "runner/render/readback.h"

#include <algorithm>
#include <cstring>

#include "runner/render/device.h"
#include "runner/render/device_report.h"
#include "runner/render/gl_api.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/render_target.h"
#include "runner/render/vertex_batch.h"

namespace {

constexpr int32_t kBytesPerPixel = 4;

struct Clip {
  int32_t x0, y0, width, height;
};

// The part of (x, y, width, height) inside the texture.
Clip ClipToTexture(const GpuTexture& texture, int32_t x, int32_t y, int32_t width, int32_t height) {
  Clip clip{std::max(x, 0), std::max(y, 0), 0, 0};
  const int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + width, texture.width);
  const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + height, texture.height);
  clip.width = static_cast<int32_t>(std::max<int64_t>(right - clip.x0, 0));
  clip.height = static_cast<int32_t>(std::max<int64_t>(bottom - clip.y0, 0));
  return clip;
}

// A temporary framebuffer to read the texture's level 0 through (*temporary).
GLuint ReadFramebuffer(const GpuTexture& texture, GLuint* temporary) {
  gl.GenFramebuffers(1, temporary);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, *temporary);
  gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.device->texture, 0);
  ZV_CHECK_GL("GR_D3D_Device->CreateTexture2D");
  return *temporary;
}

// The texture's device objects, made and resolved so level 0 holds what was drawn.
bool ReadyForAccess(GpuTexture* texture) {
  if (!texture || !Graphics_Device().context) return false;
  GpuTexture_Prepare(texture, true, kMipModeKeep);
  return texture->device && texture->device->texture;
}

}  // namespace

std::unique_ptr<uint8_t[]> GpuTexture_ReadPixels(GpuTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height) {
  Batch_Flush();
  if (width <= 0 || height <= 0 || !ReadyForAccess(texture)) return nullptr;
  const Clip clip = ClipToTexture(*texture, x, y, width, height);
  if (clip.width <= 0 || clip.height <= 0) return nullptr;
  const size_t rowBytes = static_cast<size_t>(width) * kBytesPerPixel;
  std::unique_ptr<uint8_t[]> pixels(new uint8_t[rowBytes * static_cast<size_t>(height)]());
  GLuint temporary = 0;
  const GLuint framebuffer = ReadFramebuffer(*texture, &temporary);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // Rows land where the requested rectangle has them: the clipped-off top rows and left
  // columns stay zero.
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.PixelStorei(GL_PACK_ROW_LENGTH, width);
  uint8_t* first = pixels.get() + static_cast<size_t>(std::max(-y, 0)) * rowBytes +
                   static_cast<size_t>(std::max(-x, 0)) * kBytesPerPixel;
  gl.ReadPixels(clip.x0, clip.y0, clip.width, clip.height, GL_RGBA, GL_UNSIGNED_BYTE, first);
  gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
  ZV_CHECK_GL("GR_D3D_Context->Map");
  if (temporary) gl.DeleteFramebuffers(1, &temporary);
  // Drawing goes on into the draw framebuffer, which reading did not change.
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return pixels;
}

void GpuTexture_WritePixels(const uint8_t* data, GpuTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height) {
  Batch_Flush();
  if (!data || width <= 0 || height <= 0 || !ReadyForAccess(texture)) return;
  const Clip clip = ClipToTexture(*texture, x, y, width, height);
  if (clip.width <= 0 || clip.height <= 0) return;
  gl.ActiveTexture(GL_TEXTURE0 + kUploadTextureUnit);
  gl.BindTexture(GL_TEXTURE_2D, texture->device->texture);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, width);
  const uint8_t* first = data + static_cast<size_t>(std::max(-y, 0)) * static_cast<size_t>(width) * kBytesPerPixel +
                         static_cast<size_t>(std::max(-x, 0)) * kBytesPerPixel;
  gl.TexSubImage2D(GL_TEXTURE_2D, 0, clip.x0, clip.y0, clip.width, clip.height, GL_RGBA, GL_UNSIGNED_BYTE, first);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  ZV_CHECK_GL("GR_D3D_Context->UpdateSubresource");
  texture->holdsClear = false;
  if (texture == Graphics_FrameTarget()) FrameTarget_Damage();
  // The pixel copy stays what the device holds, so the texture is made again with it.
  if (texture->pixels && texture->format == kSurfaceFormatRGBA8Unorm)
    for (int32_t row = 0; row < clip.height; ++row)
      std::memcpy(texture->pixels.get() + (static_cast<size_t>(clip.y0 + row) * static_cast<size_t>(texture->width) +
                                           static_cast<size_t>(clip.x0)) * kBytesPerPixel,
                  first + static_cast<size_t>(row) * static_cast<size_t>(width) * kBytesPerPixel,
                  static_cast<size_t>(clip.width) * kBytesPerPixel);
}

std::unique_ptr<uint8_t[]> Graphics_ReadScreenRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t* format) {
  Batch_Flush();
  if (format) *format = kSurfaceFormatRGBA8;
  return GpuTexture_ReadPixels(Graphics_FrameTarget(), x, y, width, height);
}
