// Aggregates over any number of arguments, and clamp and lerp.
#include <vector>

#include "runner/builtins/math_builtins.h"
#include "runner/builtins/math_internal.h"
#include "runner/builtins/math_typed_calls.h"
#include "runner/value/arguments.h"

using math_internal::ExtremeArgumentIndex;
using math_internal::RealArguments;

namespace {

// max and min copy the chosen argument with its own kind: a numeric string stays a string.
void ExtremeArgument(BkValue& result, int argc, BkValue* args, bool greatest) {
  if (argc <= 0 || !args) {
    BkValue_AssignReal(result, 0.0);
    return;
  }
  const int32_t chosen = ExtremeArgumentIndex(argc, [&](int32_t i) { return BkGR(args, i); }, greatest);
  BkValue_Assign(result, args[chosen]);
}

// The median's order: a difference of 0 is equal, any other orders by its sign, and a
// NaN difference counts as greater. That is no strict weak order once NaN is among the
// values, so the sort is a plain insertion sort that stays within the array whatever
// the comparisons answer.
bool SortsAfter(double a, double b) {
  const double d = a - b;
  if (d == 0.0) return false;
  return !(d < 0.0);
}

void InsertionSort(double* values, int32_t count) {
  for (int32_t i = 1; i < count; ++i) {
    const double v = values[i];
    int32_t j = i;
    while (j > 0 && SortsAfter(values[j - 1], v)) {
      values[j] = values[j - 1];
      --j;
    }
    values[j] = v;
  }
}

}  // namespace

void F_max(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  ExtremeArgument(result, argc, args, true);
}

void F_min(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  ExtremeArgument(result, argc, args, false);
}

void F_mean(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  if (argc <= 0 || !args) {
    BkValue_AssignReal(result, 0.0);
    return;
  }
  double sum = 0.0;
  for (int i = 0; i < argc; ++i) sum += BkGR(args, i);
  BkValue_AssignReal(result, sum / argc);
}

void F_median(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  if (argc <= 0 || !args) {
    BkValue_AssignReal(result, 0.0);
    return;
  }
  // On the stack for the usual handful of arguments; a long call takes the heap.
  constexpr int kInline = 64;
  double inlineValues[kInline];
  std::vector<double> heapValues;
  double* values = inlineValues;
  if (argc > kInline) {
    heapValues.resize(static_cast<size_t>(argc));
    values = heapValues.data();
  }
  for (int i = 0; i < argc; ++i) values[i] = BkGR(args, i);
  InsertionSort(values, argc);
  BkValue_AssignReal(result, values[argc / 2]);
}

void F_clamp(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  RealArguments<3>(result, argc, args, [](const double* v) { return MathClamp(v[0], v[1], v[2]); });
}

void F_lerp(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  RealArguments<3>(result, argc, args, [](const double* v) { return v[2] * (v[1] - v[0]) + v[0]; });
}
