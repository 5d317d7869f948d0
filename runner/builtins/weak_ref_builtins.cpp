// Weak references as builtins: make one to a struct or instance, and ask whether one or
// any of an array of them still has its target. A weak reference does not keep its
// target alive; the target clears it when it is freed.
#include "runner/builtins/math_builtins.h"
#include "runner/instance/instance_iterator.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/gc_classes.h"
#include "runner/value/value_holder.h"

namespace {

const CWeakRef* WeakRefOf(const BkValue& v) {
  if (BkValue_Kind(v) != KIND_STRUCT || !v.obj || v.obj->objectKind != OBJECT_KIND_WEAK_REF) return nullptr;
  return static_cast<const CWeakRef*>(v.obj);
}

}  // namespace

void F_weak_ref_create(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  if (argc != 1) ShowRuntimeError("incorrect number of arguments to weak_ref_create");
  FixedArguments<1> a(argc, args);
  BkValue_AssignUndefined(result);
  BkObjectBase* target = nullptr;
  if (BkValue_Kind(a[0]) == KIND_STRUCT && a[0].obj) {
    target = a[0].obj;
  } else {
    InstanceIterator it;
    it.Start(BkValue_ToInt32(a[0]), self, other);
    target = it.Current();
  }
  if (!target) {
    ShowRuntimeError("invalid argument passed to weak_ref_create");
    return;
  }
  auto* weakRef = new CWeakRef();
  weakRef->SetTarget(target);
  target->AddWeakReference(weakRef);
  BkValue_ConstructStruct(result, weakRef);
}

void F_weak_ref_alive(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignUndefined(result);
  if (argc != 1 || !args) {
    ShowRuntimeError("incorrect number of arguments to weak_ref_alive");
    return;
  }
  if (const CWeakRef* weakRef = WeakRefOf(args[0])) BkValue_AssignBool(result, weakRef->target != nullptr);
}

// weak_ref_any_alive(array, [start], [count]): true when a weak reference in the range
// has its target, false when none has; any element of the range that is not a weak
// reference makes the answer undefined.
void F_weak_ref_any_alive(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignUndefined(result);
  if (argc < 1 || argc > 3 || !args) {
    ShowRuntimeError("incorrect number of arguments to weak_ref_any_alive");
    return;
  }
  if (BkValue_Kind(args[0]) != KIND_ARRAY) {
    ShowRuntimeError("first argument to weak_ref_any_alive is not an array");
    return;
  }
  ValueArray* array = args[0].arr;
  if (!array || !array->elements) {
    ShowRuntimeError("array passed to weak_ref_any_alive is invalid");
    return;
  }
  const int64_t length = ValueArray_Length(array);
  int64_t start = argc > 1 ? BkGI32(args, 1) : 0;
  int64_t count = argc > 2 ? BkGI32(args, 2) : length;
  if (start < 0) {
    count += start;  // a start before the array shortens the range by as much
    start = 0;
  }
  if (start >= length || count <= 0) return;
  const int64_t end = start + count < length ? start + count : length;

  bool anyAlive = false;
  for (int64_t i = start; i < end; ++i) {
    const CWeakRef* weakRef = WeakRefOf(array->elements[i]);
    if (!weakRef) return;  // undefined, and it stays so
    if (weakRef->target) anyAlive = true;
  }
  BkValue_AssignBool(result, anyAlive);
}
