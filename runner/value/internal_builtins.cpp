// Registration of the internal builtins, and the small ones: array literals, the scope
// values (self, other, global, null), typeof, delete and the test-report builtins.
//
// Compiled game code calls only "@@NewZVKObject@@" and "@@NewZVKArray@@"; the rest serve
// the bytecode interpreter. The table's order fixes their call indices.
#include "runner/value/internal_builtins.h"

#include "runner/value/gc_context.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/builtin_rows.h"
#include "runner/value/gc.h"
#include "runner/value/object.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/variable_targets.h"
#include "runner/value/value_holder.h"

namespace {

void SetStructResult(BkValue& result, BkObjectBase* object) {
  BkValue_Free(result);
  result.flags = 0;
  BkValue_ConstructStruct(result, object);
}

// Array literals are filled with no copy-on-write owner, so the new record is never
// taken for someone else's shared array while it is built.
struct ArrayOwnerClearedScope {
  int64_t saved = g_CurrentArrayOwner;
  ArrayOwnerClearedScope() { g_CurrentArrayOwner = 0; }
  ~ArrayOwnerClearedScope() { g_CurrentArrayOwner = saved; }
};

const char* TypeName(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_REF:
      return "number";
    case KIND_STRING:
      return "string";
    case KIND_UNDEFINED:
    case KIND_UNSET:
      return "undefined";
    case KIND_STRUCT:
      return Object_IsMethod(v.obj) ? "function" : "object";
    case KIND_NULL:
      return "object";
    case KIND_BOOL:
      return "boolean";
    default:
      return "[[unknown]]";
  }
}

}  // namespace

BkObjectBase* Target_FirstInstance(BkObjectBase* self, BkObjectBase* other, int32_t target) {
  const VariableTargetServices& instances = VariableTargets();
  return instances.firstInstance ? instances.firstInstance(self, other, target) : nullptr;
}

void InternalBuiltin_NewZVKArray(BkValue& result, BkObjectBase* self, BkObjectBase* /*other*/, int argc, BkValue* args) {
  BkValue_Free(result);
  result.flags = 0;
  result.kind = KIND_ARRAY;
  result.arr = ValueArray_Create();
  ++result.arr->refCount;
  ArrayOwnerClearedScope owner;
  GCContextScope context(self);
  // From the last element down, so the array reaches its full length at the first store.
  for (int i = argc - 1; i >= 0; --i) ValueArray_StoreElement(result, args[i], self, i);
}

void InternalBuiltin_This(BkValue& result, BkObjectBase* self, BkObjectBase*, int, BkValue*) { SetStructResult(result, self); }

void InternalBuiltin_Global(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  SetStructResult(result, g_GlobalObject);
}

// The global scope object is the global object.
void InternalBuiltin_GlobalScope(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  SetStructResult(result, g_GlobalObject);
}

void InternalBuiltin_Null(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  BkValue_Free(result);
  result.flags = 0;
  result.bits = 0;
  result.kind = KIND_NULL;
}

void InternalBuiltin_NullObject(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  SetStructResult(result, nullptr);
}

void InternalBuiltin_Other(BkValue& result, BkObjectBase*, BkObjectBase* other, int, BkValue*) {
  SetStructResult(result, other);
}

void InternalBuiltin_GetInstance(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  SetStructResult(result, Target_FirstInstance(self, other, BkGI32(a.data(), 0)));
}

void InternalBuiltin_Print(BkValue&, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  DebugConsole_Get()->Output("%s", BkGS(a.data(), 0));
}

void InternalBuiltin_Fail(BkValue&, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  ShowRuntimeErrorText(BkGS(a.data(), 0));
}

void InternalBuiltin_TypeOf(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_Free(result);
  result.flags = 0;
  BkValue_ConstructCString(result, TypeName(a[0]));
}

void InternalBuiltin_Delete(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  // The argument is the caller's own value (an interpreter stack slot): it is let go here.
  if (argc > 0) {
    BkValue_Free(args[0]);
    BkValue_SetUndefined(args[0]);
  }
  BkValue_Free(result);
  BkValue_SetUndefined(result);
}

namespace {

// Every internal builtin is registered as pure. "0 (variadic)" rows take any number.
// clang-format off
constexpr BuiltinRow kInternalBuiltins[] = {
    {"@@NewZVKObject@@", InternalBuiltin_NewZVKObject, 0, true},
    {"@@NewZVKArray@@", InternalBuiltin_NewZVKArray, 0, true},
    {"@@This@@", InternalBuiltin_This, 0, true},
    {"@@Global@@", InternalBuiltin_Global, 0, true},
    {"@@try_hook@@", InternalBuiltin_TryHook, 2, true},
    {"@@try_unhook@@", InternalBuiltin_TryUnhook, 0, true},
    {"@@throw@@", InternalBuiltin_Throw, 1, true},
    {"@@finish_catch@@", InternalBuiltin_FinishCatch, 0, true},
    {"@@finish_finally@@", InternalBuiltin_FinishFinally, 0, true},
    {"$PRINT", InternalBuiltin_Print, 1, true},
    {"$FAIL", InternalBuiltin_Fail, 1, true},
    {"$ERROR", InternalBuiltin_Fail, 1, true},
    {"ERROR", InternalBuiltin_Fail, 1, true},
    {"testFailed", InternalBuiltin_Fail, 1, true},
    {"@@typeof@@", InternalBuiltin_TypeOf, 1, true},
    {"@@new@@", InternalBuiltin_New, 1, true},
    {"@@delete@@", InternalBuiltin_Delete, 1, true},
    {"exception_unhandled_handler", InternalBuiltin_ExceptionUnhandledHandler, 1, true},
    {"@@instanceof@@", InternalBuiltin_InstanceOf, 2, true},
    {"@@Null@@", InternalBuiltin_Null, 0, true},
    {"@@NullObject@@", InternalBuiltin_NullObject, 0, true},
    {"@@Other@@", InternalBuiltin_Other, 0, true},
    {"@@GetInstance@@", InternalBuiltin_GetInstance, 1, true},
    {"@@GlobalScope@@", InternalBuiltin_GlobalScope, 0, true},
    {"@@NewObject@@", InternalBuiltin_NewObject, 0, true},
    {"@@NewProperty@@", InternalBuiltin_NewProperty, 0, true},
    {"@@CopyStatic@@", InternalBuiltin_CopyStatic, 1, true},
    {"@@SetStatic@@", InternalBuiltin_SetStatic, 1, true},
};
// clang-format on

}  // namespace

BuiltinTable InternalBuiltins_Builtins() { return kInternalBuiltins; }

void InternalBuiltins_Register() { Function_AddTable(kInternalBuiltins); }
