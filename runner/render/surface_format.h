// The runner's texture formats (numbers shared with surfaces and buffers) and the device
// formats they are made in.
//
// Each runner format maps to one OpenGL internal format with the upload format and type
// its pixels are given in. Block-compressed formats are laid out in rows of 4 x 4-pixel
// blocks of 16 bytes (8 for block-compressed 1); they exist on the device only where the
// driver offers the compression (checked when the device is made).
#pragma once

#include <cstddef>
#include <cstdint>

enum SurfaceFormat : int32_t {
  kSurfaceFormatBC1 = 1,
  kSurfaceFormatBC1Alt = 2,
  kSurfaceFormatBC2 = 3,
  kSurfaceFormatBC2Alt = 4,
  kSurfaceFormatBC3 = 5,
  kSurfaceFormatRGBA8Unorm = 6,  // "surface_rgba8unorm"
  kSurfaceFormatNone = 7,
  kSurfaceFormatDepth = 8,
  kSurfaceFormatR16Float = 9,     // "surface_r16float"
  kSurfaceFormatR32Float = 10,    // "surface_r32float"
  kSurfaceFormatRGBA4Unorm = 11,  // "surface_rgba4unorm"
  kSurfaceFormatR8Unorm = 12,     // "surface_r8unorm"
  kSurfaceFormatRG8Unorm = 13,    // "surface_rg8unorm"
  kSurfaceFormatRGBA16Float = 14, // "surface_rgba16float"
  kSurfaceFormatRGBA32Float = 15, // "surface_rgba32float"
  kSurfaceFormatBC7 = 16,
};

struct DeviceFormat {
  uint32_t internalFormat = 0;  // 0: no device format
  uint32_t uploadFormat = 0;
  uint32_t uploadType = 0;
  int32_t bytesPerPixel = 1;    // what an upload reads per pixel (1 for blocks and none)
  bool blockCompressed = false;
  int32_t blockBytes = 0;       // bytes per 4 x 4 block
};

// The device format of a runner format; internalFormat 0 for unknown numbers and format 7.
DeviceFormat SurfaceFormat_ToDevice(int32_t format);
// The GL internal format alone (0: none).
uint32_t SurfaceFormat_ToDxgi(int32_t format);
// Bytes per pixel of the CPU pixel copy (block formats: 0, their size comes from blocks).
int32_t SurfaceFormat_BytesPerPixel(int32_t format);
bool SurfaceFormat_IsBlockCompressed(int32_t format);
// Bytes of one row and of a whole image of width x height in the format: rows of blocks
// for block-compressed formats ((width + 3) / 4 blocks a row, height / 4 rows, never
// fewer than one), rows of pixels otherwise.
size_t SurfaceFormat_RowPitch(int32_t format, int32_t width);
size_t SurfaceFormat_ImageBytes(int32_t format, int32_t width, int32_t height);
// Whether the current device can make textures of the format (block compression is a
// driver option); set when the device is made.
bool SurfaceFormat_DeviceSupports(int32_t format);
void SurfaceFormat_ProbeDevice();
