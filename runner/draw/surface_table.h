// Surfaces, as far as the sprite builtins read them: a size, a texture, and pixels to
// copy a rectangle from. The surface table's drawing side belongs to the graphics code.
#pragma once

#include <cstdint>
#include <memory>

class CBitmap32;

// A surface of width x height filled with one colour (0xAARRGGBB); its index.
int32_t Surface_Create(int32_t width, int32_t height, uint32_t fill);
// The surface's pixels for writing, null when the surface does not exist.
CBitmap32* Surface_GetPixels(int32_t surface);
// Texture index and size of a surface, -1 when absent.
int32_t Surface_GetTexture(int32_t surface);
int32_t Surface_GetWidth(int32_t surface);
int32_t Surface_GetHeight(int32_t surface);
// The number of entries of the surface table.
int32_t SurfaceTableCount();
// The validity test the argument reader is given for surface references.
bool SurfaceValidityTest(int32_t surface);
// A new image of that rectangle of the surface (clipped to it), null when the surface
// does not exist or nothing of the rectangle lies on it. The caller destroys it.
std::unique_ptr<CBitmap32> GR_Surface_Screenshot_Part(int32_t surface, int32_t x, int32_t y, int32_t w, int32_t h);
void Surfaces_FreeAll();
