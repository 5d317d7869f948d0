// How large a decoded image may be.
//
// Every stored form names its size in a header that a damaged or hostile file can set to
// anything, and a decoder sizes its output from it. An image is refused before anything
// is allocated when a side is not positive or its pixels exceed the limit, so a few bytes
// never make the runner ask for gigabytes. The default admits a 16384 x 16384 page, the
// largest texture the device takes, and any image of no more pixels (a long strip too).
#pragma once

#include <cstddef>
#include <cstdint>

// The default limit: 16384 x 16384 pixels.
constexpr int64_t kImage_DefaultMaxPixels = int64_t{16384} * 16384;

// The largest pixel count a decoder accepts. The fuzz harness lowers it, so that inputs
// that claim huge sizes cost no more than the memory the fuzzer allows.
int64_t Image_GetMaxPixels();
void Image_SetMaxPixels(int64_t pixels);

// True when both sides are at least 1 and width x height is within the limit.
bool Image_SizeFits(int64_t width, int64_t height);
// The bytes of a width x height image of four bytes per pixel (callers check
// Image_SizeFits first, so this never overflows).
inline size_t Image_ByteSize(int64_t width, int64_t height) {
  return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}
