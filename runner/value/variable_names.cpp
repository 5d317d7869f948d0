// Variable name tables: names to slot ids and back.
//
// A script variable's id is 100000 plus its position in the variable-name table; the
// known-name map finds it by name. The game-data loader fills the tables once per load
// (declared names first, then the names compiled code uses undeclared); names added at
// run time (struct members made by name) go to the end of the variable-name table.
//
// Name copies held by the tables live as long as the process: ids handed out keep naming
// them even after a reload, so they go to a store that is never emptied.
#include <cstring>

#include "runner/value/hashmap.h"
#include "runner/value/memory.h"
#include "runner/value/text_hash.h"
#include "runner/value/variables_internal.h"

namespace {

struct NameArray {
  char** names = nullptr;
  int32_t capacity = 0;
  int32_t used = 0;
};

NameArray g_VariableNames;   // position p has id 100000 + p
NameArray g_CodeVariables;   // older table format and undeclared names
NameArray g_DeclaredNames;   // declared names in load order
HashMap g_KnownNames;        // name copy -> id
bool g_NewerFormat = false;
int32_t g_DeclaredCount = 0;
GlobalDeclarationTable g_GlobalDeclarations;

// Every name copy the tables ever held; never freed while the process runs.
NameArray g_NameStore;

void NameArray_Reserve(NameArray& array, int32_t capacity) {
  if (capacity <= array.capacity) return;
  array.names = static_cast<char**>(ZV_REALLOC(array.names, sizeof(char*) * static_cast<size_t>(capacity)));
  std::memset(array.names + array.capacity, 0, sizeof(char*) * static_cast<size_t>(capacity - array.capacity));
  array.capacity = capacity;
}

void NameArray_Reset(NameArray& array, int32_t capacity) {
  if (array.names) ZV_FREE(array.names);
  array = NameArray{};
  NameArray_Reserve(array, capacity > 0 ? capacity : 1);
}

char* CopyName(const char* name) {
  if (g_NameStore.used == g_NameStore.capacity) NameArray_Reserve(g_NameStore, g_NameStore.capacity * 2 + 64);
  char* copy = MemoryManager_StrDup(name);
  g_NameStore.names[g_NameStore.used++] = copy;
  return copy;
}

void EnsureKnownNames() {
  if (!g_KnownNames.entries) HashMap_Create(g_KnownNames, 8, HashKeyKind::Text);
}

void KnownNames_Insert(const char* name, int32_t id) {
  EnsureKnownNames();
  HashMap_Insert(g_KnownNames, reinterpret_cast<uintptr_t>(CopyName(name)), static_cast<uintptr_t>(id));
}

// Grows the variable-name table by half again: ⌊(3 × capacity + 2) / 2⌋ entries.
void VariableNames_Grow() {
  NameArray_Reserve(g_VariableNames, (3 * g_VariableNames.capacity + 2) / 2);
}

// Stores a new name at position `used` and makes it known; returns its id.
int32_t VariableNames_Append(const char* name) {
  // `used` can stand beyond the capacity after binding an id past the declared table.
  while (g_VariableNames.used >= g_VariableNames.capacity) VariableNames_Grow();
  const int32_t position = g_VariableNames.used;
  g_VariableNames.names[position] = CopyName(name);
  g_VariableNames.used = position + 1;
  KnownNames_Insert(name, VARIABLE_ID_BASE + position);
  return VARIABLE_ID_BASE + position;
}

}  // namespace

// ---- Lookups ------------------------------------------------------------------------

int32_t VariableName_FindKnownId(const char* name) {
  if (!name || !g_KnownNames.entries) return -1;
  const HashMapEntry* entry = HashMap_Find(g_KnownNames, reinterpret_cast<uintptr_t>(name));
  return entry ? static_cast<int32_t>(entry->value) : -1;
}

int32_t VariableName_FindId(const char* name) {
  const int32_t known = VariableName_FindKnownId(name);
  if (known >= 0) return known;
  return BuiltinVariable_FindByName(name);
}

int32_t VariableName_GetOrAddId(const char* name) {
  const int32_t id = VariableName_FindId(name);
  if (id >= 0) return id;
  return VariableNames_Append(name);
}

const char* VariableId_GetName(int32_t id) {
  if (id < VARIABLE_ID_BASE) return BuiltinVariable_GetName(id);
  const int32_t position = id - VARIABLE_ID_BASE;
  if (g_NewerFormat) {
    if (position >= g_VariableNames.used) return "<unknown variable>";
    return position < g_VariableNames.capacity ? g_VariableNames.names[position] : nullptr;
  }
  if (position < g_CodeVariables.used) return g_CodeVariables.names[position];
  return "<unknown variable>";
}

