// Reading GIF images through giflib: the first image, as 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>

// The size of the output: the logical screen (where the screen says 0 in a direction,
// the first image's extent instead). False when the data cannot be opened as a GIF or
// hold no image.
bool Gif_ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);

// Pixels of four bytes (red, green, blue, alpha), rows top to bottom, the size of the
// output above, in a block that Gif_FreePixels frees; null when the data cannot be opened
// as a GIF (no message) or reading them fails ("ReadGIF :: a GIF error occured\n" on the
// debug console). The first image is drawn at its place on the screen, clipped to it;
// pixels it does not cover are transparent black. Colours come from the image's own
// colour map, else the global one (an image with neither is refused); the transparent
// index is the one the last graphic control extension before the image names. An index
// beyond the colour map is black. With `bleed`, each transparent pixel then takes the
// average colour (truncated) of the opaque pixels among its eight neighbours, keeping
// alpha 0, so filtering at the edge of a shape does not pull in black. Only the records
// up to the first image are read: later frames are never used. `ignored` is not read.
uint8_t* ReadGIF(const uint8_t* data, size_t size, int32_t* width, int32_t* height, bool ignored, bool bleed);

void Gif_FreePixels(uint8_t* pixels);
