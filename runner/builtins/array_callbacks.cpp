// The builtins that call a script callback for each visited element of a range:
// array_find_index, array_any, array_all, array_foreach, array_reduce, array_filter(_ext),
// array_map(_ext) and array_copy_while.
//
// A callback may change the array it is walking; each call therefore reads the element
// afresh, and a walk stops when the element it would visit no longer exists.
#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"

namespace {

// The array (argument 0), the callback (argument 1) and the walk (offset and length
// from `offsetArg`) of a callback builtin; `ok` is false when the call ended early.
struct CallbackCall {
  FixedArguments<2> a;  // a method value callback is read in place, so it lives here
  ValueArray* array = nullptr;
  const BkValue* callback = nullptr;
  ArrayWalk walk;
  bool ok = false;

  CallbackCall(BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args, bool forWriting, int offsetArg,
               const char* warningName, BoundsWarning where = BoundsWarning::Script)
      : a(argc, args) {
    array = Arg_GetArray(a.data(), 0, forWriting);
    if (!array) return;
    callback = Arg_GetCallable(a.data(), 1, self, other);
    if (!callback) return;
    ok = ArrayWalk_FromArguments(walk, argc, args, offsetArg, array->length, warningName, where);
  }
};

// Walks until the callback's result, as a bool, equals `stopOn`; the index where it
// stopped, or -1.
int32_t WalkUntil(BkObjectBase* self, BkObjectBase* other, const CallbackCall& c, bool stopOn) {
  ElementCallback call(self, other, *c.callback);
  for (int32_t m = 0; m < c.walk.count; ++m) {
    const int32_t i = c.walk.At(m);
    if (!call.Call(c.array, i)) return -1;
    if (call.ResultIsTrue() == stopOn) return i;
  }
  return -1;
}

// A new array of the visited elements whose callback result is true: all of them
// (array_filter), or those before the first false result (array_copy_while). Sized to
// the visited count first, then shrunk to the number kept.
void CopyElementsWhileTrue(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args,
                           const char* name, bool stopAtFirstFalse) {
  ValueArray* kept = ResultArray_New(result);
  CallbackCall c(self, other, argc, args, false, 2, name);
  if (!c.ok) return;
  ValueArray_EnsureLength(kept, c.walk.count);
  int32_t count = 0;
  ElementCallback call(self, other, *c.callback);
  for (int32_t m = 0; m < c.walk.count; ++m) {
    if (!call.Call(c.array, c.walk.At(m))) break;
    if (call.ResultIsTrue())
      ValueArray_StoreElement(result, call.Element(), self, count++);
    else if (stopAtFirstFalse)
      break;
  }
  ValueArray_Resize(kept, count);
}

}  // namespace

void F_array_find_index(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  BkValue_AssignReal(result, -1);
  CallbackCall c(self, other, argc, args, false, 2, "array_find_index");
  if (c.ok) BkValue_AssignReal(result, WalkUntil(self, other, c, true));
}

void F_array_any(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  BkValue_AssignBool(result, false);
  CallbackCall c(self, other, argc, args, false, 2, "array_any");
  if (c.ok) BkValue_AssignBool(result, WalkUntil(self, other, c, true) >= 0);
}

void F_array_all(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  BkValue_AssignBool(result, false);
  CallbackCall c(self, other, argc, args, false, 2, "array_all");
  if (c.ok) BkValue_AssignBool(result, WalkUntil(self, other, c, false) < 0);
}

void F_array_foreach(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  BkValue_AssignUndefined(result);
  CallbackCall c(self, other, argc, args, false, 2, "array_for_each");
  if (!c.ok) return;
  ElementCallback call(self, other, *c.callback);
  for (int32_t m = 0; m < c.walk.count; ++m)
    if (!call.Call(c.array, c.walk.At(m))) return;
}

void F_array_reduce(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  BkValue_AssignUndefined(result);
  CallbackCall c(self, other, argc, args, false, 3, "array_reduce", BoundsWarning::Console);
  if (!c.ok) return;
  ValueHolder accumulator;
  int32_t m = 0;
  if (argc > 2) {
    BkValue_InitCopy(accumulator.v, args[2]);
  } else if (c.walk.count == 0) {
    ShowRuntimeError("array_reduce :: called with both empty array and no initial value");
    return;
  } else {
    // The first visited element starts the accumulator and is not passed on.
    BkValue_InitCopy(accumulator.v, c.array->elements[c.walk.At(0)]);
    m = 1;
  }
  ElementCallback call(self, other, *c.callback);
  for (; m < c.walk.count; ++m) {
    if (!call.CallWithAccumulator(accumulator.v, c.array, c.walk.At(m))) break;
    BkValue_Assign(accumulator.v, call.Result());
  }
  accumulator.MoveTo(result);
}

void F_array_filter(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  CopyElementsWhileTrue(result, self, other, argc, args, "array_filter", false);
}

void F_array_filter_ext(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  BkValue_AssignReal(result, 0);
  CallbackCall c(self, other, argc, args, true, 2, "array_filter_ext");
  if (!c.ok) return;
  // Kept elements are written back from the start in the walking direction; the write
  // position never passes the element being visited.
  int32_t count = 0;
  ElementCallback call(self, other, *c.callback);
  for (int32_t m = 0; m < c.walk.count; ++m) {
    if (!call.Call(c.array, c.walk.At(m))) break;
    if (call.ResultIsTrue()) ValueArray_StoreElement(args[0], call.Element(), self, c.walk.At(count++));
  }
  BkValue_AssignReal(result, count);
}

void F_array_map(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  ValueArray* mapped = ResultArray_New(result);
  if (argc < 2) {
    ShowRuntimeError("array_map : requires at least 2 arguments");
    return;
  }
  CallbackCall c(self, other, argc, args, false, 2, "array_map");
  if (!c.ok) return;
  ValueArray_EnsureLength(mapped, c.walk.count);
  ElementCallback call(self, other, *c.callback);
  for (int32_t m = 0; m < c.walk.count; ++m) {
    if (!call.Call(c.array, c.walk.At(m))) break;
    ValueArray_StoreElement(result, call.Result(), self, m);
  }
}

void F_array_map_ext(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  BkValue_AssignReal(result, 0);
  CallbackCall c(self, other, argc, args, true, 2, "array_map_ext");
  if (!c.ok) return;
  ElementCallback call(self, other, *c.callback);
  for (int32_t m = 0; m < c.walk.count; ++m) {
    const int32_t i = c.walk.At(m);
    if (!call.Call(c.array, i)) break;
    ValueArray_StoreElement(args[0], call.Result(), self, i);
  }
  BkValue_AssignReal(result, c.walk.count);
}

void F_array_copy_while(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  CopyElementsWhileTrue(result, self, other, argc, args, "array_copy_while", true);
}
