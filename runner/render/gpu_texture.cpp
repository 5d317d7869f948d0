// Device texture records, until the graphics device layer makes the textures themselves.
#include "runner/render/gpu_texture.h"

#include "runner/render/render_state_manager.h"

namespace {
int32_t g_ReleaseCount = 0;
GpuTextureLogLine g_LogFlushed = nullptr;
GpuTextureLogLine g_LogUnpacked = nullptr;
}  // namespace

void GpuTexture_SetLog(GpuTextureLogLine flushed, GpuTextureLogLine unpacked) {
  g_LogFlushed = flushed;
  g_LogUnpacked = unpacked;
}

void GpuTexture_Release(GpuTexture* texture) {
  if (!texture) return;
  RenderStates().ForgetTexture(texture);
  texture->state = static_cast<uint8_t>(texture->state & ~GPU_TEXTURE_READY);
  ++g_ReleaseCount;
  if (g_LogFlushed) g_LogFlushed(texture);
}

void GpuTexture_EnsureReady(GpuTexture* texture) {
  if (!texture || GpuTexture_IsReady(texture)) return;
  texture->state |= GPU_TEXTURE_READY;
  if (g_LogUnpacked) g_LogUnpacked(texture);
}

int32_t GpuTexture_ReleaseCount() { return g_ReleaseCount; }
