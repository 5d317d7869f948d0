// Builtin variables: names such as `x`, `room` or `argument0` whose reads and writes run
// native code. Each is a getter and, when writable, a setter in the builtin-variable
// table (runner/value/variables.h), whose index is the variable's slot id. Instance
// variables come first (they act on self); from the first global index on they are
// global variables.
#pragma once

#include <span>

#include "runner/value/value.h"

// The layers that own builtin variables register their rows in an order that is an
// interface (builtin_variables_registration.h in runner/builtins drives it).
namespace bvar {
struct Row;
}
// Registers rows in their order: each takes the next index of the table.
void BuiltinVariables_RegisterRows(std::span<const bvar::Row> rows);

// The working directory: the game data file's directory with its final separator, set
// once when the game file path is known (and announced on the debug console).
void WorkingDirectory_Init();
// Empty until WorkingDirectory_Init ran.
const char* WorkingDirectory_Get();
// Forgets the working directory (the runner's global clean-up).
void WorkingDirectory_Free();

// Makes `value` (released storage) a string of `directory` ending in a separator: "\\" is
// appended when the last character is neither "/" nor "\\". An empty directory stays empty.
void BkValue_SetDirectoryString(BkValue& value, const char* directory);
// Copies a reference payload as the barrier copy does (string count, array user and owner
// under copy-on-write, write barrier against the top of the GC context stack).
void BkValue_CopyRefArgument(BkValue& destination, const BkValue& source);
