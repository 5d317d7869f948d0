// Calls from compiled code: builtins by index, callable values and extension functions;
// constructors and their static structs; method binding; the end of an uncaught exception.
#include "runner/script/calls.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/script/code_objects.h"
#include "runner/script/err_stream_console.h"
#include "runner/script/error_handler.h"
#include "runner/value/array.h"
#include "runner/value/gc_context.h"
#include "runner/base/runtime_error.h"
#include "runner/value/builtin_table.h"
#include "runner/value/convert.h"
#include "runner/value/extension_link.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/hashmap.h"
#include "runner/value/object_protocol.h"
#include "runner/value/script_table.h"
#include "runner/value/shared_string.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/value_holder.h"
#include "runner/value/variables.h"

bool g_BoundMethodOtherIsCallerSelf = true;

namespace {

// Builtins see a contiguous array. Most calls have few arguments, so the copy lives on
// the stack; longer argument lists spill to the frame arena.
constexpr int kStackArguments = 16;

class ArgumentCopy {
 public:
  // A bitwise copy: no counts taken, the caller keeps owning its values for the call.
  ArgumentCopy(int argc, BkValue** args) : argc_(argc) {
    values_ = argc <= kStackArguments ? stack_ : static_cast<BkValue*>(GCNursery_Alloc(sizeof(BkValue) * static_cast<uint32_t>(argc)));
    for (int i = 0; i < argc; ++i) values_[i] = *args[i];
  }
  // Counted copies, for callees that may keep or change what they receive.
  ArgumentCopy(int argc, BkValue** args, bool counted) : ArgumentCopy(argc, args) {
    counted_ = counted;
    if (counted)
      for (int i = 0; i < argc; ++i) {
        values_[i].bits = 0;
        values_[i].kind = KIND_UNDEFINED;
        BkValue_Copy(values_[i], *args[i]);
      }
  }
  ~ArgumentCopy() {
    if (counted_)
      for (int i = 0; i < argc_; ++i) {
        BkValue_Free(values_[i]);
        BkValue_SetUndefined(values_[i]);
      }
  }
  ArgumentCopy(const ArgumentCopy&) = delete;
  ArgumentCopy& operator=(const ArgumentCopy&) = delete;
  BkValue* data() { return values_; }

 private:
  int argc_;
  bool counted_ = false;
  BkValue* values_;
  BkValue stack_[kStackArguments];
};

struct CurrentBuiltinScope {
  BuiltinEntry* saved = g_CurrentBuiltin;
  explicit CurrentBuiltinScope(BuiltinEntry* entry) { g_CurrentBuiltin = entry; }
  ~CurrentBuiltinScope() { g_CurrentBuiltin = saved; }
};

void ResetResult(BkValue* result) {
  BkValue_Free(*result);
  BkValue_SetUndefined(*result);
}

// Constant-initialised: the string builtins register during static initialisation.
constinit BuiltinFunction g_StringFormatBuiltin = nullptr;

HashMap g_StaticStructCache;
bool g_StaticStructCacheMade = false;

// Teardown frees every collectable object; the cache of static structs must not outlive them.
void ForgetCollectableCaches() {
  if (g_StaticStructCacheMade) {
    HashMap_Destroy(g_StaticStructCache);
    g_StaticStructCacheMade = false;
  }
}

}  // namespace

BkValue* CallBuiltinByIndex(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, int32_t index, BkValue** args) {
  ArgumentCopy copy(argc, args);
  ResetResult(result);
  // Linking hands out only indices inside the table, but an index that never linked
  // (-1) or a stale one must not read outside it.
  if (index < 0 || index >= g_BuiltinCount) {
    ShowRuntimeError("attempting to call invalid builtin function with index %d", index);
    return result;
  }
  BuiltinEntry* entry = &g_BuiltinEntries[index];
  CurrentBuiltinScope scope(entry);
  entry->function(*result, self, other, argc, copy.data());
  return result;
}

bool Calls_SetStringFormatBuiltin(BuiltinFunction function) {
  g_StringFormatBuiltin = function;
  return true;
}

BkValue* CallStringFormatBuiltin(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, BkValue** args) {
  ArgumentCopy copy(argc, args);
  ResetResult(result);
  if (g_StringFormatBuiltin) g_StringFormatBuiltin(*result, self, other, argc, copy.data());
  return result;
}

BkValue* CallExtensionByIndex(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, int32_t index, BkValue** args) {
  ArgumentCopy copy(argc, args, true);
  const int32_t function = index - EXTENSION_INDEX_BASE;
  switch (Extension_GetCallKind(function)) {
    case 0:
      External_CallFunction(self, other, Extension_GetLibraryFunctionId(function), argc, copy.data(), result);
      break;
    case 2:
      Extension_CallByCallIndex(self, other, function, argc, copy.data(), result);
      break;
    case -1: {
      // Its library or symbol was missing, or the index names no extension function:
      // the call is reported, not made.
      const char* name = Extension_GetFunctionName(function);
      if (name)
        ShowRuntimeError("Extension function %s is not bound to a native function", name);
      else
        ShowRuntimeError("attempting to call invalid extension function with index %d", index);
      break;
    }
    default:
      break;  // script-file kinds have no native call
  }
  return result;
}

