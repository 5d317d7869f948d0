// The object table, indexed by object index.
#include "runner/instance/object_table.h"

#include <algorithm>
#include <cstring>

#include "runner/instance/instance.h"
#include "runner/value/memory.h"

namespace {

// Never destroyed: records still listed at exit stay reachable.
std::vector<ObjectRecord*>& ObjectTable() {
  static auto* table = new std::vector<ObjectRecord*>;
  return *table;
}

// Parent chains come from game data; a cycle must not hang a lookup.
constexpr int kMaxParentDepth = 1000;

}  // namespace

ObjectRecord* Object_Add(const char* name, int32_t parentIndex) {
  auto* record = new ObjectRecord;
  record->name = MemoryManager_StrDup(name ? name : "");
  record->index = static_cast<int32_t>(ObjectTable().size());
  record->parentIndex = parentIndex;
  ObjectTable().push_back(record);
  return record;
}

ObjectRecord* Object_GetRecord(int32_t index) {
  const std::vector<ObjectRecord*>& table = ObjectTable();
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
  return table[static_cast<size_t>(index)];
}

int32_t Object_TableSize() { return static_cast<int32_t>(ObjectTable().size()); }

bool Object_Exists(int32_t index) { return Object_GetRecord(index) != nullptr; }

const char* Object_GetName(int32_t index) {
  const ObjectRecord* record = Object_GetRecord(index);
  return record ? record->name : "<undefined>";
}

int32_t Object_FindByName(const char* name) {
  if (!name) return -1;
  for (const ObjectRecord* record : ObjectTable())
    if (record && std::strcmp(record->name, name) == 0) return record->index;
  return -1;
}

bool Object_IsOrDescendsFrom(int32_t objectIndex, int32_t ancestorIndex) {
  int32_t index = objectIndex;
  for (int depth = 0; depth < kMaxParentDepth; ++depth) {
    if (index == ancestorIndex) return true;
    const ObjectRecord* record = Object_GetRecord(index);
    if (!record) return false;
    index = record->parentIndex;
  }
  return false;
}

void Object_RemoveInstance(ObjectRecord* object, CObjInstance* instance) {
  if (!object) return;
  std::vector<CObjInstance*>& list = object->instances;
  list.erase(std::remove(list.begin(), list.end(), instance), list.end());
}

void Objects_Clear() {
  for (ObjectRecord* record : ObjectTable()) {
    if (!record) continue;
    for (CObjInstance* instance : record->instances) instance->object = nullptr;
    MemoryManager_Free(record->name);
    delete record;
  }
  ObjectTable().clear();
}
