// Device textures of glyph caches (see font_texture.h).
#include "runner/texture/font_texture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runner/render/gpu_texture.h"
#include "runner/texture/texture_table.h"

namespace {

GpuTexture* DeviceOf(int32_t index) {
  TextureSlot* slot = Texture_GetIfValid(index);
  return slot ? slot->device : nullptr;
}

}  // namespace

int32_t FontTexture_Create(int32_t width, int32_t height, uint32_t fill) {
  if (width <= 0 || height <= 0) return -1;
  const std::vector<uint32_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
  return Texture_CreateFromPixels(width, height, reinterpret_cast<const uint8_t*>(texels.data()), texels.size() * 4, 6,
                                  0);
}

void FontTexture_Upload(int32_t index, const uint32_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height) {
  GpuTexture* texture = DeviceOf(index);
  if (!texture || !texture->pixels || !pixels || width <= 0 || height <= 0) return;
  const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int32_t x1 = std::min(x + width, texture->width), y1 = std::min(y + height, texture->height);
  if (x1 <= x0 || y1 <= y0) return;
  auto* copy = reinterpret_cast<uint32_t*>(texture->pixels.get());
  for (int32_t row = y0; row < y1; ++row)
    std::memcpy(copy + static_cast<size_t>(row) * static_cast<size_t>(texture->width) + static_cast<size_t>(x0),
                pixels + static_cast<size_t>(row - y) * static_cast<size_t>(width) + static_cast<size_t>(x0 - x),
                static_cast<size_t>(x1 - x0) * 4);
  // Uploads only when the device objects exist; otherwise they are made from the copy.
  GpuTexture_UploadRect(texture, x0, y0, x1 - x0, y1 - y0);
}

void FontTexture_Release(int32_t index) {
  // The slot is a run-time one: unloading frees its device record and pixel copy and
  // gives the slot back for the next texture made.
  if (DeviceOf(index)) Texture_Unload(index);
}
