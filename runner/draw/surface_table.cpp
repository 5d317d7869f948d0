// The surface table: surfaces kept as images in memory.
#include "runner/draw/surface_table.h"

#include <algorithm>
#include <vector>

#include "runner/texture/bitmap.h"
#include "runner/texture/texture_table.h"

namespace {

struct Surface {
  std::unique_ptr<CBitmap32> pixels;
  int32_t texture = -1;
};

std::vector<std::unique_ptr<Surface>>& Surfaces() {
  static auto* surfaces = new std::vector<std::unique_ptr<Surface>>;
  return *surfaces;
}

Surface* Get(int32_t index) {
  if (index < 0 || index >= SurfaceTableCount()) return nullptr;
  return Surfaces()[static_cast<size_t>(index)].get();
}

}  // namespace

int32_t Surface_Create(int32_t width, int32_t height, uint32_t fill) {
  auto surface = std::make_unique<Surface>();
  surface->pixels = std::make_unique<CBitmap32>(width, height, fill);
  surface->texture = Texture_CreateRenderTarget(width, height, true, false, 6);
  // The texture builtins neither flush nor prefetch a surface's texture.
  if (TextureSlot* slot = Texture_GetIfValid(surface->texture)) slot->externallyOwned = 1;
  Surfaces().push_back(std::move(surface));
  return SurfaceTableCount() - 1;
}

CBitmap32* Surface_GetPixels(int32_t surface) {
  Surface* s = Get(surface);
  return s ? s->pixels.get() : nullptr;
}

int32_t Surface_GetTexture(int32_t surface) { return Get(surface) ? Get(surface)->texture : -1; }
int32_t Surface_GetWidth(int32_t surface) { return Get(surface) ? Get(surface)->pixels->GetWidth() : -1; }
int32_t Surface_GetHeight(int32_t surface) { return Get(surface) ? Get(surface)->pixels->GetHeight() : -1; }
int32_t SurfaceTableCount() { return static_cast<int32_t>(Surfaces().size()); }
bool SurfaceValidityTest(int32_t surface) { return Get(surface) != nullptr; }

std::unique_ptr<CBitmap32> GR_Surface_Screenshot_Part(int32_t surface, int32_t x, int32_t y, int32_t w, int32_t h) {
  const CBitmap32* pixels = Surface_GetPixels(surface);
  if (!pixels || w <= 0 || h <= 0) return nullptr;
  const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + w, pixels->GetWidth());
  const int64_t bottom = std::min<int64_t>(int64_t{y} + h, pixels->GetHeight());
  if (left >= right || top >= bottom) return nullptr;
  auto part = std::make_unique<CBitmap32>(static_cast<int32_t>(right - left), static_cast<int32_t>(bottom - top), 0);
  for (int64_t row = top; row < bottom; ++row)
    for (int64_t column = left; column < right; ++column)
      part->GetPixelBuffer()[(row - top) * part->GetWidth() + (column - left)] =
          pixels->PixelAt(static_cast<int32_t>(column), static_cast<int32_t>(row));
  return part;
}

void Surfaces_FreeAll() { Surfaces().clear(); }
