// The global texture scale and the 2 x 2 halving that applies it to decoded PNG pages.
#pragma once

#include <cstdint>

// A power of two, 1 at start; `texture_global_scale` sets it. Decoded PNG pages that are
// not marked for full size are halved by it.
extern int32_t Texture_GlobalScale;

// Halves an image with a 2 x 2 box filter: each destination pixel is the per-channel
// average (truncated) of the source pixel at its stepped position (16.16 fixed point,
// source size x 65536 / destination size) and its right, lower and lower-right
// neighbours. The destination is half the source in each direction (integer division)
// and may be the source block itself: no destination index passes the source indices
// still to be read. Pixels are four bytes; channels are averaged independently.
void Image_HalveInPlace(int32_t dstWidth, int32_t dstHeight, uint8_t* dst, int32_t srcWidth, int32_t srcHeight,
                        const uint8_t* src);

// Halves the pixels in place while the remaining scale is at least 2 and both sides are
// at least 2, halving the scale each time: scale 4 makes 256 x 256 into 64 x 64, and a
// 3 x 1 image stays as it is. Width and height are updated.
void Image_ApplyTextureScale(uint8_t* pixels, int32_t* width, int32_t* height);
