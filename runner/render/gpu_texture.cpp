// Device texture records: creation, pixel copies, region uploads and the lifecycle of the
// device objects (see gpu_texture.h). Making the device objects is in gpu_texture_setup.
#include "runner/render/gpu_texture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runner/base/console.h"
#include "runner/base/runtime_error.h"
#include "runner/render/device.h"
#include "runner/render/device_report.h"
#include "runner/render/gl_api.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/render_target.h"
#include "runner/render/texture_upload.h"
#include "runner/render/vertex_batch.h"

namespace {

GpuTexture* g_First = nullptr;
int32_t g_Count = 0;
int32_t g_ReleaseCount = 0;
GpuTextureLogLine g_LogFlushed = nullptr;
GpuTextureLogLine g_LogUnpacked = nullptr;
GpuTextureResidency g_Residency = nullptr;

void Link(GpuTexture* texture) {
  texture->linked = true;
  texture->next = g_First;
  if (g_First) g_First->previous = texture;
  g_First = texture;
  ++g_Count;
}

void Unlink(GpuTexture* texture) {
  if (!texture->linked) return;
  if (texture->previous) texture->previous->next = texture->next;
  if (texture->next) texture->next->previous = texture->previous;
  if (g_First == texture) g_First = texture->next;
  texture->linked = false;
  texture->next = texture->previous = nullptr;
  --g_Count;
}

// Names made on an older device died with it: only the current device's are deleted.
bool OwnsLiveNames(const GpuTextureDeviceObjects& objects) {
  return Graphics_Device().context && gl.DeleteTextures && objects.generation == Graphics_Device().generation;
}

// Keeps a render target's level-0 pixels for the device made next.
void PreservePixels(GpuTexture* texture) {
  const GpuTextureDeviceObjects* objects = texture->device.get();
  if (!objects || !objects->renderTarget || !OwnsLiveNames(*objects) || texture->pixels || texture->storedImage) return;
  if (texture->format != kSurfaceFormatRGBA8Unorm) return;
  GpuTexture_Prepare(texture, true, kMipModeKeep);
  texture->preserved = TextureUpload_ReadLevel0(*texture->device);
}

}  // namespace

void GpuTexture_SetLog(GpuTextureLogLine flushed, GpuTextureLogLine unpacked) {
  g_LogFlushed = flushed;
  g_LogUnpacked = unpacked;
}

void GpuTexture_SetResidencyListener(GpuTextureResidency listener) { g_Residency = listener; }

void GpuTexture_NoteResident(GpuTexture* texture) {
  if (texture->flags & kGpuTextureResident) return;
  texture->flags |= kGpuTextureResident;
  if (g_LogUnpacked) g_LogUnpacked(texture);
  if (g_Residency && texture->textureIndex >= 0) g_Residency(texture->textureIndex, true);
}

int32_t Graphics_ComputeMaxTextureSize() {
  const int32_t reported = Graphics_Device().maxTextureSize;
  if (reported <= 0) return 2048;
  return std::min(reported, kMaxTextureDimension);
}

GpuTexture* GpuTexture_Create(int32_t width, int32_t height, int32_t mipLimit, uint32_t creationFlags, int32_t format) {
  auto* texture = new GpuTexture;
  texture->format = format;
  Link(texture);
  if (width <= 0 || height <= 0) return texture;
  const bool target = (creationFlags & (kGpuCreateRenderTarget | kGpuCreateDepth)) != 0;
  if (!target) {
    const int32_t limit = Graphics_ComputeMaxTextureSize();
    width = std::min(width, limit);
    height = std::min(height, limit);
    texture->mipLimit = mipLimit;
  }
  texture->width = width;
  texture->height = height;
  if (creationFlags & kGpuCreateRenderTarget) {
    if (creationFlags & kGpuCreateDepth) texture->flags |= kGpuTextureOwnDepth;
  } else if (creationFlags & kGpuCreateDepth) {
    texture->flags |= kGpuTextureDepth;
  } else {
    texture->pixelBytes = SurfaceFormat_ImageBytes(format, width, height);
    texture->pixels.reset(new uint8_t[texture->pixelBytes]);
  }
  if (creationFlags & kGpuCreateWantMips) texture->flags |= kGpuTextureWantsMips;
  if (creationFlags & kGpuCreateProtected) texture->flags |= kGpuTextureProtected;
  return texture;
}

