// Rounding, powers and logarithms. Only sqrt tests its domain; the logarithms, power and
// exp hand out-of-domain inputs to the C library and give its NaN or infinity.
#include <cmath>

#include "runner/builtins/math_builtins.h"
#include "runner/builtins/math_internal.h"
#include "runner/builtins/math_typed_calls.h"
#include "runner/base/runtime_error.h"
#include "runner/value/operators.h"

using math_internal::BinaryReal;
using math_internal::UnaryReal;

namespace {

// Half to even under the default rounding mode, through a 64-bit integer, so -0.5 gives
// a positive 0. Values beyond the int64 range are already integers and stay unchanged.
double RoundHalfEven(double x) {
  if (!std::isfinite(x)) return x;
  if (std::fabs(x) >= 9223372036854775808.0) return x;
  return static_cast<double>(std::llrint(x));
}

}  // namespace

void F_abs(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, MathAbs);
}

void F_sign(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, MathSign);
}

void F_round(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, RoundHalfEven);
}

void F_floor(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, [](double x) { return std::floor(x); });
}

void F_ceil(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, [](double x) { return std::ceil(x); });
}

void F_frac(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, [](double x) { return x - std::trunc(x); });
}

void F_sqr(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, [](double x) { return x * x; });
}

void F_sqrt(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  const double x = BkGR(a.data(), 0);
  // Tiny negatives are rounding noise of a computed square and count as 0.
  if (x >= -g_CompareEpsilon) {
    BkValue_AssignReal(result, std::sqrt(x > 0.0 ? x : 0.0));
    return;
  }
  if (std::isnan(x))
    ShowRuntimeError("Cannot apply sqrt to NaN");
  else
    ShowRuntimeError("Cannot apply sqrt to negative number.");
}

void F_power(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BinaryReal(result, argc, args, [](double x, double n) { return std::pow(x, n); });
}

void F_exp(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, [](double x) { return std::exp(x); });
}

void F_ln(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, [](double x) { return std::log(x); });
}

void F_log10(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  UnaryReal(result, argc, args, [](double x) { return std::log10(x); });
}

void F_log2(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  // A quotient of natural logarithms, not the C log2: games depend on its last bits.
  UnaryReal(result, argc, args, [](double x) { return std::log(x) / std::log(2.0); });
}

void F_logn(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BinaryReal(result, argc, args, [](double n, double x) { return std::log(x) / std::log(n); });
}
