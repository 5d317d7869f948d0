// Path points, transforms and settings. Every change rebuilds the drawn path, so
// lengths and positions are always those of the current points.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "runner/instance/path.h"

namespace {

bool InList(const CPath* path, int32_t n) { return n >= 0 && n < static_cast<int32_t>(path->points.size()); }

// The centre of the points' bounding box.
void Centre(const CPath* path, float* cx, float* cy) {
  if (path->points.empty()) {
    *cx = *cy = 0;
    return;
  }
  float minX = path->points[0].x, maxX = minX, minY = path->points[0].y, maxY = minY;
  for (const PathPoint& p : path->points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  *cx = (minX + maxX) / 2;
  *cy = (minY + maxY) / 2;
}

}  // namespace

void Path_AddPoint(CPath* path, float x, float y, float speed) {
  path->points.push_back({x, y, speed});
  Path_Rebuild(path);
}

void Path_InsertPoint(CPath* path, int32_t n, float x, float y, float speed) {
  if (n < 0 || n > static_cast<int32_t>(path->points.size())) return;
  path->points.insert(path->points.begin() + n, PathPoint{x, y, speed});
  Path_Rebuild(path);
}

void Path_ChangePoint(CPath* path, int32_t n, float x, float y, float speed) {
  if (!InList(path, n)) return;
  path->points[static_cast<size_t>(n)] = {x, y, speed};
  Path_Rebuild(path);
}

void Path_DeletePoint(CPath* path, int32_t n) {
  if (!InList(path, n)) return;
  path->points.erase(path->points.begin() + n);
  Path_Rebuild(path);
}

void Path_ClearPoints(CPath* path) {
  path->points.clear();
  Path_Rebuild(path);
}

void Path_AppendPath(CPath* path, const CPath* source) {
  if (!source || source->points.empty()) return;
  const std::vector<PathPoint> added = source->points;  // the source may be the path itself
  path->points.insert(path->points.end(), added.begin(), added.end());
  Path_Rebuild(path);
}

void Path_Reverse(CPath* path) {
  std::reverse(path->points.begin(), path->points.end());
  Path_Rebuild(path);
}

void Path_Mirror(CPath* path) {
  float cx, cy;
  Centre(path, &cx, &cy);
  for (PathPoint& p : path->points) p.x = 2 * cx - p.x;
  Path_Rebuild(path);
}

void Path_Flip(CPath* path) {
  float cx, cy;
  Centre(path, &cx, &cy);
  for (PathPoint& p : path->points) p.y = 2 * cy - p.y;
  Path_Rebuild(path);
}

void Path_Rotate(CPath* path, float angle) {
  float cx, cy;
  Centre(path, &cx, &cy);
  // Screen y grows downwards, so a counter-clockwise turn subtracts from y.
  const double radians = angle * std::numbers::pi / 180.0;
  const double c = std::cos(radians), s = std::sin(radians);
  for (PathPoint& p : path->points) {
    const double dx = p.x - cx, dy = p.y - cy;
    p.x = static_cast<float>(cx + dx * c + dy * s);
    p.y = static_cast<float>(cy - dx * s + dy * c);
  }
  Path_Rebuild(path);
}

void Path_Rescale(CPath* path, float xScale, float yScale) {
  float cx, cy;
  Centre(path, &cx, &cy);
  for (PathPoint& p : path->points) {
    p.x = cx + (p.x - cx) * xScale;
    p.y = cy + (p.y - cy) * yScale;
  }
  Path_Rebuild(path);
}

void Path_Shift(CPath* path, float x, float y) {
  for (PathPoint& p : path->points) {
    p.x += x;
    p.y += y;
  }
  Path_Rebuild(path);
}

void Path_SetKind(CPath* path, int32_t kind) {
  path->kind = kind == PATH_KIND_SMOOTH ? PATH_KIND_SMOOTH : PATH_KIND_STRAIGHT;
  Path_Rebuild(path);
}

void Path_SetClosed(CPath* path, bool closed) {
  path->closed = closed;
  Path_Rebuild(path);
}

void Path_SetPrecision(CPath* path, int32_t precision) {
  path->precision = std::clamp(precision, 0, 8);
  Path_Rebuild(path);
}

int32_t Path_GetKind(const CPath* path) { return path->kind; }
bool Path_GetClosed(const CPath* path) { return path->closed; }
int32_t Path_GetPrecision(const CPath* path) { return path->precision; }
int32_t Path_GetNumber(const CPath* path) { return static_cast<int32_t>(path->points.size()); }
