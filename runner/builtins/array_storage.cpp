// Storage operations behind the array builtins: new result arrays, clearing elements,
// resizing, and taking the index error that element access recorded.
#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/value/array_internal.h"

ValueArray* ResultArray_New(BkValue& result) {
  // A result has no container yet, so there is no barrier to pass.
  BkValue_MakeNewArray(result, nullptr);
  result.flags = 0;
  result.arr->ownerTag = g_CurrentArrayOwner;
  return result.arr;
}

void ArrayElement_Clear(BkValue& element) {
  BkValue undefinedValue;
  BkValue_SetUndefined(undefinedValue);
  BkValue_Assign(element, undefinedValue);
}

void ValueArray_Resize(ValueArray* array, int32_t length) {
  if (length < 0) length = 0;
  if (length < array->length) {
    for (int32_t i = length; i < array->length; ++i) ArrayElement_Clear(array->elements[i]);
    array->length = length;
    return;
  }
  ValueArray_GrowLength(array, length, true);
}

bool PendingIndexError_Take(TakenIndexError& out) {
  if (!g_PendingIndexError.pending) return false;
  out.index = g_PendingIndexError.index;
  out.length = g_PendingIndexError.length;
  g_PendingIndexError.pending = false;
  return true;
}
