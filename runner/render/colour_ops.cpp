// Colour merging and rotated bounds.
#include "runner/render/colour_ops.h"

#include <algorithm>
#include <cmath>

#include "runner/render/matrix.h"

int32_t Colour_AlphaToByte(double alpha) { return static_cast<int32_t>(std::clamp(alpha, 0.0, 1.0) * 255.0); }

uint32_t Colour_WithAlpha(uint32_t bgr, int32_t alphaByte) {
  return static_cast<uint32_t>(alphaByte) << 24 | (bgr & 0xFFFFFFu);
}

uint32_t Colour_Merge(uint32_t c1, uint32_t c2, double t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
    // nearbyint rounds ties to even under the default rounding mode.
    const auto channel = static_cast<int64_t>(std::nearbyint(a * (1.0 - t) + b * t));
    out |= (static_cast<uint32_t>(channel) << shift) & (0xFFu << shift);
  }
  return out;
}

RectF Rect_RotatedBounds(const RectF& rect, float cx, float cy, float angle, double epsilon) {
  if (std::fabs(angle) <= epsilon) return rect;
  const float radians = angle * kDegreesToRadians;
  const float c = std::cos(radians), s = std::sin(radians);
  const float corners[4][2] = {{0, 0}, {rect.right, 0}, {0, rect.bottom}, {rect.right, rect.bottom}};
  RectF out{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const auto& corner : corners) {
    const float x = (corner[0] - cx) * c - (corner[1] - cy) * s + cx;
    const float y = (corner[0] - cx) * s + (corner[1] - cy) * c + cy;
    out.left = std::min(out.left, x);
    out.top = std::min(out.top, y);
    out.right = std::max(out.right, x);
    out.bottom = std::max(out.bottom, y);
  }
  return out;
}
