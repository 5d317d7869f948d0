// Pure geometry used by the geometry builtins and the tile tests.
#include "runner/instance/instance_queries.h"

bool Geometry_PointInTriangle(double px, double py, double ax, double ay, double bx, double by, double cx,
                              double cy) {
  // Barycentric weights: u along (c - a), v along (b - a).
  const double e0x = cx - ax, e0y = cy - ay;
  const double e1x = bx - ax, e1y = by - ay;
  const double e2x = px - ax, e2y = py - ay;
  const double d00 = e0x * e0x + e0y * e0y, d01 = e0x * e1x + e0y * e1y, d02 = e0x * e2x + e0y * e2y;
  const double d11 = e1x * e1x + e1y * e1y, d12 = e1x * e2x + e1y * e2y;
  const double denominator = d00 * d11 - d01 * d01;
  if (denominator == 0.0) return false;  // a degenerate triangle contains nothing
  const double u = (d11 * d02 - d01 * d12) / denominator;
  const double v = (d00 * d12 - d01 * d02) / denominator;
  return u >= 0.0 && v >= 0.0 && u + v < 1.0;
}

void Geometry_ProjectPoints(const GeometryPoint* points, int32_t count, GeometryPoint axis, float* outMin,
                            float* outMax) {
  if (count < 1) {
    *outMin = *outMax = 0.0f;
    return;
  }
  float lo = points[0].x * axis.x + points[0].y * axis.y;
  float hi = lo;
  for (int32_t i = 1; i < count; ++i) {
    const float p = points[i].x * axis.x + points[i].y * axis.y;
    if (p < lo) lo = p;
    if (p > hi) hi = p;
  }
  *outMin = lo, *outMax = hi;
}

int32_t CollisionResult_CompareDistance(const CollisionResult& a, const CollisionResult& b) {
  return a.distance < b.distance ? -1 : a.distance > b.distance ? 1 : 0;
}
