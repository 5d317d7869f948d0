// Struct construction: struct literals and `new` ("@@NewZVKObject@@"), `new` through a
// function object's constructor hook ("@@new@@"), structs and accessors built from
// argument lists, static-struct links, instanceof, and the prototype chaining of
// compiled child constructors.
//
// `new` runs the constructor on a fresh standard struct whose prototype is the
// constructor's static struct; whatever the constructor returns is dropped, the result
// is always the new struct. The pending-constructor count is 1 around the call, so the
// constructor's own guard (Constructor_Begin) accepts it.
#include <cstring>
#include <vector>

#include "runner/value/struct_setup.h"
#include "runner/value/gc_context.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/builtin_table.h"
#include "runner/value/convert.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/internal_builtins.h"
#include "runner/value/script_table.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/value_holder.h"
#include "runner/value/variables.h"

namespace {

constexpr const char* kScriptPrefix = "zvk_Script_";
constexpr size_t kScriptPrefixLength = 11;
constexpr uint32_t kPlainMemberFlags = 7;

struct PendingConstructorScope {
  int32_t saved = g_PendingConstructorCount;
  PendingConstructorScope() { g_PendingConstructorCount = 1; }
  ~PendingConstructorScope() { g_PendingConstructorCount = saved; }
};

// Counted copies of a run of arguments, released on every exit.
class CountedArguments {
 public:
  CountedArguments(int argc, const BkValue* args) : values_(static_cast<size_t>(argc > 0 ? argc : 0)) {
    for (size_t i = 0; i < values_.size(); ++i) BkValue_InitCopy(values_[i], args[i]);
  }
  ~CountedArguments() {
    for (BkValue& v : values_) BkValue_Free(v);
  }
  CountedArguments(const CountedArguments&) = delete;
  CountedArguments& operator=(const CountedArguments&) = delete;
  BkValue* data() { return values_.data(); }

 private:
  std::vector<BkValue> values_;
};

// A script's name as a global variable: the record's name without "zvk_Script_".
const char* ScriptVariableName(const ScriptRecord* record) {
  const char* name = record->name ? record->name : "";
  if (strncmp(name, kScriptPrefix, kScriptPrefixLength) == 0) return name + kScriptPrefixLength;
  const size_t length = strlen(name);
  return name + (length < kScriptPrefixLength ? length : kScriptPrefixLength);
}

// The constructor a script index names: the global variable of the script's name, made
// (a method value over the script) and stored there when the global has no such slot.
void ResolveScriptConstructor(BkValue& constructor, BkObjectBase* self, BkObjectBase* other, int32_t index) {
  const ScriptRecord* record = Script_GetByIndex(index - SCRIPT_INDEX_BASE);
  if (!record) return;
  const char* name = ScriptVariableName(record);
  const int32_t id = VariableName_FindId(name);
  if (const BkValue* slot = (g_GlobalObject && id >= 0) ? g_GlobalObject->FindSlot(id) : nullptr) {
    BkValue_Assign(constructor, *slot);
    return;
  }
  BkValue noObject;
  noObject.flags = 0;
  BkValue_ConstructStruct(noObject, nullptr);
  Method_FromFunctionIndex(constructor, self, other, noObject, index);
  if (g_GlobalObject && BkValue_Kind(constructor) == KIND_STRUCT) g_GlobalObject->SetMemberValue(name, constructor, kPlainMemberFlags);
}

// Runs `method` as the constructor of `object`; its own result is discarded.
void RunConstructor(BkObjectBase* object, BkObjectBase* caller, CScriptRef* method, int argc, BkValue* args) {
  object->prototype = method->staticObject;
  GC_WriteBarrier(object, method->staticObject);
  GCContextScope context(object);
  BkObjectBase* bound = BkValue_Kind(method->boundSelf) == KIND_STRUCT ? method->boundSelf.obj : nullptr;
  BkObjectBase* other = bound ? bound : caller;
  GC_WriteBarrier(object, method);
  if (method->scriptRecord) {
    const char* name = static_cast<ScriptRecord*>(method->scriptRecord)->name;
    object->className = name;
    if (object->prototype) object->prototype->className = name;
  }
  PendingConstructorScope pending;
  ValueHolder scratch;
  BkValue_ConstructUndefined(scratch.v);
  if (method->compiled) {
    std::vector<BkValue*> pointers(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i) pointers[static_cast<size_t>(i)] = &args[i];
    method->compiled(object, other, &scratch.v, argc, pointers.data());
  } else {
    CountedArguments copies(argc, args);
    Method_CallScriptOrBuiltin(object, other, &scratch.v, method, argc, copies.data());
  }
}

bool IsStructWithObject(const BkValue& v) { return BkValue_Kind(v) == KIND_STRUCT && v.obj; }

// The object a "@@NewProperty@@" argument gives, stored as an accessor-kind value.
void StoreAccessorFunction(BkObjectBase* accessor, int32_t slotId, const BkValue& function) {
  if (!IsStructWithObject(function)) return;
  BkValue* slot = accessor->OwnSlot(slotId);
  slot->flags = 0;
  slot->kind = KIND_ACCESSOR;
  slot->obj = function.obj;
  GC_WriteBarrier(accessor, function.obj);
}

}  // namespace

