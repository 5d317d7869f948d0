// Method values as builtins: `method` makes them from a function (a method value or a
// function index) and an optional self, `method_call` calls one over elements of an
// array, `method_get_index` and `method_get_self` take one apart.
//
// Method values made from a function index without a self are cached for the run
// (MethodValueCache, keyed by the index exactly as read, each value a collector root),
// so the same index always gives the same method value.
#include <vector>

#include "runner/builtins/math_builtins.h"
#include "runner/builtins/math_methods.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_iterator.h"
#include "runner/script/calls.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/builtin_table.h"
#include "runner/value/convert.h"
#include "runner/value/extension_link.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/hashmap.h"
#include "runner/value/script_table.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/value_holder.h"

namespace {

// Instance id that asks for an unbound method when no instance has it.
constexpr int32_t kUnboundSelfId = -16;
constexpr int32_t kFunctionIndexMask = 0xFFFFFF;
constexpr int32_t kExtensionFlagBit = 1 << 24;

HashMap g_MethodValueCache;
bool g_MethodValueCacheMade = false;

// Teardown frees the cached method values; the cache must not outlive them.
void ForgetMethodValueCache() {
  if (!g_MethodValueCacheMade) return;
  HashMap_Destroy(g_MethodValueCache);
  g_MethodValueCacheMade = false;
}

HashMap& MethodValueCache() {
  if (!g_MethodValueCacheMade) {
    HashMap_Create(g_MethodValueCache, 8, HashKeyKind::Int32);
    g_MethodValueCacheMade = true;
    GC_AddReleaseRootsHook(ForgetMethodValueCache);
  }
  return g_MethodValueCache;
}

void BindSelf(CScriptRef* method, BkObjectBase* self) {
  if (!self) return;
  BkValue_ConstructStruct(method->boundSelf, self);
  GC_WriteBarrier(method, self);
}

// A new method over a script record, with the function's static struct (made on first
// use and kept by the record).
CScriptRef* MethodFromScript(ScriptRecord* record, BkObjectBase* self) {
  auto* method = new CScriptRef(0, KIND_UNSET);
  method->className = "method";
  method->scriptRecord = record;
  method->compiled = record->compiled;
  method->builtin = record->builtin;
  method->functionName = record->name;
  if (!record->staticObject) {
    record->staticObject = MethodObject_Create();
    Struct_SetClassName(record->staticObject, record->name);
  }
  method->staticObject = record->staticObject;
  GC_WriteBarrier(method, method->staticObject);
  // Compiled code is native code: like functions without a script record of their own,
  // it carries bit 2, which `new` reads as the constructor flag.
  if (record->index < 0 || record->compiled) method->flags |= OBJECT_FLAG_NOT_SCRIPT;
  BindSelf(method, self);
  return method;
}

// A new method over the same function as an existing method value.
CScriptRef* MethodFromMethod(CScriptRef* source, BkObjectBase* self) {
  ScriptRecord* record = static_cast<ScriptRecord*>(source->scriptRecord);
  if (!record) {
    const void* native = source->compiled ? reinterpret_cast<const void*>(source->compiled)
                                          : reinterpret_cast<const void*>(source->builtin);
    record = native ? Script_GetForBuiltin(native) : nullptr;
  }
  if (record && (record->compiled || record->builtin)) return MethodFromScript(record, self);
  // A record standing for a builtin carries no function of its own: the source's is used.
  auto* method = new CScriptRef(0, KIND_UNSET);
  method->className = "method";
  method->compiled = source->compiled;
  method->builtin = source->builtin;
  method->extensionCallIndex = source->extensionCallIndex;
  method->functionName = source->functionName;
  BindSelf(method, self);
  return method;
}

CScriptRef* FunctionObjectForBuiltin(int32_t index, BkObjectBase* self) {
  const BuiltinEntry& entry = g_BuiltinEntries[index];
  auto* method = static_cast<CScriptRef*>(FunctionObject_Create(entry.function, entry.argumentCount, false));
  method->functionName = entry.name;
  BindSelf(method, self);
  return method;
}

CScriptRef* FunctionObjectForExtension(int32_t extensionIndex, BkObjectBase* self) {
  auto* method = new CScriptRef(0, KIND_UNSET);
  method->className = "method";
  method->extensionCallIndex = extensionIndex;
  method->functionName = Extension_GetFunctionName(extensionIndex);
  BindSelf(method, self);
  return method;
}

// The script record a function index (as is_instanceof reads it) names: a code index
// below 100000, a script slot plus 100000 above.
ScriptRecord* ScriptRecordForIndex(int32_t index) {
  return index < SCRIPT_INDEX_BASE ? Script_GetByCodeIndex(index) : Script_GetByIndex(index - SCRIPT_INDEX_BASE);
}

// The new method value a function index names, or null.
CScriptRef* MethodFromIndex(int32_t asRead, BkObjectBase* self) {
  const int32_t index = asRead & kFunctionIndexMask;
  if (index < g_BuiltinCount) return FunctionObjectForBuiltin(index, self);
  if (asRead & kExtensionFlagBit) return nullptr;
  if (ScriptRecord* record = ScriptRecordForIndex(index)) return MethodFromScript(record, self);
  if (index > EXTENSION_INDEX_BASE) return FunctionObjectForExtension(index - EXTENSION_INDEX_BASE, self);
  return nullptr;
}

const CScriptRef* MethodOf(const BkValue& v) {
  if (BkValue_Kind(v) != KIND_STRUCT || !Object_IsMethod(v.obj)) return nullptr;
  return static_cast<const CScriptRef*>(v.obj);
}

// The element positions method_call passes, in order (see F_method_call).
std::vector<int32_t> CallElementPositions(int32_t length, int argc, BkValue* args) {
  int64_t start = argc > 2 ? BkGI32(args, 2) : 0;
  if (start < 0) start += length;
  if (start > length) start = length;
  // Still before the array: an offset more negative than the length starts at the front.
  if (start < 0) start = 0;
  const int64_t count = argc > 3 ? BkGI32(args, 3) : length;
  std::vector<int32_t> positions;
  if (count >= 0) {
    const int64_t n = count < length - start ? count : length - start;
    for (int64_t i = 0; i < n; ++i) positions.push_back(static_cast<int32_t>(start + i));
    return positions;
  }
  // Backwards from the start; a start at the length itself begins at the last element.
  if (length == 0) return positions;
  if (start >= length) start = length - 1;
  const int64_t wanted = -count;
  const int64_t n = wanted > start ? start + 1 : wanted;
  for (int64_t i = 0; i < n; ++i) positions.push_back(static_cast<int32_t>(start - i));
  return positions;
}

}  // namespace

