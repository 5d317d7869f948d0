// The builtin `method`: makes a method value from a function (a method value or a
// function index) and an optional self. Method values made from an index without a self
// are cached for the run, so the same index always gives the same method value.
#include <cstring>

#include "runner/builtins/builtin_groups.h"
#include "runner/instance/instance_iterator.h"
#include "runner/script/calls.h"
#include "runner/script/runtime.h"
#include "runner/value/builtin_table.h"
#include "runner/value/convert.h"
#include "runner/value/extension_link.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/hashmap.h"
#include "runner/value/script_table.h"
#include "runner/value/struct_runtime.h"

namespace {

// Instance id that asks for an unbound method when no instance has it.
constexpr int32_t kUnboundSelfId = -16;
constexpr int32_t kFunctionIndexMask = 0xFFFFFF;
constexpr int32_t kExtensionFlagBit = 1 << 24;

HashMap g_MethodValueCache;
bool g_MethodValueCacheMade = false;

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

// A new method over a script record, with the function's static struct.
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
  if (record->index < 0) method->flags |= OBJECT_FLAG_NOT_SCRIPT;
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

}  // namespace

void F_Method(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  BkValue_SetUndefined(result);
  if (argc < 2) return;

  BkObjectBase* boundSelf = nullptr;
  const uint32_t selfKind = BkValue_Kind(args[0]);
  if (selfKind == KIND_STRUCT) {
    boundSelf = args[0].obj;
  } else if (selfKind != KIND_UNDEFINED) {
    const int32_t id = BkValue_ToInt32(args[0]);
    InstanceIterator it;
    it.Init(id, self, other);
    boundSelf = it.Current();
    if (!boundSelf && id != kUnboundSelfId) {
      ShowRuntimeError("Unable to find instance for id %d", id);
      return;
    }
  }

  const BkValue& function = args[1];
  if (BkValue_Kind(function) == KIND_STRUCT) {
    // Made from another method value: never cached.
    if (!Object_IsMethod(function.obj)) return;
    auto* source = static_cast<CScriptRef*>(function.obj);
    ScriptRecord* record = source->scriptRecord ? static_cast<ScriptRecord*>(source->scriptRecord)
                                                : Script_GetForBuiltin(source->compiled ? reinterpret_cast<const void*>(source->compiled)
                                                                                        : reinterpret_cast<const void*>(source->builtin));
    CScriptRef* method;
    if (record && (record->compiled || record->builtin)) {
      method = MethodFromScript(record, boundSelf);
    } else {
      method = new CScriptRef(0, KIND_UNSET);
      method->className = "method";
      method->compiled = source->compiled;
      method->builtin = source->builtin;
      method->extensionCallIndex = source->extensionCallIndex;
      method->functionName = source->functionName;
      BindSelf(method, boundSelf);
    }
    BkValue_ConstructStruct(result, method);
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
  const int32_t index = asRead & kFunctionIndexMask;
  CScriptRef* method = nullptr;
  if (index < g_BuiltinCount) {
    method = FunctionObjectForBuiltin(index, boundSelf);
  } else if (asRead & kExtensionFlagBit) {
    return;
  } else if (ScriptRecord* record = index >= SCRIPT_INDEX_BASE ? Script_GetByIndex(index - SCRIPT_INDEX_BASE) : nullptr) {
    method = MethodFromScript(record, boundSelf);
  } else if (index > EXTENSION_INDEX_BASE && Extension_GetFunctionName(index - EXTENSION_INDEX_BASE)) {
    method = FunctionObjectForExtension(index - EXTENSION_INDEX_BASE, boundSelf);
  } else {
    return;
  }
  if (!boundSelf) {
    HashMap_Insert(MethodValueCache(), static_cast<uint32_t>(asRead), reinterpret_cast<uintptr_t>(method));
    GC_AddRootObject(method);
  }
  BkValue_ConstructStruct(result, method);
}

void MethodBuiltins_Register() { Function_Add("method", F_Method, 2, false); }
