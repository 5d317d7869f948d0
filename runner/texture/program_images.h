// The images the program itself carries: particle shapes (images 1 to 14 and 16) and an
// image of the debug overlay (15). The table is a 32-bit count, then per image a 32-bit
// size and a 32-bit offset from the table's start; each image is a stored texture image.
// Images 0 to 14 are "RAW " 64 x 64, image 15 "RAW " 256 x 128, image 16 a PNG.
#pragma once

#include <cstddef>
#include <cstdint>

struct GpuTexture;

constexpr int32_t kProgramImageCount = 17;

// Remembers the table and the sum of its image sizes (start-up). Null registers the
// program's own table.
void ProgramImages_Register(const uint8_t* table);
// A device texture for image n; null for n outside the table.
GpuTexture* EmbeddedImage_Decode(int32_t n);
// Whether an address lies inside the registered images (never freed as image data).
bool ProgramImages_Contains(const void* address);
// The program's own table (built once).
const uint8_t* ProgramImages_Table();
