// Plane and space geometry. The rows that read their arguments as float compute in
// single precision (pi as the nearest float) and widen only the result, so positions
// and angles round as instance motion does; the plain dot products stay in double.
#include <cmath>

#include "runner/builtins/math_builtins.h"
#include "runner/builtins/math_internal.h"
#include "runner/builtins/math_typed_calls.h"

using math_internal::FloatArguments;
using math_internal::RealArguments;

void F_point_distance(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FloatArguments<4>(result, argc, args, [](const float* v) {
    const float dx = v[2] - v[0];
    const float dy = v[3] - v[1];
    return std::sqrt(dx * dx + dy * dy);
  });
}

void F_point_distance_3d(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FloatArguments<6>(result, argc, args, [](const float* v) {
    const float dx = v[3] - v[0];
    const float dy = v[4] - v[1];
    const float dz = v[5] - v[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  });
}

void F_point_direction(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FloatArguments<4>(result, argc, args, [](const float* v) { return MathPointDirection(v[0], v[1], v[2], v[3]); });
}

void F_lengthdir_x(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FloatArguments<2>(result, argc, args, [](const float* v) { return MathLengthDirX(v[0], v[1]); });
}

void F_lengthdir_y(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FloatArguments<2>(result, argc, args, [](const float* v) { return MathLengthDirY(v[0], v[1]); });
}

void F_angle_difference(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  // The C remainder keeps the dividend's sign; adding 540 first brings every angle into
  // the positive range before the second remainder.
  FloatArguments<2>(result, argc, args, [](const float* v) {
    return std::fmod(std::fmod(v[0] - v[1], 360.0f) + 540.0f, 360.0f) - 180.0f;
  });
}

void F_dot_product(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  RealArguments<4>(result, argc, args, [](const double* v) { return v[0] * v[2] + v[1] * v[3]; });
}

void F_dot_product_3d(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  RealArguments<6>(result, argc, args, [](const double* v) { return v[0] * v[3] + v[1] * v[4] + v[2] * v[5]; });
}

void F_dot_product_normalised(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  // No guard against a zero-length vector: the quotient is then NaN or infinite.
  FloatArguments<4>(result, argc, args, [](const float* v) {
    const float lengths = std::sqrt(v[0] * v[0] + v[1] * v[1]) * std::sqrt(v[2] * v[2] + v[3] * v[3]);
    return (v[0] * v[2] + v[1] * v[3]) / lengths;
  });
}

void F_dot_product_3d_normalised(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FloatArguments<6>(result, argc, args, [](const float* v) {
    const float lengths = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) * std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
    return (v[0] * v[3] + v[1] * v[4] + v[2] * v[5]) / lengths;
  });
}
