// The device textures of the texture table: made from a stored image, from pixels or
// empty, uploaded when first drawn and made again after the device was lost.
//
// The records are the device layer's own (gpu_texture.h); this file adds what the table
// needs on top: a bulk release of its records alone, decode failures remembered, and an
// upload count. A record keeps what it was made from (the stored image, or a copy of the
// pixels), so a release or a new device only drops the device objects: the next use
// uploads again. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

struct GpuTexture;

// A device texture for a stored image (any kind TextureImage_Decode reads). The image is
// borrowed unless `ownsImage`, then freed with delete[] when the record is freed. It is
// decoded on first use. Null when the image's size cannot be read.
GpuTexture* TextureDevice_CreateFromImage(const uint8_t* image, size_t size, bool ownsImage, bool scalePng);
// A device texture of width x height pixels of four bytes (red first); the pixels are
// copied. Null for a side that is not positive or a null pixel block.
GpuTexture* TextureDevice_CreateFromPixels(int32_t width, int32_t height, const uint8_t* rgba);
// An empty (transparent) device texture of that size; `renderTarget` adds a framebuffer,
// `ownDepth` a depth and stencil buffer of the target's own (surfaces draw with them).
GpuTexture* TextureDevice_CreateEmpty(int32_t width, int32_t height, bool renderTarget, bool ownDepth = false,
                                      int32_t format = 6);
// Frees the record and its device objects.
void TextureDevice_Free(GpuTexture* texture);
// Uploads the texture when it has no device object on the current device (first use,
// after a release or a device loss); false when its image cannot be decoded or there is
// no device. A texture whose image failed once is not decoded again.
bool TextureDevice_MakeResident(GpuTexture* texture);
// Replaces the kept pixels (already decoded elsewhere, e.g. on a worker) and uploads them.
bool TextureDevice_SetPixels(GpuTexture* texture, uint8_t* rgba, int32_t width, int32_t height);
// Writes pixels into a rectangle of the texture (the kept copy and the device object).
bool TextureDevice_CopyPixels(GpuTexture* texture, const uint8_t* rgba, int32_t width, int32_t height);
// Drops the device object of every record (a display reset). The records stay and
// upload again on their next use.
void TextureDevice_ReleaseAll();
// The number of records alive (tests: nothing leaks a device texture).
int32_t TextureDevice_LiveCount();
// How many uploads (decode + device object) have happened: tests and benchmarks see that
// a resident texture is not uploaded again.
int64_t TextureDevice_UploadCount();
