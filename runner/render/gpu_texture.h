// Device textures, as the texture and sprite builtins see them.
//
// The graphics device layer owns the real device objects; until it exists a device
// texture is this record: the readiness bit the builtins test, and the index and size
// the texture log lines print. Releasing one drops it from the device (the record
// stays with its texture and is made ready again on demand).
#pragma once

#include <cstdint>

// Bit 7 of the state byte: resident and usable.
constexpr uint8_t GPU_TEXTURE_READY = 0x80;

struct GpuTexture {
  uint8_t state = 0;
  int32_t textureIndex = -1;
  int32_t width = 0;
  int32_t height = 0;
  bool rgba8 = true;  // 8-bit RGBA format
  // The device objects, made by the graphics device layer (0: none). A render target has
  // a framebuffer that draws into the texture and a depth and stencil buffer.
  uint32_t glTexture = 0;
  uint32_t glFramebuffer = 0;
  uint32_t glDepthStencil = 0;
  int32_t deviceGeneration = 0;  // the device the objects belong to
};

inline bool GpuTexture_IsReady(const GpuTexture* texture) {
  return texture && (texture->state & GPU_TEXTURE_READY) != 0;
}
// Drops every stage and target reference to the device texture and takes it off the device.
void GpuTexture_Release(GpuTexture* texture);
// Makes the device texture resident again when it is not.
void GpuTexture_EnsureReady(GpuTexture* texture);
// The log lines of flushed and unpacked device textures: installed while the texture
// debug level is not 0, null otherwise.
using GpuTextureLogLine = void (*)(const GpuTexture* texture);
void GpuTexture_SetLog(GpuTextureLogLine flushed, GpuTextureLogLine unpacked);
// How many releases the device layer has performed (tests, debug counters).
int32_t GpuTexture_ReleaseCount();

#include "runner/render/vertex_batch.h"
