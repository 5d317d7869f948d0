// The static struct behind a constructor or method: static_get and static_set. A
// struct's static struct is its prototype (the constructor's statics); a method's is
// the static struct of its function.
#include <cstring>

#include "runner/builtins/variable_access_internal.h"
#include "runner/script/calls.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/convert.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/value_holder.h"

namespace {

BkObjectBase* StaticOf(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_STRUCT: {
      BkObjectBase* object = v.obj;
      if (!object || Object_IsInstance(object)) return nullptr;
      const bool isMethod = object->className && strcmp(object->className, "method") == 0;
      if (isMethod && Object_IsMethod(object)) return static_cast<CScriptRef*>(object)->staticObject;
      return object->prototype;
    }
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF:
      return GetScriptStaticStruct(BkValue_ToInt32(v));
    default:
      return nullptr;
  }
}

}  // namespace

void F_static_get(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  if (BkObjectBase* statics = StaticOf(a[0])) {
    BkValue_AssignStruct(result, statics);
  } else {
    BkValue_AssignUndefined(result);
  }
}

void F_static_set(BkValue&, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  BkObjectBase* object = Arg_GetStruct(a.data(), 0);
  if (!object) return;
  BkObjectBase* statics = Arg_GetStruct(a.data(), 1);
  // A chain that already leads back to the struct would become a loop.
  for (BkObjectBase* p = statics; p; p = p->prototype) {
    if (p == object) {
      ShowRuntimeError("static_set :: infinite loop detected, unable to set");
      return;
    }
  }
  object->prototype = statics;
  GC_WriteBarrier(object, statics);
}
