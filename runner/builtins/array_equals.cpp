// array_equals and the deep comparison behind it.
#include <set>
#include <utility>

#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/operators.h"

namespace {

bool HoldsArray(const BkValue& v) { return BkValue_Kind(v) == KIND_ARRAY; }

// Pairs of records being compared further up: an array that contains itself (directly
// or through others) would otherwise recurse without end. A pair met again counts as
// equal, so the answer is decided by the elements that are not cycles.
using ComparisonsInProgress = std::set<std::pair<const ValueArray*, const ValueArray*>>;

int32_t CompareDeep(ValueArray* a, ValueArray* b, ComparisonsInProgress& inProgress) {
  const int32_t lengthA = a ? a->length : 0;
  const int32_t lengthB = b ? b->length : 0;
  int32_t d = lengthB - lengthA;
  if (d != 0 || lengthA == 0) return d;
  if (!inProgress.emplace(a, b).second) return 0;
  for (int32_t i = 0; i < lengthA && d == 0; ++i) {
    const BkValue& ea = a->elements[i];
    const BkValue& eb = b->elements[i];
    if (HoldsArray(ea) && HoldsArray(eb))
      d = CompareDeep(ea.arr, eb.arr, inProgress);
    else
      d = BkValue_Compare(eb, ea, g_CompareEpsilon, false);
  }
  inProgress.erase({a, b});
  return d;
}

}  // namespace

int32_t ValueArray_CompareDeep(ValueArray* a, ValueArray* b) {
  ComparisonsInProgress inProgress;
  return CompareDeep(a, b, inProgress);
}

void F_array_equals(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignBool(result, false);
  // Two present arguments are still compared after a wrong count.
  if (argc != 2) ShowRuntimeError("array_equals :: takes 2 arguments");
  if (argc < 2) return;
  // The reader reports a value that is not an array; an array without a record
  // compares as an empty one.
  for (int n = 0; n < 2; ++n) {
    Arg_GetArray(args, n, false);
    if (!HoldsArray(args[n])) return;
  }
  BkValue_AssignBool(result, ValueArray_CompareDeep(args[0].arr, args[1].arr) == 0);
}
