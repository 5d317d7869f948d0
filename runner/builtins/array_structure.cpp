// Creating arrays, changing their size, and taking elements out: array_create(_ext),
// array_resize, array_push, array_pop, array_shift, array_insert, array_delete,
// array_first and array_last.
//
// Builtins that add several elements write from the highest index down, so the array
// grows once; removals move the remaining elements as raw memory (a move keeps every
// reference where it was, so no count changes).
#include <cstring>

#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"

namespace {

void MoveElements(ValueArray* array, int32_t to, int32_t from, int32_t count) {
  if (count > 0) memmove(static_cast<void*>(array->elements + to), array->elements + from, sizeof(BkValue) * static_cast<size_t>(count));
}

// Zero storage reads as the number 0.
void ZeroElements(ValueArray* array, int32_t from, int32_t count) {
  if (count > 0) memset(static_cast<void*>(array->elements + from), 0, sizeof(BkValue) * static_cast<size_t>(count));
}

// Writes values[0..count) at `at`, last first, as the array's owner (so the write never
// copies the array), through the slot writer that grows the array.
void WriteValuesAt(BkValue& arrayValue, BkObjectBase* self, int32_t at, const BkValue* values, int32_t count) {
  ArrayOwnerScope owner(arrayValue.arr->ownerTag);
  for (int32_t k = count - 1; k >= 0; --k) Slot_WriteIndexed(arrayValue, values[k], self, at + k);
}

}  // namespace

void F_array_create(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  ValueArray* array = ResultArray_New(result);
  if (argc < 1) return;
  const int32_t n = BkGI32(args, 0);
  if (n <= 0) return;
  if (argc < 2) {
    ValueArray_EnsureLength(array, n);
    return;
  }
  // Every element shares the one value: a string's text, an array (under copy-on-write)
  // or a struct.
  for (int32_t i = n - 1; i >= 0; --i) ValueArray_StoreElement(result, args[1], self, i);
}

void F_array_create_ext(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  ValueArray* array = ResultArray_New(result);
  if (argc < 1) return;
  FixedArguments<2> a(argc, args);
  const int32_t n = BkGI32(a.data(), 0);
  const BkValue* callback = Arg_GetCallable(a.data(), 1, self, other);
  if (!callback || n <= 0) return;
  ValueArray_EnsureLength(array, n);
  ElementCallback call(self, other, *callback);
  for (int32_t i = 0; i < n; ++i) {
    if (!call.CallWithIndex(i)) return;
    ValueArray_StoreElement(result, call.Result(), self, i);
  }
}

void F_array_resize(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignUndefined(result);
  FixedArguments<2> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, true);
  if (!array) return;
  ValueArray_Resize(array, BkGI32(a.data(), 1));
}

void F_array_push(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignUndefined(result);
  FixedArguments<1> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, true);
  if (!array) return;
  array->flags |= ARRAY_FLAG_GROW_BY_HALF;
  if (argc < 2) return;
  WriteValuesAt(a[0], self, array->length, args + 1, argc - 1);
}

void F_array_pop(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignUndefined(result);
  FixedArguments<1> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, true);
  if (!array || array->length == 0) return;
  BkValue& last = array->elements[array->length - 1];
  BkValue_Assign(result, last);
  ArrayElement_Clear(last);
  --array->length;
}

void F_array_shift(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignUndefined(result);
  FixedArguments<1> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, true);
  if (!array || array->length == 0) return;
  BkValue_Assign(result, array->elements[0]);
  ArrayElement_Clear(array->elements[0]);
  const int32_t length = array->length;
  MoveElements(array, 0, 1, length - 1);
  BkValue& freed = array->elements[length - 1];
  freed.flags = 0;
  BkValue_ConstructUnset(freed);
  array->length = length - 1;
}

void F_array_insert(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignUndefined(result);
  FixedArguments<1> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, true);
  if (argc < 3) {
    ShowRuntimeError("array_insert :: takes at least 3 arguments.");
    return;
  }
  if (!array) return;
  const int32_t length = array->length;
  int32_t index = BkGI32(args, 1);
  if (index < -length) index = -length;
  if (index < 0) index += length;
  const int32_t count = argc - 2;
  // Beyond this the indices no longer fit the array's 32-bit length.
  if (static_cast<int64_t>(index) + count > INT32_MAX || static_cast<int64_t>(length) + count > INT32_MAX) return;
  ValueArray_EnsureLength(array, length + count);
  if (index < length) {
    MoveElements(array, index + count, index, length - index);
    ZeroElements(array, index, count);
  }
  WriteValuesAt(a[0], self, index, args + 2, count);
}

void F_array_delete(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignUndefined(result);
  FixedArguments<1> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, true);
  if (argc < 3) {
    ShowRuntimeError("array_delete :: takes 3 arguments.");
    return;
  }
  if (!array) return;
  const int32_t length = array->length;
  const double index = BkGR(args, 1);
  const double count = BkGR(args, 2);
  if (index < -static_cast<double>(length) || index >= length) {
    ReportScriptWarning("array_delete :: index is not within the array bounds.\n");
    return;
  }
  const ArrayWalk walk = ArrayWalk_Make(index, count, length);
  const int32_t from = walk.Lowest();
  const int32_t removed = walk.count;
  if (removed <= 0) return;
  for (int32_t i = from; i < from + removed; ++i) ArrayElement_Clear(array->elements[i]);
  const int32_t following = length - (from + removed);
  if (following > 0) {
    MoveElements(array, from, from + removed, following);
    ZeroElements(array, length - removed, removed);
  }
  array->length = length - removed;
}

void F_array_first(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignUndefined(result);
  FixedArguments<1> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, false);
  if (array && array->length > 0) BkValue_Assign(result, array->elements[0]);
}

void F_array_last(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignUndefined(result);
  FixedArguments<1> a(argc, args);
  ValueArray* array = Arg_GetArray(a.data(), 0, false);
  if (array && array->length > 0) BkValue_Assign(result, array->elements[array->length - 1]);
}
