// Shared by the maths builtins and the typed maths calls of compiled code, so both forms
// compute the same thing: the constants, the single-precision geometry rules and the
// choice of argument behind max, min and choose.
#pragma once

#include <cmath>
#include <cstdint>

#include "runner/script/random_generator.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace math_internal {

constexpr double kPi = 3.141592653589793;
constexpr float kPiF = 3.1415927f;  // the float nearest to pi

// A single-precision result just beyond an integer (fractional part below 0.0001 in
// magnitude) becomes that integer, so lengthdir at right angles gives exact 0 and 1
// instead of values like -4.4e-7. Only the part past the integer toward zero counts:
// 2.99999 stays as it is.
inline float SnapNearInteger(float r) {
  const float whole = std::trunc(r);
  return std::fabs(r - whole) < 0.0001f ? whole : r;
}

// Degrees in [0, 360), counter-clockwise with y growing downwards. A zero angle comes
// out as negative zero, as the negation gives it.
inline float PointDirection(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  if (dx == 0.0f) {
    if (dy > 0.0f) return 270.0f;
    if (dy < 0.0f) return 90.0f;
    return 0.0f;
  }
  const float a = std::atan2(dy, dx) * 180.0f / kPiF;
  return a <= 0.0f ? -a : 360.0f - a;
}

// The argument max (greatest) or min picks: the first one, replaced only by a later one
// strictly beyond it, so ties and NaN keep the earlier argument. `readReal(i)` reads
// argument i as a number (with the argument reader's reports).
template <typename ReadReal>
int32_t ExtremeArgumentIndex(int32_t count, ReadReal readReal, bool greatest) {
  int32_t chosen = 0;
  double current = readReal(0);
  for (int32_t i = 1; i < count; ++i) {
    const double d = readReal(i);
    if (greatest ? current < d : current > d) {
      chosen = i;
      current = d;
    }
  }
  return chosen;
}

// The argument choose picks among `count` (at least 1).
inline int32_t ChosenArgumentIndex(int32_t count) {
  // Through a float, as compiled code has always done: a large draw may round up to the
  // count itself, which is then limited to the last argument.
  const uint32_t k = Random_IntBelow(count);
  const double floored = std::floor(static_cast<double>(static_cast<float>(k)));
  return floored < count ? static_cast<int32_t>(floored) : count - 1;
}

// Builtin bodies of one or two numeric arguments: read as double (BkGR) or as float
// (BkGF, computed and returned in single precision), mapped by `f`, the result a number.
// Missing arguments read as undefined, which the reader reports.
template <typename F>
void UnaryReal(BkValue& result, int argc, BkValue* args, F f) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, f(BkGR(a.data(), 0)));
}

template <typename F>
void BinaryReal(BkValue& result, int argc, BkValue* args, F f) {
  FixedArguments<2> a(argc, args);
  const double x = BkGR(a.data(), 0);
  const double y = BkGR(a.data(), 1);
  BkValue_AssignReal(result, f(x, y));
}

// N arguments read as float, in order, handed to `f` as an array.
template <int N, typename F>
void FloatArguments(BkValue& result, int argc, BkValue* args, F f) {
  FixedArguments<N> a(argc, args);
  float values[N];
  for (int i = 0; i < N; ++i) values[i] = BkGF(a.data(), i);
  BkValue_AssignReal(result, static_cast<double>(f(values)));
}

// N arguments read as double, in order.
template <int N, typename F>
void RealArguments(BkValue& result, int argc, BkValue* args, F f) {
  FixedArguments<N> a(argc, args);
  double values[N];
  for (int i = 0; i < N; ++i) values[i] = BkGR(a.data(), i);
  BkValue_AssignReal(result, f(values));
}

}  // namespace math_internal
