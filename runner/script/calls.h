// Calls from compiled code: builtins by index, callable values, extension functions,
// constructors and their static structs, and method binding.
#pragma once

#include <cstdint>

#include "runner/value/struct_setup.h"
#include "runner/value/value.h"

// Calls builtin `index` with a bitwise stack copy of the arguments (no counts taken: the
// caller keeps owning them); the result is released and made undefined first.
BkValue* CallBuiltinByIndex(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, int32_t index, BkValue** args);
// Calls the string conversion builtin "@@string@@" (compiled code's string conversion)
// directly, as CallBuiltinByIndex does but without changing the current builtin.
BkValue* CallStringFormatBuiltin(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, BkValue** args);
// The string builtins lend that builtin (they stand above the runtime); answers true, so
// they can lend it in a static initialiser. Until then the conversion gives undefined.
bool Calls_SetStringFormatBuiltin(BuiltinFunction function);
BkValue* CallExtensionByIndex(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, int32_t index, BkValue** args);
// Calls a method value or a function index.
BkValue* CallMethodValue(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, const BkValue& callee, BkValue** args);

BkObjectBase* GetScriptStaticStruct(int32_t functionIndex);
// Makes `v` (fresh or released storage) a method value over a compiled function.
void BkValue_SetMethod(BkValue& v, CompiledFunction function, BkObjectBase* boundSelf);

// Bit 32 of the game options clear: a bound method's other is the caller's self.
extern bool g_BoundMethodOtherIsCallerSelf;

// An exception that no script caught: the unhandled-exception handler runs when one is
// set (its result is the exit code), else the exception is reported (exit code 1). In a
// running game (RuntimeError_Settings().endGameOnError) the report goes through
// RuntimeError_Fatal, the game ends and this returns; otherwise the runner shuts down and
// the process exits.
void HandleUncaughtScriptException(const BkValue& exception);
// Its first part, without ending anything: returns the exit code.
int UncaughtException_Report(const BkValue& exception);
// The text shown for an uncaught exception: for a "BkZVKException" struct its
// "longMessage" between two lines of 92 "#" and then one line per "stacktrace" entry;
// for any other value its text form and a line break.
class TErrStreamConsole;
void UncaughtException_WriteText(TErrStreamConsole& console, const BkValue& exception);
// The runner's shutdown, which the application installs; exceptions from it are ignored.
extern void (*g_RunnerShutdownHook)();
