// Device-texture uploads, mip generation, resolves and readback (see texture_upload.h).
#include "runner/render/texture_upload.h"

#include <algorithm>
#include <vector>

#include "runner/render/device_report.h"
#include "runner/render/gl_api.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/render_target.h"
#include "runner/render/surface_format.h"

namespace {

// Uploads bind on a unit of their own, beyond the sampler stages, so no stage's binding
// changes under it.
void BindForUpload(uint32_t texture) {
  gl.ActiveTexture(GL_TEXTURE0 + kUploadTextureUnit);
  gl.BindTexture(GL_TEXTURE_2D, texture);
}

// Keeps the draw and read framebuffers and the scissor test across a blit or a read.
struct FramebufferScope {
  GLint draw = 0, read = 0, scissor = 0;
  FramebufferScope() {
    gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    gl.GetIntegerv(GL_SCISSOR_TEST, &scissor);
    if (scissor) gl.Disable(GL_SCISSOR_TEST);
  }
  ~FramebufferScope() {
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    if (scissor) gl.Enable(GL_SCISSOR_TEST);
  }
};

}  // namespace

void TextureUpload_Level(const GpuTextureDeviceObjects& objects, int32_t format, int32_t level, int32_t x, int32_t y,
                         int32_t width, int32_t height, const uint8_t* pixels, int32_t rowPixels) {
  if (!objects.texture || !pixels || width <= 0 || height <= 0) return;
  const DeviceFormat device = SurfaceFormat_ToDevice(format);
  BindForUpload(objects.texture);
  if (device.blockCompressed) {
    gl.CompressedTexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, device.internalFormat,
                               static_cast<GLsizei>(SurfaceFormat_ImageBytes(format, width, height)), pixels);
  } else {
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    gl.TexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, device.uploadFormat, device.uploadType, pixels);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }
  ZV_CHECK_GL("GR_D3D_Context->UpdateSubresource");
}

void TextureUpload_HalveLevel(const uint8_t* source, int32_t width, int32_t height, uint8_t* out) {
  const int32_t newWidth = std::max(width / 2, 1), newHeight = std::max(height / 2, 1);
  if (width == 1 || height == 1) {
    // A row or a column: pairs along its length.
    const int32_t count = newWidth * newHeight;
    for (int32_t i = 0; i < count; ++i)
      for (int32_t channel = 0; channel < 4; ++channel)
        out[i * 4 + channel] = static_cast<uint8_t>((source[(2 * i) * 4 + channel] + source[(2 * i + 1) * 4 + channel]) >> 1);
    return;
  }
  const size_t pitch = static_cast<size_t>(width) * 4;
  for (int32_t row = 0; row < newHeight; ++row) {
    const uint8_t* upper = source + static_cast<size_t>(2 * row) * pitch;
    const uint8_t* lower = upper + pitch;
    uint8_t* target = out + static_cast<size_t>(row) * static_cast<size_t>(newWidth) * 4;
    for (int32_t column = 0; column < newWidth; ++column)
      for (int32_t channel = 0; channel < 4; ++channel) {
        const size_t left = static_cast<size_t>(2 * column) * 4 + static_cast<size_t>(channel);
        target[column * 4 + channel] =
            static_cast<uint8_t>((upper[left] + upper[left + 4] + lower[left] + lower[left + 4]) >> 2);
      }
  }
}

void TextureUpload_GenerateLevels(const GpuTextureDeviceObjects& objects, const uint8_t* level0, int32_t width,
                                  int32_t height) {
  if (objects.levels <= 1 || !level0) return;
  // Two reused work buffers, each big enough for level 1.
  const size_t bytes = static_cast<size_t>(std::max(width / 2, 1)) * static_cast<size_t>(std::max(height / 2, 1)) * 4;
  std::vector<uint8_t> buffers[2] = {std::vector<uint8_t>(bytes), std::vector<uint8_t>(bytes)};
  const uint8_t* current = level0;
  int32_t w = width, h = height;
  for (int32_t level = 1; level < objects.levels && (w > 1 || h > 1); ++level) {
    uint8_t* out = buffers[level & 1].data();
    TextureUpload_HalveLevel(current, w, h, out);
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
    TextureUpload_Level(objects, kSurfaceFormatRGBA8Unorm, level, 0, 0, w, h, out, w);
    current = out;
  }
}

void TextureUpload_Resolve(const GpuTextureDeviceObjects& objects) {
  if (!objects.multisampled || !objects.texture) return;
  FramebufferScope scope;
  GLuint framebuffers[2] = {};
  gl.GenFramebuffers(2, framebuffers);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[0]);
  gl.FramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, objects.multisampled);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
  gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, objects.texture, 0);
  gl.BlitFramebuffer(0, 0, objects.width, objects.height, 0, 0, objects.width, objects.height, GL_COLOR_BUFFER_BIT,
                     GL_NEAREST);
  ZV_CHECK_GL("GR_D3D_Context->ResolveSubresource");
  gl.DeleteFramebuffers(2, framebuffers);
}

std::unique_ptr<uint8_t[]> TextureUpload_ReadLevel0(const GpuTextureDeviceObjects& objects) {
  if (!objects.texture || objects.width <= 0 || objects.height <= 0) return nullptr;
  FramebufferScope scope;
  GLuint framebuffer = 0;
  gl.GenFramebuffers(1, &framebuffer);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, objects.texture, 0);
  std::unique_ptr<uint8_t[]> pixels(new uint8_t[static_cast<size_t>(objects.width) * static_cast<size_t>(objects.height) * 4]);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, objects.width, objects.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
  ZV_CHECK_GL("GR_D3D_Context->CopyResource");
  gl.DeleteFramebuffers(1, &framebuffer);
  return pixels;
}
