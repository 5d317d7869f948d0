// The builtin-variable table: up to 500 named getter/setter pairs whose table index is
// their variable id. Instance builtins come first; from the first global index on they
// are global builtins.
#include <cstring>

#include "runner/value/hashmap.h"
#include "runner/value/memory.h"
#include "runner/value/platform_services.h"
#include "runner/value/variables_internal.h"

namespace {

BuiltinVariableRecord g_Records[BUILTIN_VARIABLE_MAX];
int32_t g_Count = 0;
int32_t g_FirstGlobalIndex = 0;
// Keyed by the name texts that the registering code passes, not by the table's copies.
HashMap g_NameMap;

void EnsureNameMap() {
  if (!g_NameMap.entries) HashMap_Create(g_NameMap, 8, HashKeyKind::Text);
}

void FreeNames() {
  for (BuiltinVariableRecord& record : g_Records) {
    if (record.name) MemoryManager_Free(record.name);
    record = BuiltinVariableRecord{};
  }
}

}  // namespace

void BuiltinVariables_ResetTable() {
  FreeNames();
  g_Count = 0;
  g_FirstGlobalIndex = 0;
  if (g_NameMap.entries) HashMap_Destroy(g_NameMap);
  g_NameMap = HashMap{};
  EnsureNameMap();
}

void BuiltinVariable_Register(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter) {
  if (g_Count >= BUILTIN_VARIABLE_MAX) {
    ShowMessageBoxUtf8("INTERNAL ERROR: Adding too many variables");
    return;
  }
  BuiltinVariableRecord& record = g_Records[g_Count];
  if (record.name) MemoryManager_Free(record.name);
  record.name = MemoryManager_StrDup(name);
  record.getter = getter;
  record.setter = setter;
  record.writable = setter != nullptr;
  EnsureNameMap();
  HashMap_Insert(g_NameMap, reinterpret_cast<uintptr_t>(name), static_cast<uintptr_t>(g_Count));
  ++g_Count;
}

void BuiltinVariable_BeginGlobals() { g_FirstGlobalIndex = g_Count; }

int32_t BuiltinVariable_FindByName(const char* name) {
  if (!name || !g_NameMap.entries) return -1;
  const HashMapEntry* entry = HashMap_Find(g_NameMap, reinterpret_cast<uintptr_t>(name));
  return entry ? static_cast<int32_t>(entry->value) : -1;
}

const char* BuiltinVariable_GetName(int32_t index) {
  if (index < 0 || index >= g_Count) return "<unknown built-in variable>";
  return g_Records[index].name;
}

int32_t BuiltinVariable_Count() { return g_Count; }

int32_t BuiltinVariable_FirstGlobalIndex() { return g_FirstGlobalIndex; }

const BuiltinVariableRecord* BuiltinVariable_Record(int32_t index) {
  return index >= 0 && index < g_Count ? &g_Records[index] : nullptr;
}

bool BuiltinVariable_Get(BkObjectBase* self, int32_t index, int32_t arrayIndex, BkValue* out) {
  BkValue_Free(*out);
  BkValue_ConstructUnset(*out);
  if (static_cast<uint32_t>(index) > 9999) return false;
  const BuiltinVariableRecord* record = BuiltinVariable_Record(index);
  if (!record || !record->getter) return false;
  return record->getter(self, arrayIndex, out);
}

bool BuiltinVariable_Set(BkObjectBase* self, int32_t index, int32_t arrayIndex, BkValue* value) {
  if (static_cast<uint32_t>(index) > 9999) return false;
  const BuiltinVariableRecord* record = BuiltinVariable_Record(index);
  if (!record || !record->setter) return false;
  return record->setter(self, arrayIndex, value);
}

void BuiltinVariables_Clear() {
  FreeNames();
  g_Count = 0;
  GlobalDeclarations_Resize(0);
}
