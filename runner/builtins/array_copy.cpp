// array_copy: copies a range of one array into another (or the same) array.
//
// The visited source elements are first taken as counted copies, then stored from the
// last to the first: the destination grows once, and a copy within one array reads no
// element that it has already overwritten.
#include <algorithm>
#include <vector>

#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"

namespace {

// Counted copies released on every exit.
struct ValueCopies {
  std::vector<BkValue> values;
  ~ValueCopies() {
    for (BkValue& v : values) BkValue_Free(v);
  }
};

}  // namespace

void F_array_copy(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignUndefined(result);
  if (argc != 5) {
    ShowRuntimeError("array_copy :: takes 5 arguments");
    return;
  }
  ValueArray* destination = Arg_GetArray(args, 0, true);
  if (!destination) return;
  ValueArray* source = Arg_GetArray(args, 2, false);
  if (!source) return;
  double at = BkGR(args, 1);
  const double sourceIndex = BkGR(args, 3);
  const double length = BkGR(args, 4);
  if (source->length == 0) return;

  const ArrayWalk walk = ArrayWalk_Make(sourceIndex, length, source->length);
  if (at < 0) at = std::max(at + destination->length, 0.0);
  // NaN counts as 0; the last index written must fit the array's 32-bit length.
  if (!(at >= 0)) at = 0;
  if (at + walk.count > INT32_MAX) return;

  ValueCopies copies;
  copies.values.reserve(static_cast<size_t>(walk.count));
  for (int32_t m = 0; m < walk.count; ++m) {
    BkValue copy;
    BkValue_InitCopy(copy, source->elements[walk.At(m)]);
    copies.values.push_back(copy);
  }
  for (int32_t m = walk.count - 1; m >= 0; --m)
    ValueArray_StoreElement(args[0], copies.values[static_cast<size_t>(m)], self, static_cast<int32_t>(at + m));
}
