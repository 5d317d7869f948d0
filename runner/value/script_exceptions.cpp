// The process-wide exception state, throwing, the try/catch builtins and the
// unhandled-exception handler.
//
// A thrown value is delivered to the nearest handler. Compiled code has no try records:
// its try blocks are native try blocks, so a value thrown where no interpreter
// invocation is current leaves as the native exception BkZVKException. The interpreter's
// try records (kept in its call frame records) do not exist yet; until they do, the
// try-hook builtins have no frame to act on and do nothing.
#include "runner/base/runtime_error.h"
#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/extension_link.h"
#include "runner/value/builtin_table.h"
#include "runner/value/gc.h"
#include "runner/value/internal_builtins.h"
#include "runner/value/script_table.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/value_holder.h"
#include "runner/value/variables.h"
#include "runner/value/zvk_exception.h"

namespace {

BkValue MakeUndefined() {
  BkValue v;
  v.flags = 0;
  BkValue_ConstructUndefined(v);
  return v;
}

// GC_ReleaseRoots frees every object, so values that hold one are let go first.
void ForgetExceptionState() {
  BkValue_Free(g_ThrownValue);
  BkValue_SetUndefined(g_ThrownValue);
  BkValue_Free(g_UnhandledExceptionHandler);
  BkValue_SetUndefined(g_UnhandledExceptionHandler);
  g_ExceptionPending = false;
  g_ExceptionUnwinding = false;
  g_CatchingFrame = nullptr;
}

bool IsStructWithObject(const BkValue& v) { return BkValue_Kind(v) == KIND_STRUCT && v.obj; }

}  // namespace

BkValue g_ThrownValue = MakeUndefined();
bool g_ExceptionPending = false;
bool g_ExceptionUnwinding = false;
void* g_CatchingFrame = nullptr;
BkValue g_UnhandledExceptionHandler = MakeUndefined();

void ThrownValue_Replace(const BkValue& value) {
  GC_AddReleaseRootsHook(ForgetExceptionState);
  BkValue copy;
  BkValue_InitCopy(copy, value);
  BkValue_Free(g_ThrownValue);
  g_ThrownValue = copy;
}

void ScriptThrow_Dispatch() {
  // No interpreter invocation is current: the nearest handler is a native try block of
  // compiled code (or the frame loop), reached by the native exception.
  throw BkZVKException(g_ThrownValue);
}

void BkValue_Throw(const BkValue& value) {
  ThrownValue_Replace(value);
  g_ExceptionPending = true;
  g_VariableNotFound = false;
  g_PendingIndexError.pending = false;
  ScriptThrow_Dispatch();
}

void ScriptException_Clear() {
  BkValue_Free(g_ThrownValue);
  BkValue_SetUndefined(g_ThrownValue);
  g_ExceptionPending = false;
  g_ExceptionUnwinding = false;
  g_CatchingFrame = nullptr;
}

// ---- Try blocks of the interpreter ----------------------------------------------------------

void InternalBuiltin_TryHook(BkValue& /*result*/, BkObjectBase* /*self*/, BkObjectBase* /*other*/, int /*argc*/,
                             BkValue* /*args*/) {
  // A try record belongs to the current interpreter call frame record; there is none.
}

void InternalBuiltin_TryUnhook(BkValue& /*result*/, BkObjectBase* /*self*/, BkObjectBase* /*other*/, int /*argc*/,
                               BkValue* /*args*/) {}

void InternalBuiltin_Throw(BkValue& /*result*/, BkObjectBase* /*self*/, BkObjectBase* /*other*/, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  ThrownValue_Replace(a[0]);
  g_ExceptionPending = true;
  ScriptThrow_Dispatch();
}

void InternalBuiltin_FinishCatch(BkValue& /*result*/, BkObjectBase* /*self*/, BkObjectBase* /*other*/, int /*argc*/,
                                 BkValue* /*args*/) {
  g_ExceptionPending = false;
  g_CatchingFrame = nullptr;
}

void InternalBuiltin_FinishFinally(BkValue& result, BkObjectBase* /*self*/, BkObjectBase* /*other*/, int /*argc*/,
                                   BkValue* /*args*/) {
  if (!g_ExceptionPending) return;
  ScriptThrow_Dispatch();
  // Reached only when an interpreter handler took the exception.
  BkValue_Assign(result, g_ThrownValue);
}

// ---- Unhandled-exception handler ------------------------------------------------------------

bool FunctionIndex_IsValid(int32_t index) {
  if (index >= 0 && index < g_BuiltinCount) return true;
  if (index >= SCRIPT_INDEX_BASE && Script_GetByIndex(index - SCRIPT_INDEX_BASE)) return true;
  if (index > EXTENSION_INDEX_BASE) {
    const char* name = Extension_GetFunctionName(index - EXTENSION_INDEX_BASE);
    return name && *name;
  }
  return false;
}

void UnhandledExceptionHandler_Exchange(const BkValue& handler, BkValue& previous) {
  GC_AddReleaseRootsHook(ForgetExceptionState);
  if (IsStructWithObject(g_UnhandledExceptionHandler)) GC_RemoveRootObject(g_UnhandledExceptionHandler.obj);
  if (IsStructWithObject(handler)) GC_AddRootObject(handler.obj);
  // The previous handler's count passes to the caller.
  previous = g_UnhandledExceptionHandler;
  BkValue_InitCopy(g_UnhandledExceptionHandler, handler);
}

void InternalBuiltin_ExceptionUnhandledHandler(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc,
                                               BkValue* args) {
  FixedArguments<1> a(argc, args);
  const BkValue& argument = a[0];
  ValueHolder fromIndex;
  const BkValue* handler = &argument;
  switch (BkValue_Kind(argument)) {
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF: {
      const int32_t index = BkValue_ToInt32(argument);
      if (!FunctionIndex_IsValid(index)) {
        ShowRuntimeError("attempting to call invalid function with script index %d", index);
      } else {
        BkValue noSelf = MakeUndefined();
        if (Method_FromFunctionIndex(fromIndex.v, self, other, noSelf, index)) handler = &fromIndex.v;
      }
      break;
    }
    case KIND_UNDEFINED:
      break;
    default:
      if (!JS_IsCallable(argument)) ShowRuntimeError("argument needs to be callable");
      break;
  }
  BkValue previous;
  UnhandledExceptionHandler_Exchange(*handler, previous);
  BkValue_Free(result);
  result = previous;
}