BkValue* CallMethodValue(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, const BkValue& callee, BkValue** args) {
  BkValue temporary;
  temporary.flags = 0;
  BkValue_ConstructUndefined(temporary);
  struct TemporaryRelease {
    BkValue& v;
    ~TemporaryRelease() { BkValue_Free(v); }
  } release{temporary};

  const BkValue* method = &callee;
  bool madeFromIndex = false;
  const uint32_t kind = BkValue_Kind(callee);
  if (kind == KIND_REF && BkValue_RefType(callee) != REFTYPE_SCRIPT) {
    ShowRuntimeError("argument is not a method, unable to call");
    return result;
  }
  if (kind == KIND_REF || kind == KIND_REAL || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL) {
    const int32_t index = BkValue_ToInt32(callee);
    if (!FunctionIndex_IsValid(index)) {
      ShowRuntimeError("attempting to call invalid function with script index %d", index);
      ShowRuntimeError("argument is not a method, unable to call");
      return result;
    }
    BkValue noSelf;
    noSelf.flags = 0;
    BkValue_ConstructUndefined(noSelf);
    Method_FromFunctionIndex(temporary, self, other, noSelf, index);
    method = &temporary;
    madeFromIndex = true;
  } else if (kind != KIND_STRUCT) {
    ShowRuntimeError("argument is not a method, unable to call");
    return result;
  }

  if (!Object_IsMethod(method->obj)) {
    ShowRuntimeError("argument is not a method, unable to call");
    return result;
  }
  auto* ref = static_cast<CScriptRef*>(method->obj);
  ResetResult(result);

  BkObjectBase* callSelf = self;
  BkObjectBase* callOther = other;
  if (BkValue_Kind(ref->boundSelf) == KIND_STRUCT) {
    callSelf = ref->boundSelf.obj;
    if (!madeFromIndex && g_BoundMethodOtherIsCallerSelf) callOther = self;
  }

  if (ref->compiled) {
    ref->compiled(callSelf, callOther, result, argc, args);
    return result;
  }
  ArgumentCopy copy(argc, args, true);
  if (ref->extensionCallIndex >= 0)
    Extension_CallByIndex(callSelf, callOther, ref->extensionCallIndex, argc, copy.data(), result);
  else
    Method_CallScriptOrBuiltin(callSelf, callOther, result, ref, argc, copy.data());
  return result;
}

BkObjectBase* GetScriptStaticStruct(int32_t functionIndex) {
  if (functionIndex < SCRIPT_INDEX_BASE) return nullptr;
  if (!g_StaticStructCacheMade) {
    HashMap_Create(g_StaticStructCache, 8, HashKeyKind::Int32);
    g_StaticStructCacheMade = true;
    GC_AddReleaseRootsHook(ForgetCollectableCaches);
  }
  const uintptr_t key = static_cast<uint32_t>(functionIndex - SCRIPT_INDEX_BASE);
  if (HashMapEntry* e = HashMap_Find(g_StaticStructCache, key)) return reinterpret_cast<BkObjectBase*>(e->value);
  BkObjectBase* result = nullptr;
  if (ScriptRecord* record = Script_GetByIndex(functionIndex - SCRIPT_INDEX_BASE)) {
    if (!record->staticObject) {
      record->staticObject = MethodObject_Create();
      Struct_SetClassName(record->staticObject, record->name);
    }
    result = record->staticObject;
  } else {
    // A function without a script record: its code object keeps the static struct.
    const int32_t codeIndex = functionIndex - SCRIPT_INDEX_BASE;
    for (CCode* code = CodeObjects_Head(); code; code = code->next) {
      if (code->index != codeIndex) continue;
      if (!code->staticObject) code->staticObject = MethodObject_Create();
      result = code->staticObject;
      break;
    }
  }
  // A miss is cached too, so later calls for the same index answer without searching.
  HashMap_Insert(g_StaticStructCache, key, reinterpret_cast<uintptr_t>(result));
  return result;
}