int32_t Method_GetFunctionIndex(const BkValue& value) {
  const CScriptRef* method = MethodOf(value);
  if (!method) return -1;
  if (method->scriptRecord || method->compiled) {
    for (int32_t slot = Script_GetCount() - 1; slot >= 0; --slot) {
      const ScriptRecord* record = Script_GetByIndex(slot);
      if (record == method->scriptRecord || (method->compiled && record->compiled == method->compiled))
        return SCRIPT_INDEX_BASE + slot;
    }
  }
  // Downwards, so a function registered under two names gives the later name's index.
  if (method->builtin) {
    for (int32_t index = g_BuiltinCount - 1; index >= 0; --index)
      if (g_BuiltinEntries[index].function == method->builtin) return index;
  }
  return -1;
}

void F_method(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  BkValue_AssignUndefined(result);

  BkObjectBase* boundSelf = nullptr;
  const uint32_t selfKind = BkValue_Kind(a[0]);
  if (selfKind == KIND_STRUCT) {
    boundSelf = a[0].obj;
  } else if (selfKind != KIND_UNDEFINED) {
    const int32_t id = BkValue_ToInt32(a[0]);
    InstanceIterator it;
    it.Start(id, self, other);
    boundSelf = it.Current();
    if (!boundSelf && id != kUnboundSelfId) {
      ShowRuntimeError("Unable to find instance for id %d", id);
      return;
    }
  }

  const BkValue& function = a[1];
  if (BkValue_Kind(function) == KIND_STRUCT) {
    // Made from another method value: never cached.
    if (!Object_IsMethod(function.obj)) return;
    BkValue_ConstructStruct(result, MethodFromMethod(static_cast<CScriptRef*>(function.obj), boundSelf));
    return;
  }

  const int32_t asRead = BkValue_ToInt32(function);
  if (!boundSelf) {
    if (HashMapEntry* cached = HashMap_Find(MethodValueCache(), static_cast<uint32_t>(asRead))) {
      BkValue_ConstructStruct(result, reinterpret_cast<BkObjectBase*>(cached->value));
      return;
    }
  }
  if (asRead == -1) return;
  CScriptRef* method = MethodFromIndex(asRead, boundSelf);
  if (!method) return;
  if (!boundSelf) {
    HashMap_Insert(MethodValueCache(), static_cast<uint32_t>(asRead), reinterpret_cast<uintptr_t>(method));
    GC_AddRootObject(method);
  }
  BkValue_ConstructStruct(result, method);
}

// method_call(method, [array], [offset], [count]): a negative offset counts from the
// end; a non-negative count takes elements forwards from the start, a negative one
// backwards. The elements are passed in place, not copied.
void F_method_call(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  if (argc < 1 || !args) {
    ShowRuntimeError("method_call : wrong number of arguments");
    return;
  }
  ValueArray* array = nullptr;
  if (argc >= 2) {
    if (BkValue_Kind(args[1]) == KIND_ARRAY)
      array = args[1].arr;
    else
      ShowRuntimeError("method_call : argument 1 must be an array");
  }
  // After that report the call goes ahead without arguments.
  const int32_t length = array ? ValueArray_Length(array) : 0;
  const std::vector<int32_t> positions = CallElementPositions(length, argc, args);
  std::vector<BkValue*> pointers;
  pointers.reserve(positions.size());
  for (int32_t p : positions) pointers.push_back(ValueArray_At(array, p));
  const BkValue callee = args[0];  // bitwise: the caller keeps owning the method value
  if (BkValue_Kind(callee) == KIND_STRUCT && !Object_IsMethod(callee.obj)) {
    // The call would refuse it with this report; it is made here so that no struct that
    // is not a method object is ever taken for one.
    ShowRuntimeError("argument is not a method, unable to call");
    return;
  }
  CallMethodValue(self, other, &result, static_cast<int>(pointers.size()), callee, pointers.data());
}

void F_method_get_index(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignUndefined(result);
  if (!MethodOf(a[0])) return;
  BkValue_ConstructRef(result, REFTYPE_SCRIPT, Method_GetFunctionIndex(a[0]));
}

void F_method_get_self(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignUndefined(result);
  const CScriptRef* method = MethodOf(a[0]);
  if (!method || BkValue_Kind(method->boundSelf) != KIND_STRUCT || !method->boundSelf.obj) return;
  BkObjectBase* bound = method->boundSelf.obj;
  if (const CObjInstance* instance = Instance_Cast(bound))
    BkValue_ConstructRef(result, REFTYPE_INSTANCE, instance->instanceId);
  else
    BkValue_AssignStruct(result, bound);
}
