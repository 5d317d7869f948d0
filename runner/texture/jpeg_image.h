// Reading JPEG images through libjpeg (libjpeg-turbo), into 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>

// Pixels of four bytes (red, green, blue, alpha), rows top to bottom, in a block that
// Jpeg_FreePixels frees; null on failure. One component becomes grey in red, green and
// blue; three become red, green, blue; four are copied as they are (CMYK stays CMYK);
// alpha is 255 except for four components. Images of another component count decode to
// transparent black. Data that end early read as if the image ended there (libjpeg warns
// and fills the rest), never past the block.
//
// A libjpeg error, and an image beyond the size limit (image_limits.h), are reported as a
// runtime error with libjpeg's message once everything is freed; on the main thread, with
// a game's scripts running, that report may be thrown as a script exception.
uint8_t* Jpeg_Decode(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
// The size from the header alone; false (after the same report) when it cannot be read.
bool Jpeg_ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
void Jpeg_FreePixels(uint8_t* pixels);
