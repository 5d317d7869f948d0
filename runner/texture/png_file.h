// Writing 32-bit pixels as PNG images: to a file in the save area, or into a data buffer.
// The screen, surface and sprite save builtins hand their pixels here.
#pragma once

#include <cstddef>
#include <cstdint>

class CBitmap32;

// Writes width x height pixels of four bytes in memory order red, green, blue, alpha,
// rows top to bottom, each width x 4 bytes, as an 8-bit RGBA PNG. With a file name, to
// that file in the save area (an absolute path as it stands), creating its folder first;
// with a null file name, appended to the data buffer `bufferIndex` at its position. True
// when the whole image was written. On a failure of a libpng step, the step's message goes
// to the debug console ("[write_png_file] Error during writing header\n" and the like); a
// partly written file is closed and stays. A file that cannot be opened, and null pixels,
// fail without a message.
bool write_png_file(const char* fileName, const uint8_t* pixels, int32_t width, int32_t height, int32_t bufferIndex);

// The data buffers' block write, lent by the buffer layer: writes `length` bytes at the
// buffer's position and advances it; false when no such buffer exists or it cannot take
// them. Without one, writing into a buffer fails at "Error during init_io".
using PngBufferWriter = bool (*)(int32_t bufferIndex, const void* data, size_t length);
void PngFile_SetBufferWriter(PngBufferWriter writer);

// A CBitmap32 (0xAARRGGBB words) written as above to a file.
bool Bitmap32_WritePngFile(const char* fileName, const CBitmap32& bitmap);
