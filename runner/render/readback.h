// Texture readback: rectangles of pixels moved between device textures and memory.
//
// Pixel rectangles in memory are tightly packed rows, top row first, 4 bytes a pixel in
// the 8-bit RGBA format (red first). Parts of a requested rectangle outside the texture
// read as zero; a rectangle wholly outside gives null. Each read waits for the device to
// finish drawing: for saves and tests, not for every frame. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

struct GpuTexture;

constexpr int32_t kSurfaceFormatRGBA8 = 0;

std::unique_ptr<uint8_t[]> GpuTexture_ReadPixels(GpuTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
// Writes packed pixels into a rectangle of a texture (clipped to it).
void GpuTexture_WritePixels(const uint8_t* data, GpuTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
// Reads a rectangle of the frame render target; its surface format in *format.
std::unique_ptr<uint8_t[]> Graphics_ReadScreenRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t* format);