GpuTexture* GpuTexture_CreateFromPixels(const uint8_t* pixels, size_t bytes, int32_t width, int32_t height,
                                        GpuImageInfo* info, int32_t format, uint32_t creationFlags) {
  const int32_t limit = Graphics_ComputeMaxTextureSize();
  if (info) {
    *info = GpuImageInfo{};
    info->width = std::min(width, limit);
    info->height = std::min(height, limit);
    info->bitsPerPixel = 8 * SurfaceFormat_BytesPerPixel(format);
    info->format = format;
  }
  GpuTexture* texture = GpuTexture_Create(width, height, 0, creationFlags & ~kGpuCreateVerbatim, format);
  if (creationFlags & kGpuCreateVerbatim) {
    if (texture->pixels) std::memcpy(texture->pixels.get(), pixels, std::min(bytes, texture->pixelBytes));
    return texture;
  }
  if (!Graphics_CopySurface(texture, width, height, pixels, bytes, format)) {
    GpuTexture_Free(texture);
    return nullptr;
  }
  return texture;
}

bool Graphics_CopySurface(GpuTexture* texture, int32_t width, int32_t height, const uint8_t* pixels, size_t bytes,
                          int32_t format) {
  if (!texture || texture->width == 0 || texture->height == 0 || width <= 0 || height <= 0) return true;
  if (format != texture->format) {
    DebugConsole_Printf("Graphics::CopySurface - source buffer does not match format of destination texture\n");
    return false;
  }
  const size_t pixelSize = static_cast<size_t>(SurfaceFormat_BytesPerPixel(format));
  const int32_t rows = std::min(texture->height, height);
  const int32_t columns = std::min(texture->width, width);
  const size_t sourcePitch = static_cast<size_t>(width) * pixelSize;
  const size_t targetPitch = static_cast<size_t>(texture->width) * pixelSize;
  if (!pixels || pixelSize == 0 || bytes < pixelSize * static_cast<size_t>(rows) * static_cast<size_t>(width)) {
    DebugConsole_Printf("Graphics::CopySurface - source buffer does not have enough data for specified width/height\n");
    return false;
  }
  if (!texture->pixels) return false;
  uint8_t* target = texture->pixels.get();
  const size_t rowBytes = static_cast<size_t>(columns) * pixelSize;
  for (int32_t row = 0; row < rows; ++row)
    std::memcpy(target + static_cast<size_t>(row) * targetPitch, pixels + static_cast<size_t>(row) * sourcePitch,
                rowBytes);
  // The edge repeated beside a smaller image, so filtering at its edge reads the edge.
  if (width < texture->width)
    for (int32_t row = 0; row < rows; ++row)
      std::memcpy(target + static_cast<size_t>(row) * targetPitch + static_cast<size_t>(width) * pixelSize,
                  pixels + static_cast<size_t>(row) * sourcePitch + static_cast<size_t>(width - 1) * pixelSize,
                  pixelSize);
  if (height < texture->height)
    std::memcpy(target + static_cast<size_t>(height) * targetPitch, pixels + static_cast<size_t>(height - 1) * sourcePitch,
                rowBytes);
  if (width < texture->width && height < texture->height)
    std::memcpy(target + static_cast<size_t>(height) * targetPitch + static_cast<size_t>(width) * pixelSize,
                pixels + static_cast<size_t>(height - 1) * sourcePitch + static_cast<size_t>(width - 1) * pixelSize,
                pixelSize);
  if (texture->device && texture->device->texture && OwnsLiveNames(*texture->device)) {
    Batch_FlushIfTexture(texture);
    TextureUpload_Level(*texture->device, texture->format, 0, 0, 0, texture->width, texture->height, target,
                        texture->width);
    if (texture->flags & kGpuTextureHasMips) TextureUpload_GenerateLevels(*texture->device, target, texture->width,
                                                                          texture->height);
  }
  return true;
}

bool GpuTexture_UploadRect(GpuTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!texture || !texture->pixels) return false;
  if (!texture->device || !texture->device->texture || !OwnsLiveNames(*texture->device)) return true;
  if (SurfaceFormat_IsBlockCompressed(texture->format)) return true;
  const int64_t x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{x} + width, texture->width);
  const int64_t y1 = std::min<int64_t>(int64_t{y} + height, texture->height);
  if (x0 >= texture->width || y0 >= texture->height || x1 <= x0 || y1 <= y0) return true;
  Batch_FlushIfTexture(texture);
  const size_t pixelSize = static_cast<size_t>(SurfaceFormat_BytesPerPixel(texture->format));
  const size_t first = (static_cast<size_t>(y0) * static_cast<size_t>(texture->width) + static_cast<size_t>(x0)) * pixelSize;
  // The copy's rows are read in place: the row length tells the device the copy's pitch.
  TextureUpload_Level(*texture->device, texture->format, 0, static_cast<int32_t>(x0), static_cast<int32_t>(y0),
                      static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0), texture->pixels.get() + first,
                      texture->width);
  if (texture->flags & kGpuTextureHasMips)
    TextureUpload_GenerateLevels(*texture->device, texture->pixels.get(), texture->width, texture->height);
  return true;
}

