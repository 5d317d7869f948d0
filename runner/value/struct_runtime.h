// Struct and constructor runtime, and the script-visible object protocol that it needs:
// struct literals, `new`, array literals, typeof, instanceof, method calls on values,
// accessor calls, the standard struct set-up and function objects.
#pragma once

#include <cstdint>

#include "runner/value/builtin_rows.h"
#include "runner/value/value.h"

// The internal builtins' table (part of the platform group), in the fixed order their
// call indices follow, and its registrar.
BuiltinTable InternalBuiltins_Builtins();
void InternalBuiltins_Register();

// 0, or 2 when a thrown value is unwinding.
int Method_CallScriptOrBuiltin(BkObjectBase* self, BkObjectBase* other, BkValue* result, BkObjectBase* method, int argc, BkValue* args);
// 1 when the callee is not a method object; else as above. Self is the bound object when
// the method is bound, else `self`; other is `self`.
int Method_CallValue(BkObjectBase* self, BkValue* result, const BkValue& callee, int argc, BkValue* args);
int Method_CallValueWithOther(BkObjectBase* self, BkObjectBase* other, BkValue* result, const BkValue& callee, int argc, BkValue* args);
void Accessor_CallGetter(BkObjectBase* self, BkValue* result, const BkValue& accessor);
void Accessor_CallSetter(BkObjectBase* self, const BkValue& value, const BkValue& accessor);
void BkObjectBase_ChainPrototype(BkObjectBase* object, BkObjectBase* middle, BkObjectBase* next);
void BkValue_Throw(const BkValue& value);

// The thrown value and the exception flags shared with the exception machinery.
extern BkValue g_ThrownValue;
extern bool g_ExceptionPending;
extern BkValue g_UnhandledExceptionHandler;
// Set while a thrown value travels through interpreter frames.
extern bool g_ExceptionUnwinding;
// The interpreter invocation whose try record took the exception; null when none.
extern void* g_CatchingFrame;

// Delivers the thrown value. With no interpreter invocation current (always, until the
// bytecode interpreter exists) the value leaves as the native exception BkZVKException,
// which is how compiled code throws.
void ScriptThrow_Dispatch();
// The thrown value becomes a counted copy of `value` (the old one released).
void ThrownValue_Replace(const BkValue& value);
// Releases the thrown value and clears the exception flags (a caught exception that is
// done with, start-up, tests).
void ScriptException_Clear();
// Installs the unhandled-exception handler (a collector root while installed) and
// returns the previous one into `previous` (fresh storage; ownership passes).
void UnhandledExceptionHandler_Exchange(const BkValue& handler, BkValue& previous);

// The first instance a target number designates for self and other, or null.
BkObjectBase* Target_FirstInstance(BkObjectBase* self, BkObjectBase* other, int32_t target);
// Makes `out` (released first) the method value that the builtin `method` makes from
// (bound self, function index); false, leaving `out` undefined, without that builtin.
bool Method_FromFunctionIndex(BkValue& out, BkObjectBase* self, BkObjectBase* other, const BkValue& boundSelf, int32_t index);
// Whether a function index names a builtin, a script (from 100000, with a record) or an
// extension function (above 500000, with a non-empty name).
bool FunctionIndex_IsValid(int32_t index);
// Makes `result` (fresh storage) the arguments object of an interpreted call: class
// "Arguments", "length" = argc, the elements in a container in own slot 1, and "callee".
void ArgumentsObject_Create(BkValue& result, BkObjectBase* method, int argc, BkValue* args, bool omitCallee);

// ---- Object protocol (the parts the struct runtime uses) --------------------------
// Makes `v` (fresh storage) a standard struct whose prototype is the base struct prototype.
void StructPrototype_Init(BkValue& v);
BkObjectBase* StructPrototype_CreateBase();
BkObjectBase* StructPrototype_GetBase();
// A method object over a builtin, with "length" = its argument count.
BkObjectBase* FunctionObject_Create(BuiltinFunction function, int32_t argumentCount, bool isConstructor);
void Struct_GetOwnMember(BkObjectBase* object, BkValue* out, const char* name);
void Struct_DeleteMember(BkObjectBase* object, BkValue* out, const char* name, bool strict);
int Struct_DefineOwnMember(BkObjectBase* object, const char* name, BkValue* value, bool throwOnRefusal);
void Struct_ToString(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args);
bool JS_IsCallable(const BkValue& v);
// The instance test of function objects: 1 the value inherits from the function's own
// slot 0, 0 it does not (or is not a struct), 2 slot 0 holds no object.
int FunctionObject_HasInstance(BkObjectBase* function, const BkValue& value);
// The get-own-member hook of "Arguments" objects: digit names read the element container.
void ArgumentsObject_GetOwnMember(BkObjectBase* object, BkValue* out, const char* name);
bool Value_SameValue(const BkValue& a, const BkValue& b);
// Builds the reference error struct (class "Error", name "ReferenceError", no prototype)
// with the message and throws it (ScriptThrow_Dispatch).
void ThrowScriptReferenceError(const char* message);
// Defines a member through the first put-member hook of the object or its prototypes,
// else Struct_DefineOwnMember; the value carries its flags. Answers as the hook does.
int Struct_PutViaHooks(BkObjectBase* object, const char* name, BkValue* value);
// The slot ids of "toString" and "length", recorded when the base prototype is made.
int32_t StructPrototype_ToStringId();
int32_t StructPrototype_LengthId();
// A method value, or a number, int32, int64, bool or script reference naming an existing
// builtin, script (from 100000) or extension function (above 500000).
bool BkValue_IsMethodOrFunction(const BkValue& v);
