// The device-texture helpers the record code and the set-up share: uploads of a level or
// part of one, the box-filtered mip chain, multisample resolves and level-0 readback.
// Internal to the device layer; main thread only, with a current device.
#pragma once

#include <cstdint>
#include <memory>

struct GpuTexture;
struct GpuTextureDeviceObjects;

// Uploads width x height pixels of `format` at (x, y) of a level; `rowPixels` is the
// source's row length in pixels (its pitch). Block-compressed sources are whole levels.
void TextureUpload_Level(const GpuTextureDeviceObjects& objects, int32_t format, int32_t level, int32_t x, int32_t y,
                         int32_t width, int32_t height, const uint8_t* pixels, int32_t rowPixels);
// Generates levels 1 and up of a 32-bit texture from its level 0 with a box filter.
void TextureUpload_GenerateLevels(const GpuTextureDeviceObjects& objects, const uint8_t* level0, int32_t width,
                                  int32_t height);
// One box-filtered level: `source` is width x height 32-bit pixels; the result is
// max(width / 2, 1) x max(height / 2, 1). A one-pixel-wide or one-pixel-high source
// averages pairs along its length.
void TextureUpload_HalveLevel(const uint8_t* source, int32_t width, int32_t height, uint8_t* out);
// Copies the multisampled buffer's drawing into the texture.
void TextureUpload_Resolve(const GpuTextureDeviceObjects& objects);
// Level 0 of an RGBA8 texture, top row first.
std::unique_ptr<uint8_t[]> TextureUpload_ReadLevel0(const GpuTextureDeviceObjects& objects);
// Sets the resident flag and tells the log and the owning group, once.
void GpuTexture_NoteResident(GpuTexture* texture);