void GpuTexture_Prepare(GpuTexture* texture, bool resolve, int32_t mipMode, const uint8_t* pixels, int32_t width,
                        int32_t height) {
  if (!texture) return;
  const uint32_t f = texture->flags;
  const GpuTextureDeviceObjects* objects = texture->device.get();
  bool remake = !objects || objects->generation != Graphics_Device().generation;
  if (mipMode == kMipModeOn && (f & kGpuTextureCanMip) && !(f & kGpuTextureHasMips)) remake = true;
  if (mipMode == kMipModeOff && (f & kGpuTextureHasMips)) remake = true;
  if (mipMode == kMipModeWanted &&
      (((f & kGpuTextureWantsMips) && !(f & kGpuTextureHasMips)) ||
       ((f & kGpuTextureHasMips) && !(f & (kGpuTextureWantsMips | kGpuTextureStoredMips)))))
    remake = true;
  if (remake) {
    if (objects) GpuTexture_FreeDeviceObjects(texture);
    SetupD3DTexture(texture, mipMode, pixels, width, height);
  }
  GpuTextureDeviceObjects* current = texture->device.get();
  // No flush here: preparing runs inside the batch's own submission; drawing into a target
  // was flushed when the target was unbound.
  if (resolve && current && (current->flags & kDeviceObjectsMultisampled) && (current->flags & kDeviceObjectsUnresolved)) {
    TextureUpload_Resolve(*current);
    current->flags &= ~kDeviceObjectsUnresolved;
  }
}

void GpuTexture_EnsureReady(GpuTexture* texture) {
  GpuTexture_Prepare(texture, true, RenderStates().GetSamplerState(0, SS_MIPENABLE));
}

void GpuTexture_EnsureReadyWithData(GpuTexture* texture, const uint8_t* pixels, int32_t width, int32_t height) {
  GpuTexture_Prepare(texture, true, RenderStates().GetSamplerState(0, SS_MIPENABLE), pixels, width, height);
}

void GpuTexture_FreeDeviceObjects(GpuTexture* texture) {
  if (!texture || !texture->device) return;
  if (texture->flags & kGpuTextureResident) {
    texture->flags &= ~kGpuTextureResident;
    if (g_LogFlushed) g_LogFlushed(texture);
    if (g_Residency && texture->textureIndex >= 0) g_Residency(texture->textureIndex, false);
  }
  // Stages and targets name records, not device objects: they bind the new ones next time.
  Graphics_ForgetStageTexture(texture);
  RenderTargets_NoteDeviceObjectsGone(texture);
  GpuTextureDeviceObjects& objects = *texture->device;
  if (OwnsLiveNames(objects)) {
    if (objects.multisampled) gl.DeleteRenderbuffers(1, &objects.multisampled);
    if (objects.depthStencil) gl.DeleteRenderbuffers(1, &objects.depthStencil);
    if (objects.texture) gl.DeleteTextures(1, &objects.texture);
  }
  texture->device.reset();
  texture->flags &= ~kGpuTextureHasMips;
}

void GpuTexture_Release(GpuTexture* texture) {
  if (!texture) return;
  Batch_ForgetTexture(texture);
  RenderTargets_Remove(texture);
  if (texture->device) ++g_ReleaseCount;
  GpuTexture_FreeDeviceObjects(texture);
}

bool GpuTexture_Free(GpuTexture* texture) {
  if (!texture) return true;
  RenderStates().ForgetTexture(texture);
  Batch_ForgetTexture(texture);
  if (texture != Graphics_FrameTarget() && RenderTargets_IsColourTarget(texture)) {
    ShowRuntimeError("Cannot free this surface - call surface_reset_target before calling surface_free\n");
    return false;
  }
  RenderTargets_Remove(texture);
  for (int32_t stage = 0; stage < 8; ++stage)
    if (Graphics_GetBoundStageTexture(stage) == texture) {
      RenderStates().RecordStageTexture(stage, nullptr);
      Graphics_BindStageTexture(stage, nullptr, false);
    }
  GpuTexture_FreeDeviceObjects(texture);
  // A record this code did not make (one a table holds by value) only loses its device
  // objects: it is not ours to delete.
  if (!texture->linked) return true;
  if (texture->ownsStoredImage) delete[] texture->storedImage;
  Unlink(texture);
  delete texture;
  return true;
}

void GpuTexture_ReleaseAllDeviceObjects(bool keepTargetPixels) {
  if (keepTargetPixels)
    for (GpuTexture* texture = g_First; texture; texture = texture->next) PreservePixels(texture);
  for (GpuTexture* texture = g_First; texture; texture = texture->next) GpuTexture_FreeDeviceObjects(texture);
}

int32_t GpuTexture_Count() { return g_Count; }
int32_t GpuTexture_ReleaseCount() { return g_ReleaseCount; }
