// Separating-axis tests on oriented rectangles. Touching shapes overlap: an edge shared
// by two shapes is not a gap between them.
#include <algorithm>
#include <cmath>

#include "runner/instance/collision_primitives.h"

namespace {

struct Span {
  float lo, hi;
};

Span Project(const CollisionPoint* points, int count, float ax, float ay) {
  Span span{points[0].x * ax + points[0].y * ay, points[0].x * ax + points[0].y * ay};
  for (int i = 1; i < count; ++i) {
    const float d = points[i].x * ax + points[i].y * ay;
    span.lo = std::min(span.lo, d);
    span.hi = std::max(span.hi, d);
  }
  return span;
}

// True when the normals of `edgesOf`'s edges separate the two point sets.
bool EdgeNormalsSeparate(const CollisionPoint* edgesOf, int edgeCount, const CollisionPoint* a, int aCount,
                         const CollisionPoint* b, int bCount) {
  for (int i = 0; i < edgeCount; ++i) {
    const CollisionPoint& p = edgesOf[i];
    const CollisionPoint& q = edgesOf[(i + 1) % edgeCount];
    const float ax = q.y - p.y, ay = p.x - q.x;
    const Span sa = Project(a, aCount, ax, ay), sb = Project(b, bCount, ax, ay);
    if (sa.hi < sb.lo || sb.hi < sa.lo) return true;
  }
  return false;
}

float DistanceSquaredToSegment(float px, float py, const CollisionPoint& a, const CollisionPoint& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float lengthSquared = dx * dx + dy * dy;
  float t = lengthSquared > 0.0f ? ((px - a.x) * dx + (py - a.y) * dy) / lengthSquared : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = a.x + t * dx - px, ey = a.y + t * dy - py;
  return ex * ex + ey * ey;
}

}  // namespace

bool OrientedRect_ContainsPoint(const OrientedRect& rect, float px, float py) {
  bool anyPositive = false, anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    const CollisionPoint& p = rect.corners[i];
    const CollisionPoint& q = rect.corners[(i + 1) % 4];
    const float cross = (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x);
    anyPositive |= cross > 0.0f;
    anyNegative |= cross < 0.0f;
  }
  return !(anyPositive && anyNegative);
}

bool OrientedRect_Overlaps(const OrientedRect& a, const OrientedRect& b) {
  return !EdgeNormalsSeparate(a.corners, 4, a.corners, 4, b.corners, 4) &&
         !EdgeNormalsSeparate(b.corners, 4, a.corners, 4, b.corners, 4);
}

bool OrientedRect_OverlapsLine(const OrientedRect& rect, float x1, float y1, float x2, float y2) {
  const CollisionPoint line[2] = {{x1, y1}, {x2, y2}};
  return !EdgeNormalsSeparate(rect.corners, 4, rect.corners, 4, line, 2) &&
         !EdgeNormalsSeparate(line, 2, rect.corners, 4, line, 2);
}

bool OrientedRect_OverlapsEllipse(const OrientedRect& rect, float cx, float cy, float rx, float ry) {
  if (rx <= 0.0f || ry <= 0.0f) return OrientedRect_OverlapsLine(rect, cx - rx, cy - ry, cx + rx, cy + ry);
  // Scaled so that the ellipse is the unit circle at the origin; the rectangle becomes a
  // parallelogram, still convex, so the circle test is exact.
  OrientedRect scaled;
  for (int i = 0; i < 4; ++i) scaled.corners[i] = {(rect.corners[i].x - cx) / rx, (rect.corners[i].y - cy) / ry};
  if (OrientedRect_ContainsPoint(scaled, 0.0f, 0.0f)) return true;
  for (int i = 0; i < 4; ++i)
    if (DistanceSquaredToSegment(0.0f, 0.0f, scaled.corners[i], scaled.corners[(i + 1) % 4]) <= 1.0f) return true;
  return false;
}
