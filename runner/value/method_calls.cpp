// Calling method objects whose function is not reached by compiled code directly: the
// dispatcher by function kind, calls of callable values with a chosen self and other,
// accessor getters and setters, and the arguments object of interpreted calls.
//
// A method object holds one of: a script record, a builtin of the builtin signature, a
// compiled function taking argument pointers, or an extension function index. A script
// record with compiled code runs that code; a record that only has bytecode needs the
// interpreter, which does not exist yet, so such a call does nothing.
#include <vector>

#include "runner/value/gc_context.h"
#include "runner/value/builtin_table.h"
#include "runner/value/convert.h"
#include "runner/value/extension_link.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/script_table.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/value_holder.h"
#include "runner/value/variables.h"

namespace {

// Compiled functions take their arguments as pointers; most calls have few.
class ArgumentPointers {
 public:
  ArgumentPointers(int argc, BkValue* args) {
    if (argc > kInline) heap_.resize(static_cast<size_t>(argc));
    BkValue** pointers = data();
    for (int i = 0; i < argc; ++i) pointers[i] = &args[i];
  }
  BkValue** data() { return heap_.empty() ? inline_ : heap_.data(); }

 private:
  static constexpr int kInline = 16;
  BkValue* inline_[kInline] = {};
  std::vector<BkValue*> heap_;
};

void CallCompiled(CompiledFunction function, BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc,
                  BkValue* args) {
  GCContextScope context(self);
  ArgumentPointers pointers(argc, args);
  function(self, other, result, argc, pointers.data());
}

BkObjectBase* BoundObject(const CScriptRef* method) {
  return BkValue_Kind(method->boundSelf) == KIND_STRUCT ? method->boundSelf.obj : nullptr;
}

// The accessor object behind a struct value, or null.
BkObjectBase* AccessorObject(const BkValue& accessor) {
  if (BkValue_Kind(accessor) != KIND_STRUCT || !accessor.obj) return nullptr;
  return accessor.obj->objectKind == OBJECT_KIND_INTERNAL_ACCESSOR ? accessor.obj : nullptr;
}

// The function stored in an accessor's slot (0 getter, 1 setter), or null when unset.
BkObjectBase* AccessorFunction(BkObjectBase* accessor, int32_t slotId) {
  const BkValue* slot = accessor->FindSlot(slotId);
  if (!slot) return nullptr;
  const uint32_t kind = BkValue_Kind(*slot);
  return (kind == KIND_STRUCT || kind == KIND_ACCESSOR) ? slot->obj : nullptr;
}

// A native accessor stores a builtin-variable style function under "[[Call_Cpp_Builtin]]".
void* CppBuiltinPointer(BkObjectBase* function) {
  const BkValue* member = function->FindMemberByName("[[Call_Cpp_Builtin]]");
  return (member && BkValue_Kind(*member) == KIND_PTR) ? member->ptr : nullptr;
}

bool HasCallableFunction(const CScriptRef* method) {
  return method->scriptRecord || method->builtin || method->compiled || method->extensionCallIndex >= 0;
}

// The method's own "length" member as a count, 0 when it has none.
int32_t DeclaredArgumentCount(BkObjectBase* method) {
  const BkValue* length = method ? method->FindSlot(StructPrototype_LengthId()) : nullptr;
  if (!length) return 0;
  switch (BkValue_Kind(*length)) {
    case KIND_REAL:
    case KIND_BOOL:
      return length->real > 0 && length->real < 1e9 ? static_cast<int32_t>(length->real) : 0;
    case KIND_INT32:
      return length->i32 > 0 ? length->i32 : 0;
    case KIND_INT64:
      return length->i64 > 0 && length->i64 < 1000000000 ? static_cast<int32_t>(length->i64) : 0;
    default:
      return 0;
  }
}

}  // namespace

int Method_CallScriptOrBuiltin(BkObjectBase* self, BkObjectBase* other, BkValue* result, BkObjectBase* methodObject,
                               int argc, BkValue* args) {
  if (!Object_IsMethod(methodObject)) return g_ExceptionUnwinding ? 2 : 0;
  auto* method = static_cast<CScriptRef*>(methodObject);
  if (method->scriptRecord) {
    auto* record = static_cast<ScriptRecord*>(method->scriptRecord);
    // Bytecode-only records wait for the interpreter; compiled ones run their code.
    if (record->compiled) CallCompiled(record->compiled, self, other, result, argc, args);
  } else if (method->builtin) {
    GCContextScope context(self);
    method->builtin(*result, self, other, argc, args);
  } else if (method->compiled) {
    CallCompiled(method->compiled, self, other, result, argc, args);
  } else if (method->extensionCallIndex >= 0) {
    Extension_CallByIndex(self, other, method->extensionCallIndex, argc, args, result);
  }
  return g_ExceptionUnwinding ? 2 : 0;
}

int Method_CallValue(BkObjectBase* self, BkValue* result, const BkValue& callee, int argc, BkValue* args) {
  if (BkValue_Kind(callee) != KIND_STRUCT || !Object_IsMethod(callee.obj)) return 1;
  auto* method = static_cast<CScriptRef*>(callee.obj);
  BkObjectBase* bound = BoundObject(method);
  return Method_CallScriptOrBuiltin(bound ? bound : self, self, result, method, argc, args);
}

