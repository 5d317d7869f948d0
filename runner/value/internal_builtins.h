// The internal builtins of the struct and constructor runtime: the language constructs
// that reach the runner as calls (struct and array literals, `new`, typeof, instanceof,
// delete, throw and the interpreter's try blocks). Registered by InternalBuiltins_Register;
// declared here for the files that implement them and for tests.
#pragma once

#include "runner/value/value.h"

#define ZV_INTERNAL_BUILTIN(name) \
  void InternalBuiltin_##name(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args)

// Literals and scopes (internal_builtins.cpp).
ZV_INTERNAL_BUILTIN(NewZVKArray);
ZV_INTERNAL_BUILTIN(This);
ZV_INTERNAL_BUILTIN(Global);
ZV_INTERNAL_BUILTIN(GlobalScope);
ZV_INTERNAL_BUILTIN(Null);
ZV_INTERNAL_BUILTIN(NullObject);
ZV_INTERNAL_BUILTIN(Other);
ZV_INTERNAL_BUILTIN(GetInstance);
ZV_INTERNAL_BUILTIN(Print);
ZV_INTERNAL_BUILTIN(Fail);
ZV_INTERNAL_BUILTIN(TypeOf);
ZV_INTERNAL_BUILTIN(Delete);

// Construction and instance tests (struct_construct.cpp).
ZV_INTERNAL_BUILTIN(NewZVKObject);
ZV_INTERNAL_BUILTIN(New);
ZV_INTERNAL_BUILTIN(NewObject);
ZV_INTERNAL_BUILTIN(NewProperty);
ZV_INTERNAL_BUILTIN(CopyStatic);
ZV_INTERNAL_BUILTIN(SetStatic);
ZV_INTERNAL_BUILTIN(InstanceOf);

// Exceptions (script_exceptions.cpp).
ZV_INTERNAL_BUILTIN(TryHook);
ZV_INTERNAL_BUILTIN(TryUnhook);
ZV_INTERNAL_BUILTIN(Throw);
ZV_INTERNAL_BUILTIN(FinishCatch);
ZV_INTERNAL_BUILTIN(FinishFinally);
ZV_INTERNAL_BUILTIN(ExceptionUnhandledHandler);

#undef ZV_INTERNAL_BUILTIN
