// The script table: one record per script function of the game, and records that
// stand for builtins so they can be method values. Call index = 100000 + slot.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

struct ScriptRecord {
  const char* name;              // "zvk_Script_" followed by the function name
  CompiledFunction compiled;     // the compiled code, null for a record standing for a builtin
  BuiltinFunction builtin;       // for a record standing for a builtin
  BkObjectBase* staticObject;    // the function's static struct, made on first use
  int32_t index;                 // slot index; negative for records that are not scripts
  int32_t codeIndex;             // the code entry the script runs, -1 when none
};

// Adds a script; returns its slot index (its call index is 100000 + slot).
int32_t Script_Add(const char* name, CompiledFunction compiled, int32_t codeIndex);
void Script_ClearAll();
int32_t Script_IndexByName(const char* name);
ScriptRecord* Script_GetByIndex(int32_t slot);
ScriptRecord* Script_GetForBuiltin(const void* nativeFunction);
ScriptRecord* Script_GetByCodeIndex(int32_t codeIndex);
int32_t Script_GetCount();
bool Script_Exists(int32_t index);
const char* Script_GetName(int32_t index);
int32_t Script_FindByName(const char* name);
bool Script_CallByIndex(int32_t index, BkObjectBase* self, BkObjectBase* other, int argc, BkValue& result, BkValue* args);
