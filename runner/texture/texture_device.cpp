// Device textures of the texture table (see texture_device.h), kept as the device layer's
// own records: a record holds its stored image or pixel copy, so after a release or a
// device loss the next use makes its device objects again from that source.
#include "runner/texture/texture_device.h"

#include <cstring>
#include <unordered_set>

#include "runner/render/device.h"
#include "runner/render/gpu_texture.h"
#include "runner/texture/texture_image.h"

namespace {

// The records made here: the table's bulk release drops only these, not surfaces or the
// device layer's own textures.
std::unordered_set<GpuTexture*>& Live() {
  static auto* live = new std::unordered_set<GpuTexture*>;
  return *live;
}
// Stored images found undecodable: they are not decoded again on every draw.
std::unordered_set<GpuTexture*>& Undecodable() {
  static auto* failed = new std::unordered_set<GpuTexture*>;
  return *failed;
}
int64_t g_Uploads = 0;

bool IsOurs(GpuTexture* texture) { return texture && Live().count(texture) != 0; }

bool HasCurrentObjects(const GpuTexture& texture) {
  return texture.device && texture.device->generation == Graphics_Device().generation;
}

// Without a device nothing would show a bad stored image, so it is decoded once here to
// give the caller the same answer it gets with one.
bool StoredImageDecodes(const GpuTexture& texture) {
  const GpuImageReader& reader = GpuTexture_ImageReader();
  if (!texture.storedImage || !reader.decode) return true;
  int32_t width = 0, height = 0;
  size_t bytes = 0;
  uint8_t* pixels = reader.decode(texture.storedImage, texture.storedImageBytes,
                                  (texture.flags & kGpuTextureFullSize) == 0, &width, &height, &bytes);
  if (!pixels) return false;
  if (reader.freePixels) reader.freePixels(pixels);
  return true;
}

// Makes the device objects when they are missing or belong to an older device; false
// when the source cannot give pixels.
bool MakeCurrent(GpuTexture* texture) {
  if (Undecodable().count(texture)) return false;
  const bool remade = !HasCurrentObjects(*texture);
  if (!Graphics_Device().context) {
    // No device (a run without a window): the record is marked resident and makes its
    // device objects once a device exists.
    if (remade && !StoredImageDecodes(*texture)) {
      Undecodable().insert(texture);
      return false;
    }
    GpuTexture_EnsureReady(texture);
    return true;
  }
  GpuTexture_EnsureReady(texture);
  const bool renderTarget = !texture->storedImage && !texture->pixels;
  if (!renderTarget && (!texture->device || !texture->device->texture)) {
    Undecodable().insert(texture);
    return false;
  }
  if (remade) ++g_Uploads;
  return true;
}

GpuTexture* Adopt(GpuTexture* texture) {
  if (texture) Live().insert(texture);
  return texture;
}

// Replaces whatever the record was made from with a copy of `rgba`; the device objects go
// and are made again from the copy.
void ReplaceSource(GpuTexture* texture, const uint8_t* rgba, int32_t width, int32_t height) {
  GpuTexture_Release(texture);
  if (texture->ownsStoredImage) delete[] texture->storedImage;
  texture->storedImage = nullptr;
  texture->storedImageBytes = 0;
  texture->ownsStoredImage = false;
  texture->format = kSurfaceFormatRGBA8Unorm;
  texture->flags &= ~(kGpuTextureStoredMips | kGpuTextureFullSize);
  texture->mipLimit = 0;
  texture->width = width;
  texture->height = height;
  texture->pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  texture->pixels.reset(new uint8_t[texture->pixelBytes]);
  std::memcpy(texture->pixels.get(), rgba, texture->pixelBytes);
  Undecodable().erase(texture);
}

}  // namespace

GpuTexture* TextureDevice_CreateFromImage(const uint8_t* image, size_t size, bool ownsImage, bool scalePng) {
  int32_t width = 0, height = 0;
  if (!image || !TextureImage_ReadSize(image, size, &width, &height) || width <= 0 || height <= 0) return nullptr;
  GpuTexture* texture = TextureImage_CreateGpuTexture(image, size, nullptr, scalePng);
  if (!texture) return nullptr;
  texture->ownsStoredImage = ownsImage;
  return Adopt(texture);
}

GpuTexture* TextureDevice_CreateFromPixels(int32_t width, int32_t height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return nullptr;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  return Adopt(GpuTexture_CreateFromPixels(rgba, bytes, width, height, nullptr, kSurfaceFormatRGBA8Unorm,
                                           kGpuCreateVerbatim));
}

GpuTexture* TextureDevice_CreateEmpty(int32_t width, int32_t height, bool renderTarget, bool ownDepth,
                                      int32_t format) {
  if (width <= 0 || height <= 0) return nullptr;
  uint32_t flags = renderTarget ? kGpuCreateRenderTarget : 0;
  if (renderTarget && ownDepth) flags |= kGpuCreateDepth;
  GpuTexture* texture = GpuTexture_Create(width, height, 0, flags, format);
  // An empty texture starts transparent, not with whatever the allocation held.
  if (texture->pixels) std::memset(texture->pixels.get(), 0, texture->pixelBytes);
  return Adopt(texture);
}

void TextureDevice_Free(GpuTexture* texture) {
  if (!IsOurs(texture)) return;
  Live().erase(texture);
  Undecodable().erase(texture);
  GpuTexture_Free(texture);
}

bool TextureDevice_MakeResident(GpuTexture* texture) { return IsOurs(texture) && MakeCurrent(texture); }

bool TextureDevice_SetPixels(GpuTexture* texture, uint8_t* rgba, int32_t width, int32_t height) {
  if (!IsOurs(texture) || !rgba || width <= 0 || height <= 0) return false;
  ReplaceSource(texture, rgba, width, height);
  return MakeCurrent(texture);
}

bool TextureDevice_CopyPixels(GpuTexture* texture, const uint8_t* rgba, int32_t width, int32_t height) {
  if (!IsOurs(texture) || !rgba || width != texture->width || height != texture->height) return false;
  ReplaceSource(texture, rgba, width, height);
  return MakeCurrent(texture);
}

void TextureDevice_ReleaseAll() {
  for (GpuTexture* texture : Live()) GpuTexture_Release(texture);
}

int32_t TextureDevice_LiveCount() { return static_cast<int32_t>(Live().size()); }
int64_t TextureDevice_UploadCount() { return g_Uploads; }
