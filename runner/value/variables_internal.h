// State that the variable-access files share among themselves (not for other modules).
#pragma once

#include <cstdint>

#include "runner/value/variables.h"

// The builtin-variable record of an index, null outside the table.
const BuiltinVariableRecord* BuiltinVariable_Record(int32_t index);

// An instance builtin id: a builtin id (unsigned ≤ 9999) below the first global builtin.
inline bool BuiltinVariable_IsInstanceId(int32_t id) {
  return static_cast<uint32_t>(id) <= 9999 && id < BuiltinVariable_FirstGlobalIndex();
}

// The declaration flags of script variables (one byte per id − 100000).
struct GlobalDeclarationTable {
  uint8_t* flags = nullptr;
  int32_t count = 0;
};
GlobalDeclarationTable& GlobalDeclarations_Table();
// Resizes the table to `count` zero bytes.
void GlobalDeclarations_Resize(int32_t count);

// The declared count given to VariableTables_Init (the number of declared globals that
// saved game states record).
int32_t VariableTables_DeclaredCount();

// Makes `out` (released first) a new unbound method value over the function of that
// name; false, leaving `out` alone, when no builtin, script or extension has the name.
bool Variable_MakeFunctionMethod(BkValue& out, const char* name);

// Sets the current variable owner for a scope and puts the previous one back.
struct VariableOwnerScope {
  BkObjectBase* saved;
  explicit VariableOwnerScope(BkObjectBase* owner) : saved(g_CurrentVariableOwner) { g_CurrentVariableOwner = owner; }
  ~VariableOwnerScope() { g_CurrentVariableOwner = saved; }
  VariableOwnerScope(const VariableOwnerScope&) = delete;
  VariableOwnerScope& operator=(const VariableOwnerScope&) = delete;
};

// The kinds that a target is read from as a number (real, int32, int64, bool, reference).
inline bool Value_IsNumberKind(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF:
      return true;
    default:
      return false;
  }
}
