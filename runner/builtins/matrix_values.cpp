#include "runner/builtins/matrix_values.h"

#include <vector>

#include "runner/base/runtime_error.h"
#include "runner/value/array.h"
#include "runner/value/convert.h"

bool ScriptArray_Is(const BkValue& v) { return BkValue_Kind(v) == KIND_ARRAY && v.arr != nullptr; }

bool ScriptArray_HasLength(const BkValue& v, int32_t length) {
  return ScriptArray_Is(v) && ValueArray_Length(v.arr) == length;
}

void ScriptMatrix_Read(const BkValue& v, Matrix4& out) {
  for (int32_t i = 0; i < 16; ++i) out.m[i] = static_cast<float>(BkValue_AsReal(*ValueArray_At(v.arr, i)));
}

void ScriptNumbers_SetResult(BkValue& result, const float* values, int32_t count) {
  std::vector<double> reals(values, values + (count > 0 ? count : 0));
  ScriptNumbers_SetResult(result, reals.data(), static_cast<int32_t>(reals.size()));
}

void ScriptNumbers_SetResult(BkValue& result, const double* values, int32_t count) {
  BkValue_Free(result);
  result.flags = 0;
  result.kind = KIND_ARRAY;
  result.arr = ValueArray_Create();
  ValueArray_EnsureLength(result.arr, count);
  for (int32_t i = 0; i < count; ++i) {
    BkValue* element = ValueArray_At(result.arr, i);
    element->flags = 0;
    BkValue_ConstructReal(*element, values[i]);
  }
}

void ScriptNumbers_WriteInto(const BkValue& array, const float* values, int32_t count) {
  // Numbers hold no references, so no write barrier is due; the old element is released.
  for (int32_t i = 0; i < count; ++i) BkValue_AssignReal(*ValueArray_At(array.arr, i), values[i]);
}

BkValue* ScriptArgs_ValuesOrArray(int argc, BkValue* args, int32_t count, bool atLeast, const char* countMessage,
                                  const char* arrayMessage) {
  if (argc == count) return args;
  if (argc != 1) {
    ShowRuntimeErrorText(countMessage);
    return nullptr;
  }
  const bool fits = ScriptArray_Is(args[0]) && (atLeast ? ValueArray_Length(args[0].arr) >= count
                                                        : ValueArray_Length(args[0].arr) == count);
  if (!fits) {
    ShowRuntimeErrorText(arrayMessage);
    return nullptr;
  }
  return args[0].arr->elements;
}
