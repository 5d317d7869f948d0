// PNG files: what the sprite savers write and the sprite loaders read.
#pragma once

#include <cstdint>
#include <memory>

class CBitmap32;

// Writes width x height pixels (0xAARRGGBB words, row by row) as a PNG file. The last
// argument is the row stride in pixels, -1 for rows packed at the width. False when the
// file cannot be written.
bool write_png_file(const char* fileName, const uint32_t* pixels, int32_t width, int32_t height, int32_t stride);
// Reads a PNG file into a new image; null when the file cannot be read as a PNG.
std::unique_ptr<CBitmap32> Image_ReadPngFile(const char* fileName);
