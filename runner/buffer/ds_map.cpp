#include "runner/buffer/ds_map.h"

#include <cstring>
#include <vector>

#include "runner/value/shared_string.h"

struct DsMap {
  std::vector<DsMapEntry> entries;
};

namespace {

std::vector<DsMap*>& MapTable() {
  static std::vector<DsMap*>* table = new std::vector<DsMap*>();  // lives for the process
  return *table;
}

bool IsNumberOrString(const BkValue& v) {
  const uint32_t kind = BkValue_Kind(v);
  return kind == KIND_REAL || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL || kind == KIND_STRING;
}

bool SameKey(const BkValue& a, const BkValue& b) {
  const bool aText = BkValue_Kind(a) == KIND_STRING, bText = BkValue_Kind(b) == KIND_STRING;
  if (aText != bText) return false;
  if (aText) return std::strcmp(BkValue_StringText(a), BkValue_StringText(b)) == 0;
  return a.kind == b.kind && a.bits == b.bits;
}

void FreeMap(DsMap* map) {
  for (DsMapEntry& entry : map->entries) {
    BkValue_Free(entry.key);
    BkValue_Free(entry.value);
  }
  delete map;
}

}  // namespace

Mutex& DsMutex() {
  static Mutex mutex;
  if (!mutex.IsCreated()) mutex.Create("DsMutex");
  return mutex;
}

int32_t DsMap_Create() {
  MutexLock lock(DsMutex());
  MapTable().push_back(new DsMap());
  return static_cast<int32_t>(MapTable().size()) - 1;
}

DsMap* DsMap_GetByIndex(int32_t index) {
  MutexLock lock(DsMutex());
  if (index < 0 || index >= static_cast<int32_t>(MapTable().size())) return nullptr;
  return MapTable()[static_cast<size_t>(index)];
}

bool DsMap_Add(DsMap* map, const BkValue& key, const BkValue& value) {
  if (!map || !IsNumberOrString(key) || !IsNumberOrString(value)) return false;
  for (const DsMapEntry& entry : map->entries)
    if (SameKey(entry.key, key)) return false;
  DsMapEntry entry;
  entry.key.flags = entry.value.flags = 0;
  BkValue_InitCopy(entry.key, key);
  BkValue_InitCopy(entry.value, value);
  map->entries.push_back(entry);
  return true;
}

bool DsMap_AddReal(DsMap* map, const char* key, double value) {
  BkValue keyValue, number;
  keyValue.flags = number.flags = 0;
  BkValue_ConstructCString(keyValue, key);
  BkValue_ConstructReal(number, value);
  const bool added = DsMap_Add(map, keyValue, number);
  BkValue_Free(keyValue);
  return added;
}

const BkValue* DsMap_Find(const DsMap* map, const char* key) {
  if (!map) return nullptr;
  for (const DsMapEntry& entry : map->entries)
    if (BkValue_Kind(entry.key) == KIND_STRING && std::strcmp(BkValue_StringText(entry.key), key) == 0)
      return &entry.value;
  return nullptr;
}

int32_t DsMap_Count(const DsMap* map) { return map ? static_cast<int32_t>(map->entries.size()) : 0; }

const DsMapEntry* DsMap_EntryAt(const DsMap* map, int32_t position) {
  if (!map || position < 0 || position >= static_cast<int32_t>(map->entries.size())) return nullptr;
  return &map->entries[static_cast<size_t>(position)];
}

void DsMap_Destroy(int32_t index) {
  MutexLock lock(DsMutex());
  DsMap* map = DsMap_GetByIndex(index);
  if (!map) return;
  FreeMap(map);
  MapTable()[static_cast<size_t>(index)] = nullptr;
}

void DsMap_DestroyAll() {
  MutexLock lock(DsMutex());
  for (DsMap*& map : MapTable()) {
    if (map) FreeMap(map);
    map = nullptr;
  }
  MapTable().clear();
}
