// The typed maths routines of compiled code.
#include "runner/builtins/math_typed_calls.h"

#include <cmath>

#include "runner/builtins/math_internal.h"
#include "runner/script/random_generator.h"
#include "runner/value/arguments.h"

using namespace math_internal;

double MathAbs(double x) { return std::fabs(x); }

double MathSign(double x) {
  if (x > 0.0) return 1.0;
  if (x == 0.0) return 0.0;
  return -1.0;  // negative, and NaN
}

double MathClamp(double value, double min, double max) {
  const double m = min > value ? min : value;
  return max < m ? max : m;
}

double MathSin(double radians) { return std::sin(radians); }

double MathCos(double radians) { return std::cos(radians); }

double MathDegToRad(double degrees) { return degrees * kPi / 180.0; }

double MathRandom(double x) { return Random_Real(1.0) * x; }

double MathRandomRange(double a, double b) {
  const double lo = a < b ? a : b;
  const double span = a < b ? b - a : a - b;
  return lo + Random_Real(1.0) * span;
}

double MathIRandom(int64_t n) {
  // Wrapping arithmetic: n + 1 of the largest int64 is the smallest, never 0.
  const uint64_t widened = n >= 0 ? static_cast<uint64_t>(n) + 1 : static_cast<uint64_t>(n) - 1;
  return static_cast<double>(Random_Int64(static_cast<int64_t>(widened)));
}

double MathIRandomRange(int64_t a, int64_t b) {
  // |b - a| + 1 in wrapping 64-bit arithmetic: at most 2^63 + 1, so never 0 even when
  // the difference itself wraps.
  const uint64_t difference = static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
  const uint64_t magnitude = static_cast<int64_t>(difference) < 0 ? 0 - difference : difference;
  const int64_t offset = Random_Int64(static_cast<int64_t>(magnitude + 1));
  const int64_t lo = a < b ? a : b;
  return static_cast<double>(static_cast<int64_t>(static_cast<uint64_t>(lo) + static_cast<uint64_t>(offset)));
}

float MathLengthDirX(float length, float direction) {
  return SnapNearInteger(length * std::cos(direction * kPiF / 180.0f));
}

float MathLengthDirY(float length, float direction) {
  return SnapNearInteger(-(length * std::sin(direction * kPiF / 180.0f)));
}

float MathPointDirection(float x1, float y1, float x2, float y2) { return PointDirection(x1, y1, x2, y2); }

BkValue& MathMaxOfArgs(BkValue& result, int32_t count, BkValue** args) {
  if (count <= 0) {
    BkValue_AssignReal(result, 0.0);
    return result;
  }
  const int32_t chosen = ExtremeArgumentIndex(count, [&](int32_t i) { return BkGR(args[i], 0); }, true);
  BkValue_Assign(result, *args[chosen]);
  return result;
}

BkValue& MathMinOfArgs(BkValue& result, int32_t count, BkValue** args) {
  if (count <= 0) {
    BkValue_AssignReal(result, 0.0);
    return result;
  }
  const int32_t chosen = ExtremeArgumentIndex(count, [&](int32_t i) { return BkGR(args[i], 0); }, false);
  BkValue_Assign(result, *args[chosen]);
  return result;
}

BkValue& MathChoose(BkValue& result, int32_t count, BkValue** args) {
  if (count <= 0) {
    BkValue_AssignReal(result, 0.0);
    return result;
  }
  // Assign, not release-then-copy: the result may be one of the caller's arguments.
  BkValue_Assign(result, *args[ChosenArgumentIndex(count)]);
  return result;
}
