// The per-element script callback of the callback builtins. The arguments it passes are
// counted copies owned here: a callback may overwrite its arguments or throw, and the
// copies are released either way.
#include "runner/builtins/array_builtin_support.h"
#include "runner/value/convert.h"
#include "runner/value/struct_runtime.h"

ElementCallback::ElementCallback(BkObjectBase* self, BkObjectBase* other, const BkValue& callback)
    : self_(self), other_(other), callback_(callback) {
  for (BkValue& a : arguments_) BkValue_SetUndefined(a);
  BkValue_SetUndefined(element_.v);
  BkValue_SetUndefined(result_.v);
}

ElementCallback::~ElementCallback() { ReleaseArguments(); }

void ElementCallback::ReleaseArguments() {
  for (BkValue& a : arguments_) {
    BkValue_Free(a);
    BkValue_SetUndefined(a);
  }
}

bool ElementCallback::Invoke(int argc) {
  BkValue_Free(result_.v);
  BkValue_SetUndefined(result_.v);
  // 2: a thrown value is unwinding through interpreted frames; stop visiting.
  return Method_CallValueWithOther(self_, other_, &result_.v, callback_, argc, arguments_) != 2;
}

bool ElementCallback::TakeElement(ValueArray* array, int32_t index) {
  if (index < 0 || index >= array->length) return false;
  ReleaseArguments();
  BkValue_Assign(element_.v, array->elements[index]);
  return true;
}

bool ElementCallback::Call(ValueArray* array, int32_t index) {
  if (!TakeElement(array, index)) return false;
  BkValue_InitCopy(arguments_[0], element_.v);
  BkValue_ConstructReal(arguments_[1], index);
  return Invoke(2);
}

bool ElementCallback::CallWithAccumulator(const BkValue& accumulator, ValueArray* array, int32_t index) {
  if (!TakeElement(array, index)) return false;
  BkValue_InitCopy(arguments_[0], accumulator);
  BkValue_InitCopy(arguments_[1], element_.v);
  BkValue_ConstructReal(arguments_[2], index);
  return Invoke(3);
}

bool ElementCallback::CallWithIndex(int32_t index) {
  ReleaseArguments();
  BkValue_ConstructReal(arguments_[0], index);
  return Invoke(1);
}

bool ElementCallback::ResultIsTrue() const { return BkValue_ToBool(result_.v); }
