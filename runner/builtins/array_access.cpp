// Length queries and one-dimensional element access: the forms compiled code uses for
// `a[i]`, `a[i] = v` and the assignments that yield a value, and the owner tag that
// compiled code sets for copy-on-write.
#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"

namespace {

// The shared body of array_set and array_set_pre; false when nothing was stored. A
// wrong count or a missing array reports `takesMessage` when the first argument is an
// array (as passed, or after resolving a reference when `judgeResolved`), else
// `notArrayMessage`.
bool StoreElement(BkObjectBase* self, int argc, BkValue* passed, const char* takesMessage,
                  const char* notArrayMessage, const char* indexMessage, bool judgeResolved) {
  FixedArguments<3> a(argc, passed);
  BkValue* target = ArrayArgument_Resolve(a[0]);
  if (argc != 3 || !ArrayValue_HasRecord(*target)) {
    const bool isArray = BkValue_Kind(judgeResolved ? *target : a[0]) == KIND_ARRAY;
    ShowRuntimeError("%s", isArray ? takesMessage : notArrayMessage);
    return false;
  }
  const int32_t index = BkGI32(a.data(), 1);
  PendingIndexError_Clear();
  ValueArray_StoreElement(*target, a[2], self, index);
  TakenIndexError e;
  if (PendingIndexError_Take(e)) {
    ShowRuntimeError(indexMessage, e.index, e.length);
    return false;
  }
  return true;
}

// The shared body of array_get and @@array_get@@: the first argument must already be
// an array value (a reference has been resolved by the caller).
void ReadElement(BkValue& result, BkObjectBase* self, BkValue& array, BkValue* args, bool asReference) {
  if (BkValue_Kind(array) != KIND_ARRAY) {
    const uint32_t kind = BkValue_Kind(array);
    ShowRuntimeError("array_get :: argument 0 is not an array %d(%08x)", kind, kind);
    return;
  }
  if (!array.arr) {
    ShowRuntimeError("array_get :: takes 2 arguments");
    return;
  }
  // A negative index becomes a large one and fails the bounds test.
  const int32_t index = BkGI32(args, 1) & 0x7FFFFFFF;
  PendingIndexError_Clear();
  Slot_ReadIndexed(result, array, self, index, asReference, false);
  TakenIndexError e;
  if (PendingIndexError_Take(e)) ShowRuntimeError("array_get :: Index [%d] out of range [%d]", e.index, e.length);
}

}  // namespace

void F_array_length(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  const bool array = argc > 0 && ArrayValue_HasRecord(args[0]);
  BkValue_AssignReal(result, array ? args[0].arr->length : 0);
}

void F_array_height_2d(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  const bool array = argc == 1 && ArrayValue_HasRecord(args[0]);
  BkValue_AssignReal(result, array ? args[0].arr->length : 0);
}

void F_array_length_2d(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignReal(result, 0);
  FixedArguments<2> a(argc, args);
  if (!ArrayValue_HasRecord(a[0])) return;
  const int32_t i = BkGI32(a.data(), 1);
  if (i < 0 || i >= a[0].arr->length) return;
  const BkValue& row = a[0].arr->elements[i];
  if (ArrayValue_HasRecord(row)) BkValue_AssignReal(result, row.arr->length);
}

void F_array_get(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  ReadElement(result, self, a[0], a.data(), false);
}

void F_internal_array_get(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<3> a(argc, args);
  BkValue* array = ArrayArgument_Resolve(a[0]);
  // The reference form: a write is coming into a nested array, so the element becomes
  // an array when it is not one and the caller receives a reference to it.
  const bool asReference = argc > 2 && BkValue_Kind(*array) == KIND_ARRAY && array->arr && BkGB(a.data(), 2);
  ReadElement(result, self, *array, a.data(), asReference);
}

void F_array_set(BkValue&, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  StoreElement(self, argc, args, "array_set :: takes 3 arguments", "array_set :: argument 0 is not an array",
               "array_set :: variable Index [%d] out of range [%d]", false);
}

void F_array_set_pre(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  if (StoreElement(self, argc, args, "array_set_pre :: takes 3 arguments", "array_set_pre :: argument 0 is not an array",
                   "array_set_pre :: variable Index [%d] out of range [%d]", true))
    BkValue_Assign(result, args[2]);
}

void F_array_set_post(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<3> a(argc, args);
  BkValue* target = ArrayArgument_Resolve(a[0]);
  const int32_t index = BkGI32(a.data(), 1);
  PendingIndexError_Clear();
  // The read reports a target that is not an array itself; the store then does nothing.
  Slot_ReadIndexed(result, *target, self, index, false, false);
  TakenIndexError e;
  if (PendingIndexError_Take(e)) {
    ShowRuntimeError("array_set_post :: variable Index [%d] out of range [%d]", e.index, e.length);
    return;
  }
  ValueArray_StoreElement(*target, a[2], self, index);
  if (PendingIndexError_Take(e))
    ShowRuntimeError("array_set_post :: variable Index [%d] out of range [%d]", e.index, e.length);
}

void F_internal_array_set_owner(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  g_CurrentArrayOwner = Arg_GetInt64(a.data(), 0);
  BkValue_AssignUndefined(result);
}
