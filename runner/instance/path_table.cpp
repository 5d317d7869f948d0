// The path table.
#include <cstring>
#include <string>

#include "runner/instance/path.h"
#include "runner/base/runtime_error.h"
#include "runner/value/memory.h"
#include "runner/value/asset_names.h"

namespace {

// Appends an entry, growing the array by half again (or to count + 11 when that is
// still too small).
int32_t Append(CPath* path) {
  PathTable& table = Path_Table();
  const int32_t needed = table.count + 1;
  if (needed > table.capacity) {
    int32_t capacity = table.capacity * 3 / 2;
    if (capacity < needed) capacity = table.count + 11;
    table.entries = static_cast<CPath**>(
        MemoryManager_Realloc(table.entries, sizeof(CPath*) * static_cast<size_t>(capacity), __FILE__, __LINE__, true));
    table.capacity = capacity;
  }
  table.entries[table.count] = path;
  return table.count++;
}

void NameAfterIndex(CPath* path, int32_t index) { path->name = "__newpath" + std::to_string(index); }

}  // namespace

PathTable& Path_Table() {
  static PathTable table;
  return table;
}

int32_t Path_GetCount() { return Path_Table().count; }

int32_t PathTable_CountLive() {
  const PathTable& table = Path_Table();
  if (!table.entries) return 0;
  int32_t live = 0;
  for (int32_t i = 0; i < table.count; ++i) live += table.entries[i] != nullptr;
  return live;
}

void PathTable_Reset() {
  Path_Table().entries = nullptr;
  Path_Table().capacity = 0;
}

void Path_FreeAll() {
  PathTable& table = Path_Table();
  for (int32_t i = 0; table.entries && i < table.count; ++i) delete table.entries[i];
  MemoryManager_Free(table.entries);
  table = PathTable{};
}

CPath* Path_GetByIndex(int32_t index) {
  const PathTable& table = Path_Table();
  if (index < 0 || index >= table.count || !table.entries) return nullptr;
  return table.entries[index];
}

bool Path_Exists(int32_t index) { return Path_GetByIndex(index) != nullptr; }

const char* Path_GetName(int32_t index) {
  const CPath* path = Path_GetByIndex(index);
  return path ? path->name.c_str() : "<undefined>";
}

int32_t Path_FindByName(const char* name) {
  if (!name) return -1;
  for (int32_t i = 0; i < Path_GetCount(); ++i) {
    const CPath* path = Path_GetByIndex(i);
    if (path && std::strcmp(path->name.c_str(), name) == 0) return i;
  }
  return -1;
}

void Path_ListIds(std::vector<int32_t>& out) {
  for (int32_t i = 0; i < Path_GetCount(); ++i)
    if (Path_GetByIndex(i)) out.push_back(i);
}

int32_t Path_AddNamed(const char* name) {
  auto* path = new CPath;
  path->name = name ? name : "";
  return Append(path);
}

int32_t Path_Add() {
  auto* path = new CPath;
  const int32_t index = Append(path);
  NameAfterIndex(path, index);
  return index;
}

bool Path_Assign(int32_t destination, int32_t source) {
  const CPath* from = Path_GetByIndex(source);
  if (!from || destination < 0 || destination >= Path_GetCount()) return false;
  if (destination == source) {
    ShowRuntimeError("ERROR: Can not assign a path to itself!");
    return false;
  }
  CPath*& to = Path_Table().entries[destination];
  if (!to) {
    to = new CPath;
    NameAfterIndex(to, destination);
  }
  const std::string name = to->name;
  *to = *from;
  to->name = name;
  return true;
}

bool Path_Delete(int32_t index) {
  CPath* path = Path_GetByIndex(index);
  if (!path) return false;
  delete path;
  Path_Table().entries[index] = nullptr;
  return true;
}

int32_t Path_Duplicate(int32_t index) {
  const CPath* source = Path_GetByIndex(index);
  if (!source) return -1;
  auto* copy = new CPath(*source);
  const int32_t slot = Append(copy);
  NameAfterIndex(copy, slot);
  return slot;
}

namespace {

// References to paths print the path's name.
[[maybe_unused]] const bool g_AssetNamesRegistered =
    AssetNames_Register(ASSET_TYPE_PATH, [](int32_t index) -> const char* { return Path_Exists(index) ? Path_GetName(index) : nullptr; });

}  // namespace