void InternalBuiltin_NewZVKObject(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  BkValue_Free(result);
  result.flags = 0;
  StructPrototype_Init(result);
  if (argc <= 0) return;  // a struct literal: compiled code writes its members next

  BkObjectBase* object = result.obj;
  ValueHolder constructor;
  const BkValue& first = args[0];
  if (BkValue_Kind(first) == KIND_STRUCT) {
    BkValue_Assign(constructor.v, first);
  } else if (BkValue_Kind(first) == KIND_UNSET) {
    ThrowScriptReferenceError("Trying to find a constructor which does not exist");
  } else {
    const int32_t index = BkValue_ToInt32(first);
    if (index >= SCRIPT_INDEX_BASE) ResolveScriptConstructor(constructor.v, self, other, index);
  }
  if (BkValue_Kind(constructor.v) != KIND_STRUCT || !Object_IsMethod(constructor.v.obj)) {
    ShowRuntimeError("Trying to construct something that isn't a function");
    return;
  }
  auto* method = static_cast<CScriptRef*>(constructor.v.obj);
  // Object flags bit 2 doubles as the constructor flag of a method (OBJECT_FLAG_NOT_SCRIPT).
  if (!(method->flags & OBJECT_FLAG_NOT_SCRIPT)) ShowRuntimeError("target function for 'new' must be a constructor");
  RunConstructor(object, self, method, argc - 1, args + 1);
}

void InternalBuiltin_New(BkValue& result, BkObjectBase* self, BkObjectBase* /*other*/, int argc, BkValue* args) {
  if (argc > 0 && BkValue_Kind(args[0]) == KIND_STRUCT) {
    BkObjectBase* object = args[0].obj;
    if (!Object_IsMethod(object)) {
      ShowRuntimeError("Trying to construct something that isn't a function");
      return;
    }
    auto* function = static_cast<CScriptRef*>(object);
    if (!function->constructorHook) {
      ShowRuntimeError("Trying to construct something that does not have a constructor");
      return;
    }
    GCContextScope context(function);
    function->constructorHook(result, function, self, argc - 1, args + 1);
    return;
  }
  if (argc > 0 && BkValue_Kind(args[0]) == KIND_UNSET) {
    ThrowScriptReferenceError("Trying to find a constructor which does not exist");
    return;
  }
  ShowRuntimeError("Trying to construct something which isn't an object");
}

void InternalBuiltin_NewObject(BkValue& result, BkObjectBase* /*self*/, BkObjectBase* /*other*/, int argc, BkValue* args) {
  BkValue_Free(result);
  result.flags = 0;
  StructPrototype_Init(result);
  BkObjectBase* object = result.obj;
  GCContextScope context(object);
  for (int k = 0; 2 * k < argc; ++k) {
    const char* name = BkGS(args, 2 * k);
    BkValue* slot = object->OwnSlot(VariableName_GetOrAddId(name));
    // An odd argument count leaves the last name without a value: it reads undefined.
    if (2 * k + 1 < argc) {
      BkValue_Assign(*slot, args[2 * k + 1]);
    } else {
      BkValue_Free(*slot);
      BkValue_SetUndefined(*slot);
    }
    slot->flags = kPlainMemberFlags;
  }
}

void InternalBuiltin_NewProperty(BkValue& result, BkObjectBase* /*self*/, BkObjectBase* /*other*/, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  BkObjectBase* accessor = StructObject_Alloc(2, KIND_UNSET, OBJECT_KIND_INTERNAL_ACCESSOR);
  BkValue_Free(result);
  result.flags = 0;
  BkValue_ConstructStruct(result, accessor);
  StoreAccessorFunction(accessor, 0, a[1]);  // the getter is the second argument
  StoreAccessorFunction(accessor, 1, a[0]);  // the setter the first
}

// The static struct of the running code object exists only for interpreted code; with no
// code object running there is nothing to link.
void InternalBuiltin_CopyStatic(BkValue&, BkObjectBase*, BkObjectBase*, int, BkValue*) {}
void InternalBuiltin_SetStatic(BkValue&, BkObjectBase*, BkObjectBase*, int, BkValue*) {}

void InternalBuiltin_InstanceOf(BkValue& result, BkObjectBase* /*self*/, BkObjectBase* /*other*/, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  if (BkValue_Kind(a[0]) == KIND_UNSET) ThrowScriptReferenceError("lhs of instanceof does not exist");
  if (BkValue_Kind(a[1]) == KIND_UNSET) ThrowScriptReferenceError("rhs of instanceof does not exist");
  BkValue_Free(result);
  result.flags = 0;
  BkValue_ConstructBool(result, false);
  const BkValue& right = a[1];
  if (BkValue_Kind(right) != KIND_STRUCT) {
    ShowRuntimeError("Trying to look for instances of something which isn't an object");
    return;
  }
  if (!right.obj) return;
  if (!Object_IsMethod(right.obj)) {
    ShowRuntimeError("Trying to find instances of something which isn't a function (2)");
    return;
  }
  auto* function = static_cast<CScriptRef*>(right.obj);
  if (!function->hasInstance) {
    ShowRuntimeError("Trying to find instances of something which isn't a function (1)");
    return;
  }
  switch (function->hasInstance(function, a[0])) {
    case 1:
      BkValue_ConstructBool(result, true);
      break;
    case 2:
      ShowRuntimeError("Left-hand side of instanceof is not an object");
      break;
    default:
      break;
  }
}

void BkObjectBase_ChainPrototype(BkObjectBase* object, BkObjectBase* middle, BkObjectBase* next) {
  // Two plain stores, no barrier: the links run from the new struct to static structs,
  // which are collector roots.
  middle->prototype = next;
  object->prototype = middle;
}
