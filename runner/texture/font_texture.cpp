// Device textures of glyph caches (see font_texture.h).
#include "runner/texture/font_texture.h"

#include <vector>

#include "runner/render/device.h"
#include "runner/render/device_report.h"
#include "runner/render/gl_api.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/readback.h"
#include "runner/render/render_target.h"
#include "runner/texture/texture_table.h"

namespace {

bool HaveDevice() { return Graphics_Device().context != nullptr && Graphics_DeviceReady(); }

// Makes the device objects of `texture` on the current device, every texel `fill`.
void MakeDeviceTexture(GpuTexture& texture, uint32_t fill) {
  if (!HaveDevice() || texture.width <= 0 || texture.height <= 0) return;
  const std::vector<uint32_t> texels(static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height), fill);
  gl.GenTextures(1, &texture.glTexture);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, texture.glTexture);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  // One level: glyphs are drawn at their own size and the samplers' mip filters read it.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  ZV_CHECK_GL("GR_D3D_Device->CreateTexture2D");
  // Stage 0 holds this texture now; the next bind must not be skipped.
  Graphics_InvalidateStageBindings();
  texture.deviceGeneration = Graphics_Device().generation;
  texture.state |= GPU_TEXTURE_READY;
}

GpuTexture* DeviceOf(int32_t index) {
  TextureRecord* record = Texture_GetIfValid(index);
  return record ? record->device : nullptr;
}

}  // namespace

int32_t FontTexture_Create(int32_t width, int32_t height, uint32_t fill) {
  if (width <= 0 || height <= 0) return -1;
  const int32_t index = Texture_Add(width, height, false, -1);
  GpuTexture* texture = DeviceOf(index);
  if (!texture) return -1;
  MakeDeviceTexture(*texture, fill);
  // Without a device the slot still stands for the cache: it is usable, only not drawn.
  texture->state |= GPU_TEXTURE_READY;
  return index;
}

void FontTexture_Upload(int32_t index, const uint32_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height) {
  GpuTexture* texture = DeviceOf(index);
  if (!texture || !texture->glTexture || !HaveDevice()) return;
  GpuTexture_WritePixels(reinterpret_cast<const uint8_t*>(pixels), texture, x, y, width, height);
}

void FontTexture_Release(int32_t index) {
  GpuTexture* texture = DeviceOf(index);
  if (!texture) return;
  GpuTexture_Release(texture);
  // A texture of a lost device was deleted with its context.
  if (texture->glTexture && HaveDevice() && texture->deviceGeneration == Graphics_Device().generation)
    gl.DeleteTextures(1, &texture->glTexture);
  texture->glTexture = 0;
  texture->state = static_cast<uint8_t>(texture->state & ~GPU_TEXTURE_READY);
}

bool FontTexture_RemadeAfterLoss(int32_t index, uint32_t fill) {
  GpuTexture* texture = DeviceOf(index);
  if (!texture || !HaveDevice()) return false;
  if (texture->glTexture && texture->deviceGeneration == Graphics_Device().generation) return false;
  texture->glTexture = 0;
  MakeDeviceTexture(*texture, fill);
  return true;
}
