// Points and rectangles against rectangles, circles and triangles. Rectangles and
// circles are measured in single precision, triangles in double precision; the results
// depend only on the arguments.
#include <algorithm>
#include <cmath>

#include "runner/builtins/collision_builtin_support.h"
#include "runner/builtins/collision_builtins.h"
#include "runner/instance/instance_queries.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

// 0 apart, 1 source inside, 2 overlapping.
constexpr double kApart = 0, kInside = 1, kOverlap = 2;

}  // namespace

void F_point_in_rectangle(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  CollisionResult_SetBool(result, false);
  FixedArguments<6> a(argc, args);
  const float px = BkGF(a.data(), 0), py = BkGF(a.data(), 1);
  const float x1 = BkGF(a.data(), 2), y1 = BkGF(a.data(), 3), x2 = BkGF(a.data(), 4), y2 = BkGF(a.data(), 5);
  CollisionResult_SetBool(result, x1 <= px && px <= x2 && y1 <= py && py <= y2);
}

void F_point_in_triangle(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  CollisionResult_SetBool(result, false);
  FixedArguments<8> a(argc, args);
  double v[8];
  for (int i = 0; i < 8; ++i) v[i] = BkGR(a.data(), i);
  CollisionResult_SetBool(result, Geometry_PointInTriangle(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
}

void F_point_in_circle(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  CollisionResult_SetBool(result, false);
  FixedArguments<5> a(argc, args);
  const float dx = BkGF(a.data(), 0) - BkGF(a.data(), 2), dy = BkGF(a.data(), 1) - BkGF(a.data(), 3);
  CollisionResult_SetBool(result, std::sqrt(dx * dx + dy * dy) <= BkGF(a.data(), 4));
}

void F_rectangle_in_rectangle(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignReal(result, kApart);
  FixedArguments<8> a(argc, args);
  float v[8];
  for (int i = 0; i < 8; ++i) v[i] = BkGF(a.data(), i);
  const float sl = std::min(v[0], v[2]), sr = std::max(v[0], v[2]), st = std::min(v[1], v[3]), sb = std::max(v[1], v[3]);
  const float dl = std::min(v[4], v[6]), dr = std::max(v[4], v[6]), dt = std::min(v[5], v[7]), db = std::max(v[5], v[7]);
  if (sl >= dl && sr <= dr && st >= dt && sb <= db)
    BkValue_AssignReal(result, kInside);
  else if (sl <= dr && dl <= sr && st <= db && dt <= sb)
    BkValue_AssignReal(result, kOverlap);
}

void F_rectangle_in_circle(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignReal(result, kApart);
  FixedArguments<7> a(argc, args);
  const float sx1 = BkGF(a.data(), 0), sy1 = BkGF(a.data(), 1), sx2 = BkGF(a.data(), 2), sy2 = BkGF(a.data(), 3);
  const float cx = BkGF(a.data(), 4), cy = BkGF(a.data(), 5), rad = BkGF(a.data(), 6);
  const float r2 = rad * rad;
  // The point of the rectangle nearest the centre (corners in the given order).
  const float nx = std::max(sx1, std::min(cx, sx2)), ny = std::max(sy1, std::min(cy, sy2));
  if (r2 < (nx - cx) * (nx - cx) + (ny - cy) * (ny - cy)) return;
  auto within = [&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r2; };
  const bool all = within(sx1, sy1) && within(sx2, sy1) && within(sx2, sy2) && within(sx1, sy2);
  BkValue_AssignReal(result, all ? kInside : kOverlap);
}

void F_rectangle_in_triangle(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignReal(result, kApart);
  FixedArguments<10> a(argc, args);
  double v[10];
  for (int i = 0; i < 10; ++i) v[i] = BkGR(a.data(), i);
  const double sx1 = v[0], sy1 = v[1], sx2 = v[2], sy2 = v[3];
  const double x1 = v[4], y1 = v[5], x2 = v[6], y2 = v[7], x3 = v[8], y3 = v[9];
  const double corners[4][2] = {{sx1, sy1}, {sx2, sy1}, {sx2, sy2}, {sx1, sy2}};
  int inside = 0;
  for (const auto& c : corners) inside += Geometry_PointInTriangle(c[0], c[1], x1, y1, x2, y2, x3, y3);
  if (inside == 4) {
    BkValue_AssignReal(result, kInside);
    return;
  }
  if (inside > 0) {
    BkValue_AssignReal(result, kOverlap);
    return;
  }
  // No corner inside: apart when some axis separates the projections (touching counts).
  const GeometryPoint triangle[3] = {{float(x1), float(y1)}, {float(x2), float(y2)}, {float(x3), float(y3)}};
  GeometryPoint rectangle[4];
  for (int i = 0; i < 4; ++i) rectangle[i] = {float(corners[i][0]), float(corners[i][1])};
  const GeometryPoint axes[5] = {{0, 1},
                                 {1, 0},
                                 {float(-(y2 - y1)), float(x2 - x1)},
                                 {float(-(y3 - y2)), float(x3 - x2)},
                                 {float(-(y1 - y3)), float(x1 - x3)}};
  for (const GeometryPoint& axis : axes) {
    float tMin, tMax, rMin, rMax;
    Geometry_ProjectPoints(triangle, 3, axis, &tMin, &tMax);
    Geometry_ProjectPoints(rectangle, 4, axis, &rMin, &rMax);
    if (tMin >= rMax || rMin >= tMax) return;
  }
  BkValue_AssignReal(result, kOverlap);
}
