// The device textures of glyph caches: the one place the font code makes, fills and
// frees device textures.
//
// Each is a texture-table slot whose device record keeps a copy of its pixels, so a
// device loss or a release only drops the device objects: the next draw makes them again
// from the copy, glyphs included. Without a graphics device (headless runs, tests of
// measuring) the slot is made all the same and nothing is uploaded.
#pragma once

#include <cstdint>

// A width x height texture slot in the 8-bit RGBA format with every texel `fill`
// (0xAABBGGRR); its index, -1 when no slot could be made.
int32_t FontTexture_Create(int32_t width, int32_t height, uint32_t fill);
// Writes packed RGBA rows (`width` texels a row) into a rectangle of the texture, clipped
// to it: the kept copy, and the device texture when it has one.
void FontTexture_Upload(int32_t index, const uint32_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height);
// Frees the texture and gives its slot back (the font lets go of its cache).
void FontTexture_Release(int32_t index);
