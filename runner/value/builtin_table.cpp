// Builtin function table: registration order gives every builtin its call index.
#include "runner/value/builtin_table.h"

#include <cstring>

#include "runner/base/runtime_error.h"
#include "runner/value/builtin_rows.h"
#include "runner/value/extension_link.h"
#include "runner/value/hashmap.h"
#include "runner/value/memory.h"
#include "runner/value/script_table.h"
#include "runner/value/shared_string.h"

BuiltinEntry* g_BuiltinEntries = nullptr;
int32_t g_BuiltinCount = 0;
BuiltinEntry* g_CurrentBuiltin = nullptr;

namespace {

constexpr int32_t kGrowBy = 500;
int32_t g_Capacity = 0;
HashMap g_NameMap;  // owned copy of the name -> index
bool g_NameMapMade = false;

HashMap& NameMap() {
  if (!g_NameMapMade) {
    HashMap_Create(g_NameMap, 8, HashKeyKind::Text);
    g_NameMapMade = true;
  }
  return g_NameMap;
}

}  // namespace

void Function_Add(const char* name, BuiltinFunction function, int32_t argumentCount, bool pure) {
  if (g_BuiltinCount >= g_Capacity) {
    g_Capacity += kGrowBy;
    g_BuiltinEntries = static_cast<BuiltinEntry*>(
        MemoryManager_Realloc(g_BuiltinEntries, sizeof(BuiltinEntry) * static_cast<size_t>(g_Capacity), __FILE__, __LINE__, true));
  }
  const int32_t index = g_BuiltinCount++;
  g_BuiltinEntries[index] = BuiltinEntry{name, function, argumentCount, pure};

  HashMap& names = NameMap();
  if (HashMapEntry* existing = HashMap_Find(names, reinterpret_cast<uintptr_t>(name))) {
    // The duplicate stays in the table under its old index; the name resolves to the latest.
    existing->value = static_cast<uintptr_t>(index);
    ShowRuntimeError("Function_Add being called twice for the same function name %s", name);
    return;
  }
  HashMap_Insert(names, reinterpret_cast<uintptr_t>(DuplicateCString(name)), static_cast<uintptr_t>(index));
}

void Function_AddTable(BuiltinTable rows) {
  for (const BuiltinRow& row : rows) Function_Add(row.name, row.function, row.argumentCount, row.pure);
}

void Function_ReplaceByName(const char* name, BuiltinFunction function) {
  if (!name) return;
  if (HashMapEntry* e = HashMap_Find(NameMap(), reinterpret_cast<uintptr_t>(name)))
    g_BuiltinEntries[e->value].function = function;
}

bool Function_IndexFromName(const char* name, int32_t* outIndex) {
  *outIndex = -1;
  if (!name || !*name) return false;
  const int32_t script = Script_IndexByName(name);
  if (script >= 0 && script <= INT32_MAX - SCRIPT_INDEX_BASE) {
    *outIndex = SCRIPT_INDEX_BASE + script;
    return true;
  }
  const int32_t extension = Extension_FindFunctionIndex(name);
  if (extension >= 0 && extension <= INT32_MAX - EXTENSION_INDEX_BASE) {
    *outIndex = EXTENSION_INDEX_BASE + extension;
    return true;
  }
  if (HashMapEntry* e = HashMap_Find(NameMap(), reinterpret_cast<uintptr_t>(name))) {
    *outIndex = static_cast<int32_t>(e->value);
    return true;
  }
  return false;
}

const char* BuiltinEntry_GetName(const BuiltinEntry* entry) { return entry ? entry->name : "Unknown Function"; }

void Function_GetByIndex(int32_t index, const char** outName, BuiltinFunction* outFunction, int32_t* outArgumentCount) {
  if (index < 0 || index >= g_BuiltinCount) return;
  const BuiltinEntry& e = g_BuiltinEntries[index];
  *outName = e.name;
  *outFunction = e.function;
  *outArgumentCount = e.argumentCount;
}

void Function_FreeTable() {
  MemoryManager_Free(g_BuiltinEntries);
  g_BuiltinEntries = nullptr;
  g_BuiltinCount = 0;
  g_Capacity = 0;
}

void Function_ResetTable() {
  Function_FreeTable();
  if (g_NameMapMade) {
    for (int32_t i = 0; i < g_NameMap.capacity; ++i)
      if (g_NameMap.entries[i].hash != 0) MemoryManager_Free(reinterpret_cast<void*>(g_NameMap.entries[i].key));
    HashMap_Destroy(g_NameMap);
    g_NameMapMade = false;
  }
}
