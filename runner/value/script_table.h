// The script table: one record per script function of the game, and records that
// stand for builtins so they can be method values. Call index = 100000 + slot.
//
// The game data file fills it (one slot per script record, a slot may be empty when the
// file has no record there); without a file, the registered compiled scripts fill it in
// registration order.
#pragma once

#include <cstdint>
#include <vector>

#include "runner/value/value.h"

struct ScriptRecord {
  const char* name;              // "zvk_Script_" followed by the function name
  CompiledFunction compiled;     // the compiled code, null for a record standing for a builtin
  BuiltinFunction builtin;       // for a record standing for a builtin
  BkObjectBase* staticObject;    // the function's static struct, made on first use
  int32_t index;                 // slot index; negative for records that are not scripts
  int32_t codeIndex;             // the code entry the script runs, -1 when none
};

// The name listed for a slot the file leaves empty.
inline constexpr const char* kMissingScriptName = "Missing Func";

// Adds a script; returns its slot index (its call index is 100000 + slot).
int32_t Script_Add(const char* name, CompiledFunction compiled, int32_t codeIndex);
void Script_ClearAll();
// Empties the table (start of a load).
void Script_Init();
// Empties the table and makes `count` empty slots for a load to fill.
void Script_Reserve(int32_t count);
// Fills an empty slot made by Script_Reserve; the name is borrowed (the file's text).
// Null when the slot is outside the table.
ScriptRecord* Script_SetSlot(int32_t slot, const char* name, CompiledFunction compiled, int32_t codeIndex);
// Teardown: deletes every script and the names.
void Script_Free();
// The listed name of a slot ("Missing Func" for an empty one); null outside the table.
const char* Script_SlotName(int32_t slot);
// The slot of exactly that name, -1 when absent.
int32_t Script_FindSlotByName(const char* name);
// 100000 + the last slot named "zvk_Script_<name>" or `name`; -1 when none.
int32_t Script_FindIndexByName(const char* name);
ScriptRecord* Script_FindByCodeIndex(int32_t codeIndex);
// Appends every script's call index (100000 .. 100000 + count - 1).
void Script_AppendAllIndices(std::vector<int32_t>& out);
int32_t Script_IndexByName(const char* name);
ScriptRecord* Script_GetByIndex(int32_t slot);
ScriptRecord* Script_GetForBuiltin(const void* nativeFunction);
ScriptRecord* Script_GetByCodeIndex(int32_t codeIndex);
int32_t Script_GetCount();
bool Script_Exists(int32_t index);
const char* Script_GetName(int32_t index);
int32_t Script_FindByName(const char* name);
bool Script_CallByIndex(int32_t index, BkObjectBase* self, BkObjectBase* other, int argc, BkValue& result, BkValue* args);
