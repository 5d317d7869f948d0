// Trigonometry in radians and degrees. Degree conversions multiply first (x * pi / 180),
// which is what pins their last bits.
#include <cmath>

#include "runner/builtins/math_builtins.h"
#include "runner/builtins/math_internal.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/operators.h"

using math_internal::BinaryReal;
using math_internal::kPi;
using math_internal::UnaryReal;

namespace {

double DegreesToRadians(double degrees) { return degrees * kPi / 180.0; }
double RadiansToDegrees(double radians) { return radians * 180.0 / kPi; }

// The inverse functions accept values up to the comparison epsilon outside [-1, 1] (the
// rounding noise of computed sines) and clamp them; false for anything further out,
// NaN included.
bool InUnitDomain(double& x) {
  const double e = g_CompareEpsilon;
  if (!(x >= -1.0 - e && x <= 1.0 + e)) return false;
  x = x < -1.0 ? -1.0 : (x > 1.0 ? 1.0 : x);
  return true;
}

}  // namespace

void F_sin(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, [](double x) { return std::sin(x); });
}

void F_cos(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, [](double x) { return std::cos(x); });
}

void F_tan(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, [](double x) { return std::tan(x); });
}

void F_arcsin(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  double x = BkGF(a.data(), 0);  // read in single precision, then widened
  if (!InUnitDomain(x)) {
    ShowRuntimeError("Error in function arcsin().");
    return;
  }
  BkValue_AssignReal(result, std::asin(x));
}

void F_arccos(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, 0.0);
  double x = BkGR(a.data(), 0);
  if (!InUnitDomain(x)) {
    ShowRuntimeError("Error in function arccos().");
    return;
  }
  BkValue_AssignReal(result, std::acos(x));
}

void F_arctan(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, [](double x) { return std::atan(x); });
}

void F_arctan2(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BinaryReal(result, argc, args, [](double y, double x) { return std::atan2(y, x); });
}

void F_dsin(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, [](double x) { return std::sin(DegreesToRadians(x)); });
}

void F_dcos(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, [](double x) { return std::cos(DegreesToRadians(x)); });
}

void F_dtan(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, [](double x) { return std::tan(DegreesToRadians(x)); });
}

void F_darcsin(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  double x = BkGR(a.data(), 0);
  if (!InUnitDomain(x)) {
    ShowRuntimeError("Error in function arcsin().");
    return;
  }
  BkValue_AssignReal(result, RadiansToDegrees(std::asin(x)));
}

void F_darccos(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, 0.0);
  double x = BkGR(a.data(), 0);
  if (!InUnitDomain(x)) {
    ShowRuntimeError("Error in function arccos().");
    return;
  }
  BkValue_AssignReal(result, RadiansToDegrees(std::acos(x)));
}

void F_darctan(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, [](double x) { return RadiansToDegrees(std::atan(x)); });
}

void F_darctan2(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BinaryReal(result, argc, args, [](double y, double x) { return RadiansToDegrees(std::atan2(y, x)); });
}

void F_degtorad(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, DegreesToRadians);
}

void F_radtodeg(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, RadiansToDegrees);
}