int Method_CallValueWithOther(BkObjectBase* self, BkObjectBase* other, BkValue* result, const BkValue& callee, int argc,
                              BkValue* args) {
  if (BkValue_Kind(callee) != KIND_STRUCT || !Object_IsMethod(callee.obj)) return 1;
  auto* method = static_cast<CScriptRef*>(callee.obj);
  if (BkObjectBase* bound = BoundObject(method)) return Method_CallScriptOrBuiltin(bound, self, result, method, argc, args);
  return Method_CallScriptOrBuiltin(self, other, result, method, argc, args);
}

bool Method_FromFunctionIndex(BkValue& out, BkObjectBase* self, BkObjectBase* other, const BkValue& boundSelf, int32_t index) {
  BkValue_Free(out);
  BkValue_SetUndefined(out);
  int32_t methodIndex = -1;
  if (!Function_IndexFromName("method", &methodIndex) || methodIndex < 0 || methodIndex >= g_BuiltinCount) return false;
  BkValue arguments[2];
  arguments[0] = boundSelf;  // bitwise: `method` does not keep its arguments' counts
  arguments[1].flags = 0;
  BkValue_ConstructReal(arguments[1], index);
  BuiltinEntry* saved = g_CurrentBuiltin;
  g_CurrentBuiltin = &g_BuiltinEntries[methodIndex];
  struct Restore {
    BuiltinEntry* saved;
    ~Restore() { g_CurrentBuiltin = saved; }
  } restore{saved};
  g_BuiltinEntries[methodIndex].function(out, self, other, 2, arguments);
  return BkValue_Kind(out) == KIND_STRUCT && Object_IsMethod(out.obj);
}

void Accessor_CallGetter(BkObjectBase* self, BkValue* result, const BkValue& accessor) {
  BkObjectBase* object = AccessorObject(accessor);
  if (!object) return;
  BkValue_Free(*result);
  BkValue_SetUndefined(*result);
  BkObjectBase* getter = AccessorFunction(object, 0);
  if (!getter) return;
  if (Object_IsMethod(getter) && HasCallableFunction(static_cast<CScriptRef*>(getter))) {
    Method_CallScriptOrBuiltin(self, self, result, getter, 0, nullptr);
    return;
  }
  if (void* native = CppBuiltinPointer(getter)) reinterpret_cast<BuiltinVariableGetter>(native)(self, 0, result);
}

void Accessor_CallSetter(BkObjectBase* self, const BkValue& value, const BkValue& accessor) {
  BkObjectBase* object = AccessorObject(accessor);
  if (!object) return;
  BkObjectBase* setter = AccessorFunction(object, 1);
  if (!setter) return;
  if (Object_IsMethod(setter) && HasCallableFunction(static_cast<CScriptRef*>(setter))) {
    ValueHolder discarded;
    BkValue argument = value;  // bitwise: the setter does not own its argument
    Method_CallScriptOrBuiltin(self, self, &discarded.v, setter, 1, &argument);
    return;
  }
  if (void* native = CppBuiltinPointer(setter)) {
    BkValue argument = value;
    reinterpret_cast<BuiltinVariableSetter>(native)(self, 0, &argument);
  }
}

void ArgumentsObject_Create(BkValue& result, BkObjectBase* method, int argc, BkValue* args, bool omitCallee) {
  constexpr uint32_t kHiddenFlags = 6;
  constexpr uint32_t kElementFlags = 7;
  StructPrototype_Init(result);
  BkObjectBase* arguments = result.obj;
  arguments->getOwnMember = ArgumentsObject_GetOwnMember;
  arguments->className = "Arguments";
  arguments->SetSlotReal(StructPrototype_LengthId(), argc, kHiddenFlags);

  const int32_t declared = DeclaredArgumentCount(method);
  BkObjectBase* container = StructObject_Alloc(declared > argc ? declared : argc, KIND_UNSET, OBJECT_KIND_STRUCT);
  arguments->SetSlotObject(1, container, 0);
  for (int i = argc - 1; i >= 0; --i) container->SetSlotValue(i, args[i], kElementFlags);

  if (!omitCallee && method) {
    BkValue callee;
    callee.flags = kHiddenFlags;
    BkValue_ConstructStruct(callee, method);
    Struct_PutViaHooks(arguments, "callee", &callee);
  }
}

bool BkValue_IsMethodOrFunction(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_STRUCT:
      return Object_IsMethod(v.obj);
    case KIND_REF:
      if (BkValue_RefType(v) != REFTYPE_SCRIPT) return false;
      break;
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
      break;
    default:
      return false;
  }
  const int32_t index = BkValue_ToInt32(v);
  if (index >= 0 && index < g_BuiltinCount) return true;
  if (index > 99999 && Script_GetByIndex(index - SCRIPT_INDEX_BASE)) return true;
  return index > EXTENSION_INDEX_BASE && Extension_GetFunctionName(index - EXTENSION_INDEX_BASE) != nullptr;
}