int32_t VariableName_FindForDebugger(const char* name, int32_t scopeKind) {
  const int32_t builtin = BuiltinVariable_FindByName(name);
  if (builtin >= 0) return builtin;
  if (scopeKind == 0 || scopeKind == 1 || scopeKind == 2 || scopeKind == 4) return VariableName_FindKnownId(name);
  return -1;
}

// ---- Loader interface -------------------------------------------------------------------

void VariableTables_Init(int32_t declaredCount, int32_t nameCapacity) {
  g_DeclaredCount = declaredCount;
  NameArray_Reset(g_DeclaredNames, declaredCount);
  NameArray_Reset(g_VariableNames, nameCapacity);
  // The code-variable list starts as long as the declared list, its entries filled by binding.
  NameArray_Reset(g_CodeVariables, declaredCount);
  g_CodeVariables.used = declaredCount > 0 ? declaredCount : 0;
  if (g_KnownNames.entries) HashMap_Destroy(g_KnownNames);
  g_KnownNames = HashMap{};
  EnsureKnownNames();
}

void VariableTables_SetNewerFormat(bool newer) { g_NewerFormat = newer; }

int32_t VariableName_AddDeclared(const char* name) {
  int32_t result = -1;
  for (int32_t i = 0; i < g_DeclaredNames.used; ++i) {
    if (CStringEquals(g_DeclaredNames.names[i], name)) {
      result = i;  // below 100000: the loader resolves it again when it binds
      break;
    }
  }
  if (result < 0) result = VariableName_FindId(name);
  if (result < 0) result = VariableNames_Append(name);
  if (g_DeclaredNames.used == g_DeclaredNames.capacity) NameArray_Reserve(g_DeclaredNames, g_DeclaredNames.capacity * 2 + 1);
  g_DeclaredNames.names[g_DeclaredNames.used++] = CopyName(name);
  return result;
}

int32_t CodeVariable_FindOrAdd(const char* name) {
  const int32_t builtin = BuiltinVariable_FindByName(name);
  if (builtin >= 0) return builtin;
  for (int32_t i = 0; i < g_CodeVariables.used; ++i) {
    const char* entry = g_CodeVariables.names[i];
    if (entry && CStringEquals(entry, name)) return VARIABLE_ID_BASE + i;
  }
  // The list grows by one entry per appended name.
  NameArray_Reserve(g_CodeVariables, g_CodeVariables.used + 1);
  const int32_t position = g_CodeVariables.used++;
  g_CodeVariables.names[position] = CopyName(name);
  return VARIABLE_ID_BASE + position;
}

void VariableName_Bind(const char* name, int32_t id) {
  if (id < VARIABLE_ID_BASE) return;
  const int32_t position = id - VARIABLE_ID_BASE;
  if (position >= g_CodeVariables.used) {
    NameArray_Reserve(g_CodeVariables, position + 1);
    g_CodeVariables.used = position + 1;
  }
  g_CodeVariables.names[position] = CopyName(name);
  if (position < g_VariableNames.capacity) g_VariableNames.names[position] = CopyName(name);
  if (g_VariableNames.used < position + 1) g_VariableNames.used = position + 1;
  KnownNames_Insert(name, id);
}

int32_t VariableTables_DeclaredCount() { return g_DeclaredCount; }

int32_t VariableTables_GlobalSlotCount() {
  return g_DeclaredCount > g_VariableNames.capacity ? g_DeclaredCount : g_VariableNames.capacity;
}

// ---- Global declaration flags ---------------------------------------------------------

GlobalDeclarationTable& GlobalDeclarations_Table() { return g_GlobalDeclarations; }

void GlobalDeclarations_Resize(int32_t count) {
  if (g_GlobalDeclarations.flags) ZV_FREE(g_GlobalDeclarations.flags);
  g_GlobalDeclarations = GlobalDeclarationTable{};
  if (count <= 0) return;
  g_GlobalDeclarations.flags = static_cast<uint8_t*>(ZV_ALLOC(static_cast<size_t>(count)));
  g_GlobalDeclarations.count = count;
}

void Variable_Global_Init() { GlobalDeclarations_Resize(10000); }

uint8_t GlobalVariable_IsDeclared(int32_t id) {
  const int64_t position = static_cast<int64_t>(id) - VARIABLE_ID_BASE;
  if (position < 0 || position >= g_GlobalDeclarations.count) return 0;
  return g_GlobalDeclarations.flags[position];
}
