// The drawn form of a path and positions along it.
#include <algorithm>
#include <cmath>

#include "runner/instance/path.h"

namespace {

const PathPoint kDefaultPoint{0, 0, 1};

PathPoint Mid(const PathPoint& a, const PathPoint& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2};
}

// The quadratic curve from `from` through the pull of `corner` to `to`, without its
// first point (the caller has it already).
void AppendCorner(std::vector<PathPoint>& out, const PathPoint& from, const PathPoint& corner, const PathPoint& to,
                  int32_t steps) {
  for (int32_t i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const float a = (1 - t) * (1 - t), b = 2 * (1 - t) * t, c = t * t;
    out.push_back({a * from.x + b * corner.x + c * to.x, a * from.y + b * corner.y + c * to.y,
                   a * from.speed + b * corner.speed + c * to.speed});
  }
}

void BuildSmooth(CPath* path) {
  const std::vector<PathPoint>& p = path->points;
  const size_t n = p.size();
  const int32_t steps = 1 << std::clamp(path->precision, 1, 8);
  std::vector<PathPoint>& out = path->drawn;
  if (path->closed) {
    // Every point is a corner; the curve starts and ends between the last and first.
    PathPoint start = Mid(p[n - 1], p[0]);
    out.push_back(start);
    for (size_t i = 0; i < n; ++i) {
      const PathPoint from = Mid(p[(i + n - 1) % n], p[i]);
      const PathPoint to = Mid(p[i], p[(i + 1) % n]);
      AppendCorner(out, from, p[i], to, steps);
    }
    return;
  }
  // Open: the ends stay where they are; the inner points are corners.
  out.push_back(p[0]);
  out.push_back(Mid(p[0], p[1]));
  for (size_t i = 1; i + 1 < n; ++i) AppendCorner(out, Mid(p[i - 1], p[i]), p[i], Mid(p[i], p[i + 1]), steps);
  out.push_back(p[n - 1]);
}

// The drawn point at a relative position.
PathPoint PointAt(const CPath* path, double position) {
  const std::vector<PathPoint>& drawn = path->drawn;
  if (drawn.empty()) return kDefaultPoint;
  if (drawn.size() == 1 || path->length <= 0) return drawn[0];
  if (std::isnan(position)) position = 0;
  const double target = std::clamp(position, 0.0, 1.0) * path->length;
  const auto after = std::upper_bound(path->distances.begin(), path->distances.end(), target);
  if (after == path->distances.end() || std::isnan(target)) return drawn.back();
  if (after == path->distances.begin()) return drawn.front();
  const size_t i = static_cast<size_t>(after - path->distances.begin());
  const double span = path->distances[i] - path->distances[i - 1];
  const double t = span > 0 ? (target - path->distances[i - 1]) / span : 0;
  const PathPoint& a = drawn[i - 1];
  const PathPoint& b = drawn[i];
  return {static_cast<float>(a.x + (b.x - a.x) * t), static_cast<float>(a.y + (b.y - a.y) * t),
          static_cast<float>(a.speed + (b.speed - a.speed) * t)};
}

}  // namespace

void Path_Rebuild(CPath* path) {
  path->drawn.clear();
  path->distances.clear();
  path->length = 0;
  const size_t n = path->points.size();
  if (n == 0) return;
  if (path->kind == PATH_KIND_SMOOTH && n >= 3) {
    BuildSmooth(path);
  } else {
    path->drawn = path->points;
    if (path->closed && n > 1) path->drawn.push_back(path->points[0]);
  }
  path->distances.push_back(0);
  for (size_t i = 1; i < path->drawn.size(); ++i) {
    const PathPoint& a = path->drawn[i - 1];
    const PathPoint& b = path->drawn[i];
    path->length += std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
    path->distances.push_back(path->length);
  }
}

double Path_GetLength(const CPath* path) { return path->length; }

const PathPoint& Path_GetPoint(const CPath* path, int32_t n) {
  if (n < 0 || n >= static_cast<int32_t>(path->points.size())) return kDefaultPoint;
  return path->points[static_cast<size_t>(n)];
}

double Path_GetX(const CPath* path, double position) { return PointAt(path, position).x; }
double Path_GetY(const CPath* path, double position) { return PointAt(path, position).y; }
double Path_GetSpeed(const CPath* path, double position) { return PointAt(path, position).speed; }
