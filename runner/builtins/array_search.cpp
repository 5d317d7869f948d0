// Searching a range of an array for a value: array_get_index, array_contains and
// array_contains_ext. Equality is BkValue_Compare with the comparison epsilon.
#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/value/arguments.h"
#include "runner/value/operators.h"

namespace {

bool Equal(const BkValue& element, const BkValue& value) {
  return BkValue_Compare(element, value, g_CompareEpsilon, false) == 0;
}

// The index of the first visited element equal to args[1], or -1; false when the call
// ended early (refused array, bounds warning).
bool FindValue(int argc, BkValue* args, const char* name, int32_t& found) {
  found = -1;
  FixedArguments<2> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, false);
  if (!array) return false;
  ArrayWalk walk;
  if (!ArrayWalk_FromArguments(walk, argc, args, 2, array->length, name)) return false;
  for (int32_t m = 0; m < walk.count; ++m) {
    const int32_t i = walk.At(m);
    if (Equal(array->elements[i], a[1])) {
      found = i;
      break;
    }
  }
  return true;
}

}  // namespace

void F_array_get_index(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  int32_t found;
  FindValue(argc, args, "array_get_index", found);
  BkValue_AssignReal(result, found);
}

void F_array_contains(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  int32_t found;
  FindValue(argc, args, "array_contains", found);
  BkValue_AssignBool(result, found >= 0);
}

void F_array_contains_ext(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignBool(result, false);
  FixedArguments<3> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, false);
  if (!array) return;
  ValueArray* values = Arg_GetArray(a.data(), 1, false);
  if (!values) return;
  const bool requireAll = argc > 2 && BkGB(a.data(), 2);
  if (values->length == 0) {
    BkValue_AssignBool(result, true);
    return;
  }
  ArrayWalk walk;
  if (!ArrayWalk_FromArguments(walk, argc, args, 3, array->length, "array_contains_ext")) return;
  // With the flag, each visited element that equals some value counts once; all are
  // found when the count reaches the number of values.
  int32_t matching = 0;
  for (int32_t m = 0; m < walk.count; ++m) {
    const BkValue& element = array->elements[walk.At(m)];
    for (int32_t v = 0; v < values->length; ++v) {
      if (!Equal(element, values->elements[v])) continue;
      if (!requireAll) {
        BkValue_AssignBool(result, true);
        return;
      }
      ++matching;
      break;
    }
  }
  BkValue_AssignBool(result, requireAll && matching == values->length);
}
