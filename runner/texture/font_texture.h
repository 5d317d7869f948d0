// The device textures of glyph caches: the one place the font code makes, fills and
// frees device textures, so a change of the device texture layer touches only this file.
//
// Without a graphics device (headless runs, tests of measuring) a texture slot is still
// made, so glyph caches work in memory; nothing is uploaded.
#pragma once

#include <cstdint>

// A width x height texture slot in the 8-bit RGBA format with every texel `fill`
// (0xAABBGGRR); its index, -1 when no slot could be made.
int32_t FontTexture_Create(int32_t width, int32_t height, uint32_t fill);
// Writes packed RGBA rows (`width` texels a row) into a rectangle of the texture.
void FontTexture_Upload(int32_t index, const uint32_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height);
// Takes the device texture off the device; the slot stays, unused.
void FontTexture_Release(int32_t index);
// Whether the texture's device objects belong to a device that is gone (a device loss
// since they were made): the caller then fills it again. Makes the objects anew on the
// current device first.
bool FontTexture_RemadeAfterLoss(int32_t index, uint32_t fill);
