// Small colour and rectangle operations shared by the drawing builtins and UI layers.
// Packed colours carry red in the lowest byte, then green, blue and alpha.
#pragma once

#include <cstdint>

// Alpha clamped to 0..1, times 255, truncated.
int32_t Colour_AlphaToByte(double alpha);
// The low 24 bits of `bgr` with `alphaByte` in the top byte.
uint32_t Colour_WithAlpha(uint32_t bgr, int32_t alphaByte);
// Each channel c1·(1 - t) + c2·t, rounded to nearest (ties to even); no alpha.
uint32_t Colour_Merge(uint32_t c1, uint32_t c2, double t);

struct RectF {
  float left = 0, top = 0, right = 0, bottom = 0;
};
// The bounds of the rectangle (0, 0, right, bottom) turned by `angle` degrees about
// (cx, cy); the rectangle itself when the angle is within `epsilon` of 0.
RectF Rect_RotatedBounds(const RectF& rect, float cx, float cy, float angle, double epsilon);
