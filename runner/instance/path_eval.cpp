// The computed form of a path and positions along it.
//
// The computed points are what every reader uses: sampling, following and drawing. A
// straight path computes its control points as they are; a smooth one replaces each
// corner by a subdivided quadratic curve. Distances and the length are summed in single
// precision, as scripts see them.
#include <algorithm>
#include <cmath>

#include "runner/instance/path.h"

namespace {

// Out of range control points read as this one (script code reads its speed as 1).
const PathPoint kDefaultPoint{0, 0, 1};

PathPoint Mid(const PathPoint& a, const PathPoint& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2};
}

float SquaredDistance(const PathPoint& a, const PathPoint& b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

void Emit(std::vector<PathComputedPoint>& out, const PathPoint& p) { out.push_back({p.x, p.y, p.speed, 0}); }

// The curve from `start` to `end` pulled towards `control`: its midpoint, with each half
// subdivided again while depth remains and the half's control arm is longer than 4. The
// curve's own ends are never emitted; the caller has them or does without them.
void Subdivide(std::vector<PathComputedPoint>& out, int32_t depth, const PathPoint& start, const PathPoint& control,
               const PathPoint& end) {
  if (depth <= 0) return;
  const PathPoint middle{(start.x + 2 * control.x + end.x) / 4, (start.y + 2 * control.y + end.y) / 4,
                         (start.speed + 2 * control.speed + end.speed) / 4};
  if (SquaredDistance(control, start) > 16) Subdivide(out, depth - 1, start, Mid(start, control), middle);
  Emit(out, middle);
  if (SquaredDistance(control, end) > 16) Subdivide(out, depth - 1, middle, Mid(control, end), end);
}

void ComputeSmooth(CPath* path) {
  const std::vector<PathPoint>& p = path->points;
  const int32_t n = static_cast<int32_t>(p.size());
  std::vector<PathComputedPoint>& out = path->computed;
  if (n == 0) return;
  if (!path->closed) Emit(out, p[0]);
  // Closed: every point is a corner. Open: the two end points are not.
  const int32_t last = path->closed ? n - 1 : n - 3;
  for (int32_t i = 0; i <= last; ++i) {
    const PathPoint& a = p[static_cast<size_t>(i % n)];
    const PathPoint& b = p[static_cast<size_t>((i + 1) % n)];
    const PathPoint& c = p[static_cast<size_t>((i + 2) % n)];
    Subdivide(out, path->precision, Mid(a, b), b, Mid(b, c));
  }
  if (path->closed) {
    if (!out.empty()) out.push_back(out.front());
  } else {
    Emit(out, p[static_cast<size_t>(n - 1)]);
  }
}

PathPoint Point(const PathComputedPoint& c) { return {c.x, c.y, c.speed}; }

}  // namespace

void Path_Rebuild(CPath* path) {
  path->computed.clear();
  path->length = 0;
  if (path->kind == PATH_KIND_SMOOTH) {
    ComputeSmooth(path);
  } else {
    for (const PathPoint& p : path->points) Emit(path->computed, p);
    if (path->closed && !path->points.empty()) Emit(path->computed, path->points[0]);
  }
  std::vector<PathComputedPoint>& c = path->computed;
  for (size_t i = 1; i < c.size(); ++i) {
    const float dx = c[i].x - c[i - 1].x, dy = c[i].y - c[i - 1].y;
    c[i].distance = c[i - 1].distance + std::sqrt(dx * dx + dy * dy);
  }
  if (!c.empty()) path->length = c.back().distance;
}

double Path_GetLength(const CPath* path) { return path->length; }

const PathPoint& Path_GetPoint(const CPath* path, int32_t n) {
  if (n < 0 || n >= static_cast<int32_t>(path->points.size())) return kDefaultPoint;
  return path->points[static_cast<size_t>(n)];
}

PathPoint Path_GetPosition(const CPath* path, double position) {
  const std::vector<PathComputedPoint>& c = path->computed;
  if (c.empty()) return {0, 0, 100};
  if (c.size() == 1 || path->length == 0) return Point(c.front());
  // Not a number reads as the start: a script's bad arithmetic must not index outside.
  const float t = std::isnan(position) ? 0.0f : std::clamp(static_cast<float>(position), 0.0f, 1.0f);
  if (t == 0) return Point(c.front());
  if (t == 1) return Point(c.back());
  const float d = path->length * t;
  const size_t count = c.size();
  size_t b = count - 2;
  for (size_t i = 0; i + 3 <= count; ++i) {
    if (d < c[i + 1].distance) {
      b = i;
      break;
    }
  }
  const float span = c[b + 1].distance - c[b].distance;
  if (span == 0) return Point(c[b]);
  const float f = (d - c[b].distance) / span;
  return {c[b].x + (c[b + 1].x - c[b].x) * f, c[b].y + (c[b + 1].y - c[b].y) * f,
          c[b].speed + (c[b + 1].speed - c[b].speed) * f};
}

double Path_GetX(const CPath* path, double position) { return Path_GetPosition(path, position).x; }
double Path_GetY(const CPath* path, double position) { return Path_GetPosition(path, position).y; }
double Path_GetSpeed(const CPath* path, double position) { return Path_GetPosition(path, position).speed; }

std::vector<PathPoint> Path_DrawPositions(const CPath* path, float x, float y, bool absolute) {
  std::vector<PathPoint> strip;
  float offsetX = 0, offsetY = 0;
  if (!absolute) {
    const PathPoint start = Path_GetPosition(path, 0);
    offsetX = x - start.x;
    offsetY = y - start.y;
  }
  int32_t n = static_cast<int32_t>(std::nearbyint(path->length * 0.25f));
  if (n <= 0) return strip;
  const int32_t samples = path->closed ? n + 1 : n;
  strip.reserve(static_cast<size_t>(samples));
  for (int32_t i = 0; i < samples; ++i) {
    PathPoint p = Path_GetPosition(path, static_cast<double>(i) / n);
    p.x += offsetX;
    p.y += offsetY;
    strip.push_back(p);
  }
  return strip;
}
