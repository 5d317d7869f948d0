// Image files read into 32-bit bitmaps: what the sprite loaders make frames from.
#pragma once

#include <memory>

class CBitmap32;

// The image in a file of any stored form with a decoder (PNG, JPEG, GIF, "fioq",
// "2zoq", 32-bit "RAW "), as a valid bitmap; null when the file cannot be read or its
// data are not such an image (the decoder's message, if it has one, is shown).
std::unique_ptr<CBitmap32> Image_ReadFile(const char* fileName);