void BkValue_SetMethod(BkValue& v, CompiledFunction function, BkObjectBase* boundSelf) {
  auto* method = new CScriptRef(0, KIND_UNSET);
  v.kind = KIND_STRUCT;
  v.obj = method;
  if (boundSelf) {
    BkValue_ConstructStruct(method->boundSelf, boundSelf);
    GC_WriteBarrier(method, boundSelf);
  }
  method->compiled = function;
  ScriptRecord* record = Script_GetForBuiltin(reinterpret_cast<const void*>(function));
  if (!record) return;
  method->functionName = record->name;
  // Compiled functions are native code: like every function without a script record of
  // its own, their method values carry bit 2, which `new` reads as the constructor flag.
  if (record->index < 0 || record->compiled == function) method->flags |= OBJECT_FLAG_NOT_SCRIPT;
  if (!record->staticObject) {
    record->staticObject = MethodObject_Create();
    Struct_SetClassName(record->staticObject, record->name);
  }
  method->staticObject = record->staticObject;
  GC_WriteBarrier(method, record->staticObject);
}

void (*g_RunnerShutdownHook)() = nullptr;

namespace {

// The member of an exception struct as its text form.
void WriteMemberText(TErrStreamConsole& console, BkObjectBase* object, const char* name, const char* format) {
  ValueHolder member;
  Variable_GetOnObject(object, VariableName_GetOrAddId(name), ARRAY_INDEX_NONE, &member.v, false, false);
  ValueHolder text;
  F_JS_ToString(&text.v, member.v);
  console.Output(format, BkValue_StringText(text.v));
}

}  // namespace

void UncaughtException_WriteText(TErrStreamConsole& console, const BkValue& exception) {
  const bool isExceptionStruct = BkValue_Kind(exception) == KIND_STRUCT && exception.obj &&
                                 exception.obj->className && strcmp(exception.obj->className, "BkZVKException") == 0;
  if (!isExceptionStruct) {
    ValueHolder text;
    F_JS_ToString(&text.v, exception);
    console.Output("%s\n", BkValue_StringText(text.v));
    return;
  }
  static const std::string rule(92, '#');
  console.Output("%s\n", rule.c_str());
  WriteMemberText(console, exception.obj, "longMessage", "%s");
  console.Output("%s\n", rule.c_str());
  ValueHolder stack;
  Variable_GetOnObject(exception.obj, VariableName_GetOrAddId("stacktrace"), ARRAY_INDEX_NONE, &stack.v, false, false);
  if (BkValue_Kind(stack.v) != KIND_ARRAY || !stack.v.arr) return;
  for (int32_t i = 0; i < stack.v.arr->length; ++i) {
    ValueHolder text;
    F_JS_ToString(&text.v, stack.v.arr->elements[i]);
    console.Output("%s\n", BkValue_StringText(text.v));
  }
}

namespace {

// The game's unhandled-exception handler, when it set one: it replaces the report, and
// its result is the exit code.
bool CallUnhandledExceptionHandler(const BkValue& exception, int* exitCode) {
  if (!JS_IsCallable(g_UnhandledExceptionHandler)) return false;
  g_ExceptionPending = false;
  ValueHolder argument;
  BkValue_InitCopy(argument.v, exception);
  BkValue* arguments[1] = {&argument.v};
  ValueHolder handlerResult;
  BkValue_ConstructUndefined(handlerResult.v);
  CallMethodValue(g_GlobalObject, g_GlobalObject, &handlerResult.v, 1, g_UnhandledExceptionHandler, arguments);
  // The handler has had its say: a result that does not convert reports nothing.
  g_ErrorsSuppressed = true;
  *exitCode = BkValue_ToInt32(handlerResult.v);
  return true;
}

// A running game does not exit the process: the error ends the game through the fatal
// path (error form, "ERROR!!! :: " line, the end-of-game request) and the runner shuts
// down as after any end of game, returning the exit code.
void EndRunningGame(const BkValue& exception) {
  FatalErrorHooks& hooks = RuntimeError_FatalHooks();
  int exitCode = 0;
  if (CallUnhandledExceptionHandler(exception, &exitCode)) {
    if (hooks.endGame) hooks.endGame();
  } else {
    TErrStreamConsole console;
    UncaughtException_WriteText(console, exception);
    RuntimeError_Fatal(console.Text());
    exitCode = 1;
  }
  if (hooks.setExitCode) hooks.setExitCode(exitCode);
}

}  // namespace

int UncaughtException_Report(const BkValue& exception) {
  int exitCode = 0;
  if (CallUnhandledExceptionHandler(exception, &exitCode)) return exitCode;
  TErrStreamConsole console;
  UncaughtException_WriteText(console, exception);
  RuntimeError_Display(console.Text(), true);
  return 1;
}

void HandleUncaughtScriptException(const BkValue& exception) {
  if (RuntimeError_Settings().endGameOnError) {
    EndRunningGame(exception);
    return;
  }
  const int exitCode = UncaughtException_Report(exception);
  if (g_RunnerShutdownHook) {
    try {
      g_RunnerShutdownHook();
    } catch (...) {
      // The program ends either way; a failing teardown must not hide the exit code.
    }
  }
  fflush(stdout);
  std::exit(exitCode);
}
