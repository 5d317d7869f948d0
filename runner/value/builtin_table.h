// Builtin function table.
//
// Every builtin is registered once at start-up; its position in the table is its call
// index. Compiled code never holds a builtin's function pointer, only the index its name
// link record received when the game data was linked.
//
// Call indices share one number space: builtins from 0, scripts from 100000, extension
// functions from 500000.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

constexpr int32_t SCRIPT_INDEX_BASE = 100000;
constexpr int32_t EXTENSION_INDEX_BASE = 500000;

struct BuiltinEntry {
  const char* name;  // not copied: registrars pass texts that live for the whole run
  BuiltinFunction function;
  int32_t argumentCount;  // -1: any number
  bool pure = false;      // the registrar's flag, kept so the registration order can be checked whole
};

extern BuiltinEntry* g_BuiltinEntries;
extern int32_t g_BuiltinCount;
// The builtin that is running, for argument-reader messages; null outside builtin calls.
extern BuiltinEntry* g_CurrentBuiltin;

void Function_Add(const char* name, BuiltinFunction function, int32_t argumentCount, bool pure);
void Function_ReplaceByName(const char* name, BuiltinFunction function);
bool Function_IndexFromName(const char* name, int32_t* outIndex);
const char* BuiltinEntry_GetName(const BuiltinEntry* entry);
// The running builtin's name, "Unknown Function" outside builtin calls.
inline const char* CurrentBuiltin_Name() { return BuiltinEntry_GetName(g_CurrentBuiltin); }
void Function_GetByIndex(int32_t index, const char** outName, BuiltinFunction* outFunction, int32_t* outArgumentCount);
void Function_FreeTable();
// Empties the table and its name map (a new game run, tests).
void Function_ResetTable();
