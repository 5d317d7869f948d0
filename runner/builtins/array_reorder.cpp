// Reversal and shuffling of a range: array_reverse(_ext) and array_shuffle(_ext).
// In-place forms exchange the raw 16-byte values: a swap keeps every reference, so no
// count changes.
#include <utility>

#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/script/random_generator.h"
#include "runner/value/arguments.h"

namespace {

void SwapElements(ValueArray* array, int32_t i, int32_t j) { std::swap(array->elements[i], array->elements[j]); }

// 8 times count swaps of two drawn positions among `count` elements from `first`, the
// first position drawn before the second, so a seeded game shuffles the same way.
void ShuffleRange(ValueArray* array, int32_t first, int32_t count) {
  if (count <= 0) return;
  const int64_t swaps = static_cast<int64_t>(count) * 8;
  for (int64_t n = 0; n < swaps; ++n) {
    const auto i = static_cast<int32_t>(Random_IntBelow(count));
    const auto j = static_cast<int32_t>(Random_IntBelow(count));
    SwapElements(array, first + i, first + j);
  }
}

}  // namespace

void F_array_reverse(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  ValueArray* reversed = ResultArray_New(result);
  FixedArguments<1> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, false);
  if (!array) return;
  ArrayWalk walk;
  if (!ArrayWalk_FromArguments(walk, argc, args, 1, array->length, "array_reverse")) return;
  ValueArray_EnsureLength(reversed, walk.count);
  for (int32_t m = 0; m < walk.count; ++m)
    ValueArray_StoreElement(result, array->elements[walk.At(m)], self, walk.count - 1 - m);
}

void F_array_reverse_ext(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignReal(result, 0);
  FixedArguments<1> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, true);
  if (!array) return;
  ArrayWalk walk;
  if (!ArrayWalk_FromArguments(walk, argc, args, 1, array->length, "array_reverse_ext")) return;
  for (int32_t m = 0; m < walk.count / 2; ++m) SwapElements(array, walk.At(m), walk.At(walk.count - 1 - m));
  BkValue_AssignReal(result, walk.count);
}

void F_array_shuffle(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignUndefined(result);
  FixedArguments<1> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, false);
  if (!array) return;
  ArrayWalk walk;
  if (!ArrayWalk_FromArguments(walk, argc, args, 1, array->length, "array_shuffle")) return;
  ValueArray* shuffled = ValueArray_Clone(array, g_CurrentArrayOwner, walk.Lowest(), walk.count);
  // The clone counts itself as replacing one of the source's users; here the source
  // keeps all of them, so its count is given back.
  if (g_CopyOnWriteEnabled) ++array->refCount;
  BkValue_Free(result);
  result.flags = 0;
  result.kind = KIND_ARRAY;
  result.arr = shuffled;
  ShuffleRange(shuffled, 0, walk.count);
}

void F_array_shuffle_ext(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignUndefined(result);
  FixedArguments<1> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, true);
  if (!array) return;
  ArrayWalk walk;
  if (!ArrayWalk_FromArguments(walk, argc, args, 1, array->length, "array_shuffle_ext")) return;
  ShuffleRange(array, walk.Lowest(), walk.count);
}
