// Drawing a sprite frame through its nine-slice settings: the four corners keep their
// pixel size, the edges stretch along their length and the centre fills the rest.
#pragma once

#include <cstdint>

#include "runner/sprite/nine_slice.h"

class CSprite;

// Draws frame `frame` (wrapped) at (x, y) as the plain draw would place it scaled by
// (xscale, yscale) and turned by `angle` degrees, but cut into nine parts: borders wider
// than the target shrink to fit it, a negative scale mirrors about the origin. Every part
// is stretched (the tiling modes draw stretched too). Nothing is drawn for a frame without
// a page entry.
void NineSlice_DrawStretched(const CSprite& sprite, int32_t frame, float x, float y, float xscale, float yscale,
                             float angle, uint32_t colour, float alpha);
