// Device textures of the texture table (see texture_device.h).
#include "runner/texture/texture_device.h"

#include <cstring>
#include <memory>
#include <unordered_set>

#include "runner/render/device.h"
#include "runner/render/device_report.h"
#include "runner/render/gl_api.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/render_target.h"
#include "runner/texture/texture_image.h"

namespace {

// The device record and what it is made from. `gpu` comes first: the table hands out
// its address and gets the record back from it.
struct DeviceRecord {
  GpuTexture gpu;
  const uint8_t* image = nullptr;  // stored image, decoded on first upload
  size_t imageSize = 0;
  bool ownsImage = false;
  bool scalePng = false;
  bool decodeFailed = false;
  bool renderTarget = false;
  std::unique_ptr<uint8_t[]> pixels;  // decoded or given pixels, width x height x 4
};
static_assert(offsetof(DeviceRecord, gpu) == 0);

std::unordered_set<DeviceRecord*>& Live() {
  static auto* live = new std::unordered_set<DeviceRecord*>;
  return *live;
}
int64_t g_Uploads = 0;

DeviceRecord* RecordOf(GpuTexture* texture) {
  auto* record = reinterpret_cast<DeviceRecord*>(texture);
  return texture && Live().count(record) ? record : nullptr;
}

void DropDeviceObjects(DeviceRecord& record) {
  GpuTexture& gpu = record.gpu;
  // Names of an earlier device died with it; only this device's are deleted.
  if (gpu.deviceGeneration == Graphics_Device().generation && Graphics_Device().context && gl.DeleteTextures) {
    if (gpu.glFramebuffer) gl.DeleteFramebuffers(1, &gpu.glFramebuffer);
    if (gpu.glDepthStencil) gl.DeleteRenderbuffers(1, &gpu.glDepthStencil);
    if (gpu.glTexture) gl.DeleteTextures(1, &gpu.glTexture);
  }
  if (gpu.glTexture) GpuTexture_Release(&gpu);
  gpu.glTexture = gpu.glFramebuffer = gpu.glDepthStencil = 0;
}

bool Decode(DeviceRecord& record) {
  if (record.pixels || record.renderTarget || !record.image) return record.pixels || record.renderTarget;
  if (record.decodeFailed) return false;
  int32_t width = -1, height = -1;
  uint8_t* decoded = TextureImage_Decode(record.image, record.imageSize, &width, &height, record.scalePng);
  if (!decoded) {
    record.decodeFailed = true;
    return false;
  }
  record.pixels.reset(new uint8_t[static_cast<size_t>(width) * static_cast<size_t>(height) * 4]);
  std::memcpy(record.pixels.get(), decoded, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  TextureImage_FreePixels(decoded);
  record.gpu.width = width;
  record.gpu.height = height;
  return true;
}

bool Upload(DeviceRecord& record) {
  GpuTexture& gpu = record.gpu;
  if (!Graphics_Device().context || !gl.GenTextures) return false;
  gl.GenTextures(1, &gpu.glTexture);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, gpu.glTexture);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gpu.width, gpu.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, record.pixels.get());
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  if (record.renderTarget) {
    gl.GenFramebuffers(1, &gpu.glFramebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, gpu.glFramebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.glTexture, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  ZV_CHECK_GL("GR_D3D_Device->CreateTexture2D");
  // This bound a texture (and maybe a framebuffer) behind the render layer's back.
  Graphics_InvalidateStageBindings();
  gpu.deviceGeneration = Graphics_Device().generation;
  GpuTexture_EnsureReady(&gpu);
  ++g_Uploads;
  return true;
}

DeviceRecord* NewRecord(int32_t width, int32_t height) {
  auto* record = new DeviceRecord;
  record->gpu.width = width;
  record->gpu.height = height;
  Live().insert(record);
  return record;
}

}  // namespace

GpuTexture* TextureDevice_CreateFromImage(const uint8_t* image, size_t size, bool ownsImage, bool scalePng) {
  int32_t width = 0, height = 0;
  if (!image || !TextureImage_ReadSize(image, size, &width, &height) || width <= 0 || height <= 0) return nullptr;
  DeviceRecord* record = NewRecord(width, height);
  record->image = image;
  record->imageSize = size;
  record->ownsImage = ownsImage;
  record->scalePng = scalePng;
  return &record->gpu;
}

GpuTexture* TextureDevice_CreateFromPixels(int32_t width, int32_t height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return nullptr;
  DeviceRecord* record = NewRecord(width, height);
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  record->pixels.reset(new uint8_t[bytes]);
  std::memcpy(record->pixels.get(), rgba, bytes);
  return &record->gpu;
}

GpuTexture* TextureDevice_CreateEmpty(int32_t width, int32_t height, bool renderTarget) {
  if (width <= 0 || height <= 0) return nullptr;
  DeviceRecord* record = NewRecord(width, height);
  record->pixels.reset(new uint8_t[static_cast<size_t>(width) * static_cast<size_t>(height) * 4]());
  record->renderTarget = renderTarget;
  return &record->gpu;
}

void TextureDevice_Free(GpuTexture* texture) {
  DeviceRecord* record = RecordOf(texture);
  if (!record) return;
  DropDeviceObjects(*record);
  if (record->ownsImage) delete[] record->image;
  Live().erase(record);
  delete record;
}

bool TextureDevice_MakeResident(GpuTexture* texture) {
  DeviceRecord* record = RecordOf(texture);
  if (!record) return false;
  GpuTexture& gpu = record->gpu;
  if (gpu.glTexture && gpu.deviceGeneration == Graphics_Device().generation) {
    // Released by the texture builtins only: the object is still there.
    GpuTexture_EnsureReady(&gpu);
    return true;
  }
  gpu.glTexture = gpu.glFramebuffer = gpu.glDepthStencil = 0;
  if (!Decode(*record)) return false;
  if (!Graphics_Device().context) {
    // No device (a run without a window): the pixels are ready; they go up once one exists.
    GpuTexture_EnsureReady(&gpu);
    return true;
  }
  return Upload(*record);
}

bool TextureDevice_SetPixels(GpuTexture* texture, uint8_t* rgba, int32_t width, int32_t height) {
  DeviceRecord* record = RecordOf(texture);
  if (!record || !rgba || width <= 0 || height <= 0) return false;
  DropDeviceObjects(*record);
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  record->pixels.reset(new uint8_t[bytes]);
  std::memcpy(record->pixels.get(), rgba, bytes);
  record->gpu.width = width;
  record->gpu.height = height;
  record->decodeFailed = false;
  if (!Graphics_Device().context) {
    GpuTexture_EnsureReady(&record->gpu);
    return true;
  }
  return Upload(*record);
}

bool TextureDevice_CopyPixels(GpuTexture* texture, const uint8_t* rgba, int32_t width, int32_t height) {
  DeviceRecord* record = RecordOf(texture);
  if (!record || !rgba || width != record->gpu.width || height != record->gpu.height) return false;
  if (!record->pixels) record->pixels.reset(new uint8_t[static_cast<size_t>(width) * static_cast<size_t>(height) * 4]);
  std::memcpy(record->pixels.get(), rgba, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  record->image = nullptr;
  DropDeviceObjects(*record);
  if (!Graphics_Device().context) {
    GpuTexture_EnsureReady(&record->gpu);
    return true;
  }
  return Upload(*record);
}

void TextureDevice_ReleaseAll() {
  for (DeviceRecord* record : Live()) DropDeviceObjects(*record);
}

int32_t TextureDevice_LiveCount() { return static_cast<int32_t>(Live().size()); }
int64_t TextureDevice_UploadCount() { return g_Uploads; }
