// The surface table: surfaces as render-target textures on the device (see
// surface_table.h).
#include "runner/draw/surface_table.h"

#include <algorithm>
#include <vector>

#include "runner/base/runtime_error.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/readback.h"
#include "runner/render/vertex_batch.h"
#include "runner/texture/bitmap.h"
#include "runner/texture/texture_draw.h"
#include "runner/texture/texture_table.h"

namespace {

// Ids are indices; a freed id keeps its entry (texture -1) so later ids do not move.
std::vector<SurfaceRecord>& SurfaceRecords() {
  static auto* table = new std::vector<SurfaceRecord>;
  return *table;
}

SurfaceRecord* FindRecord(int32_t id) {
  if (id < 0 || id >= SurfaceTableCount()) return nullptr;
  SurfaceRecord& record = SurfaceRecords()[static_cast<size_t>(id)];
  return record.texture >= 0 ? &record : nullptr;
}

GpuTexture* RecordDeviceTexture(const SurfaceRecord& record) {
  const TextureSlot* slot = Texture_GetIfValid(record.texture);
  return slot ? slot->device : nullptr;
}

bool SurfaceSizeAllowed(int32_t width, int32_t height) {
  return width > 0 && height > 0 && width <= kMaxTextureDimension && height <= kMaxTextureDimension;
}

// A cleared render target with its own depth and stencil buffer; -1 when none is made.
int32_t MakeSurfaceTexture(int32_t width, int32_t height, int32_t format) {
  const int32_t texture = Texture_CreateRenderTarget(width, height, true, true, format);
  // The texture builtins neither flush nor prefetch a surface's texture.
  if (TextureSlot* slot = Texture_GetIfValid(texture)) slot->externallyOwned = 1;
  return texture;
}

void DropSurfaceTexture(SurfaceRecord& record) {
  Batch_Flush();
  Texture_Unload(record.texture);
  record = SurfaceRecord{};
}

}  // namespace

int32_t Surface_Create(int32_t width, int32_t height, int32_t id, int32_t format) {
  if (!SurfaceSizeAllowed(width, height) || id < -1) return -1;
  if (id == -1) {
    id = SurfaceTableCount();
    for (int32_t i = 0; i < SurfaceTableCount(); ++i)
      if (!FindRecord(i)) {
        id = i;
        break;
      }
  } else if (FindRecord(id) && !Surface_Free(id, false)) {
    return -1;
  }
  const int32_t texture = MakeSurfaceTexture(width, height, format);
  if (texture < 0) return -1;
  if (id >= SurfaceTableCount()) SurfaceRecords().resize(static_cast<size_t>(id) + 1);
  SurfaceRecords()[static_cast<size_t>(id)] = SurfaceRecord{texture, width, height, format};
  return id;
}

bool Surface_Exists(int32_t id) { return FindRecord(id) != nullptr; }

bool Surface_Free(int32_t id, bool force) {
  SurfaceRecord* record = FindRecord(id);
  if (!record) return false;
  // A bound target cannot lose its texture, forced or not: the stack would name a texture
  // that is gone.
  static_cast<void>(force);
  if (Surface_IsOnStack(id)) return false;
  DropSurfaceTexture(*record);
  return true;
}

bool Surface_Resize(int32_t id, int32_t width, int32_t height) {
  SurfaceRecord* record = FindRecord(id);
  if (!record || !SurfaceSizeAllowed(width, height)) return false;
  if (Surface_IsOnStack(id)) {
    ShowRuntimeError(
        "Surface in use via surface_set_target(). It can not be resized until it has been removed from the surface "
        "stack.");
    return false;
  }
  if (record->width == width && record->height == height) return true;
  const int32_t texture = MakeSurfaceTexture(width, height, record->format);
  if (texture < 0) return false;
  const int32_t format = record->format;
  DropSurfaceTexture(*record);
  *record = SurfaceRecord{texture, width, height, format};
  return true;
}

const SurfaceRecord* Surface_Find(int32_t id) { return FindRecord(id); }
int32_t Surface_GetTexture(int32_t id) { return FindRecord(id) ? FindRecord(id)->texture : -1; }
int32_t Surface_GetWidth(int32_t id) { return FindRecord(id) ? FindRecord(id)->width : -1; }
int32_t Surface_GetHeight(int32_t id) { return FindRecord(id) ? FindRecord(id)->height : -1; }
int32_t SurfaceTableCount() { return static_cast<int32_t>(SurfaceRecords().size()); }
bool SurfaceValidityTest(int32_t id) { return FindRecord(id) != nullptr; }

void Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha) {
  const SurfaceRecord* record = FindRecord(id);
  if (!record || width <= 0 || height <= 0) return;
  Texture_DrawExt(record->texture, 0, 0, x, y, width / static_cast<float>(record->width),
                  height / static_cast<float>(record->height), 0, colour, alpha);
}

void Surface_ReleaseAllTextures() {
  Batch_Flush();
  for (int32_t id = 0; id < SurfaceTableCount(); ++id)
    if (const SurfaceRecord* record = FindRecord(id))
      if (GpuTexture* device = RecordDeviceTexture(*record)) GpuTexture_Release(device);
}

std::unique_ptr<CBitmap32> GR_Surface_Screenshot_Part(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
  const SurfaceRecord* record = FindRecord(id);
  if (!record || w <= 0 || h <= 0) return nullptr;
  const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + w, record->width);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + h, record->height);
  if (left >= right || top >= bottom) return nullptr;
  const auto width = static_cast<int32_t>(right - left), height = static_cast<int32_t>(bottom - top);
  std::unique_ptr<uint8_t[]> rgba = GpuTexture_ReadPixels(RecordDeviceTexture(*record), static_cast<int32_t>(left),
                                                          static_cast<int32_t>(top), width, height);
  if (!rgba) return nullptr;
  auto part = std::make_unique<CBitmap32>(width, height, 0);
  uint32_t* out = part->GetPixelBuffer();
  for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i) {
    const uint8_t* p = rgba.get() + i * 4;
    out[i] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
  return part;
}

bool Surface_WritePixels(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* argb) {
  const SurfaceRecord* record = FindRecord(id);
  GpuTexture* device = record ? RecordDeviceTexture(*record) : nullptr;
  if (!device || !argb || w <= 0 || h <= 0) return false;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i) {
    rgba[i * 4 + 0] = static_cast<uint8_t>(argb[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
    rgba[i * 4 + 3] = static_cast<uint8_t>(argb[i] >> 24);
  }
  GpuTexture_WritePixels(rgba.data(), device, x, y, w, h);
  return true;
}

void Surfaces_FreeAll() {
  Surface_ResetStack();
  // After the texture table's own release the slots are gone and this frees nothing.
  for (SurfaceRecord& record : SurfaceRecords())
    if (record.texture >= 0) Texture_Unload(record.texture);
  SurfaceRecords().clear();
}
