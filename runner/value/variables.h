// Variable slots and variable access.
//
// Every script variable, struct member and instance variable is addressed by a 32-bit
// slot id once the program runs:
//   0 .. 9999     builtin variables (index in the builtin-variable table; instance
//                 builtins below the first global builtin index)
//   100000 ..     script variable names (100000 + position in the variable-name table)
//   -1            no such name;  99999  the reserved "statics initialised" marker
// Target numbers: -1 self, -2 other, -3 all, -4 noone, -5 global, 0..99999 an object
// index, 100000.. an instance id.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

class IBuffer;

constexpr int32_t VARIABLE_ID_BASE = 100000;
constexpr int32_t VARIABLE_ID_STATIC_MARKER = 99999;
constexpr int32_t BUILTIN_VARIABLE_MAX = 500;

enum TargetNumber : int32_t {
  TARGET_SELF = -1,
  TARGET_OTHER = -2,
  TARGET_ALL = -3,
  TARGET_NOONE = -4,
  TARGET_GLOBAL = -5,
};

// Builtin variable getters and setters: self, array index, value. They answer success.
using BuiltinVariableGetter = bool (*)(BkObjectBase* self, int32_t arrayIndex, BkValue* out);
using BuiltinVariableSetter = bool (*)(BkObjectBase* self, int32_t arrayIndex, BkValue* value);

struct BuiltinVariableRecord {
  char* name;
  BuiltinVariableGetter getter;
  BuiltinVariableSetter setter;
  bool writable;
};

// ---- Builtin variables ----------------------------------------------------------------
void BuiltinVariable_Register(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter);
// Marks the end of the instance builtins: ids from here on are global builtins.
void BuiltinVariable_BeginGlobals();
int32_t BuiltinVariable_FindByName(const char* name);
const char* BuiltinVariable_GetName(int32_t index);
int32_t BuiltinVariable_Count();
int32_t BuiltinVariable_FirstGlobalIndex();
bool BuiltinVariable_Get(BkObjectBase* self, int32_t index, int32_t arrayIndex, BkValue* out);
bool BuiltinVariable_Set(BkObjectBase* self, int32_t index, int32_t arrayIndex, BkValue* value);
void BuiltinVariables_Clear();
// A new name map and a zeroed table (first step of filling the table at start-up).
void BuiltinVariables_ResetTable();

// ---- Name tables ----------------------------------------------------------------------
int32_t VariableName_GetOrAddId(const char* name);
int32_t VariableName_FindId(const char* name);
int32_t VariableName_FindKnownId(const char* name);
const char* VariableId_GetName(int32_t id);
int32_t VariableName_FindForDebugger(const char* name, int32_t scopeKind);
// Loader interface: called only while the game data is linked.
void VariableTables_Init(int32_t declaredCount, int32_t nameCapacity);
int32_t VariableName_AddDeclared(const char* name);
int32_t CodeVariable_FindOrAdd(const char* name);
void VariableName_Bind(const char* name, int32_t id);
void VariableTables_SetNewerFormat(bool newer);
// The slot count the loader gives the global object: the larger of the declared count
// and the variable-name table's capacity.
int32_t VariableTables_GlobalSlotCount();

// ---- Reading --------------------------------------------------------------------------
bool Variable_GetOnObject(BkObjectBase* object, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow);
bool Variable_GetOnValue(const BkValue& target, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow);
void Variable_GetOnTarget(const BkValue& target, int32_t id, int32_t arrayIndex, BkValue* out, BkObjectBase* self, BkObjectBase* other);
bool Variable_GetByTargetNumber(int32_t number, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow);
bool Variable_GetOnObjectIndex(int32_t objectIndex, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow);
bool Variable_GetOnNumber(int32_t number, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow);
bool Variable_GetGlobal(int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow);
uint8_t GlobalVariable_IsDeclared(int32_t id);
const char* Variable_TargetObjectName(BkObjectBase* self, BkObjectBase* other, int32_t target, int32_t id);

// ---- Writing --------------------------------------------------------------------------
// BkObjectBase::SetVariable (object.h) writes one variable of a struct or instance.
bool Variable_SetOnTarget(const BkValue& target, int32_t id, int32_t arrayIndex, const BkValue& value);
bool Variable_SetOnNumber(int32_t number, int32_t id, int32_t arrayIndex, const BkValue& value);
bool Variable_SetOnValue(const BkValue& target, int32_t id, int32_t arrayIndex, const BkValue& value);
bool Variable_SetOnNumberDirect(int32_t number, int32_t id, int32_t arrayIndex, const BkValue& value);
void Variable_SetGlobal(int32_t id, int32_t arrayIndex, const BkValue& value);
BkObjectBase* Instance_FindByIdOrObject(int32_t number);

void Variable_Global_Init();
void GlobalVariables_Save(IBuffer* buffer);
bool GlobalVariables_Load(IBuffer* buffer, bool loadAll);

// Process-wide flags the readers set and the reporting callers test.
extern bool g_VariableNotFound;
extern BkObjectBase* g_CurrentVariableOwner;

// Set by the bytecode interpreter while it runs, null otherwise: the static struct of the
// running code object (a read on an object without prototype continues there) and the
// self of the running invocation (named in "Variable Get" reports for target -1).
extern BkObjectBase* g_InterpreterStaticStruct;
extern BkObjectBase* g_InterpreterSelf;
