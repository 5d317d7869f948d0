// Builtin variables: names such as `x`, `room` or `argument0` whose reads and writes run
// native code. Each is a getter and, when writable, a setter in the builtin-variable
// table (runner/value/variables.h), whose index is the variable's slot id. Instance
// variables come first (they act on self); from the first global index on they are
// global variables.
#pragma once

#include "runner/value/value.h"

// Fills the table once at start-up, before compiled code is linked: a new name map and a
// cleared table, the instance variables, then the global variables.
void BuiltinVariables_Init();
// The 92 instance variables, in their registration order (x is index 0).
void BuiltinVariables_RegisterInstance();
// Marks the first global index, then registers the 101 global variables.
void BuiltinVariables_RegisterGlobal();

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
