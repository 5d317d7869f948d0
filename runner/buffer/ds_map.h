// Map containers by index: the least of the indexed containers that the renderer's state
// map needs (make a map, find it by index, add entries, visit them in order, destroy it),
// under the "DsMutex" lock that guards every indexed container.
//
// Entries keep the order they were added in. A map holds numbers and strings only (keys
// and values): it is not a collector root, so it refuses values that the collector owns.
#pragma once

#include <cstdint>

#include "runner/base/runner_mutex.h"
#include "runner/value/value.h"

struct DsMapEntry {
  BkValue key;
  BkValue value;
};

struct DsMap;

// The lock of every indexed container; re-entrant for its holder.
Mutex& DsMutex();

// A new empty map; its index.
int32_t DsMap_Create();
// The map with that index, or null (negative, past the table, destroyed).
DsMap* DsMap_GetByIndex(int32_t index);
// Adds an entry with a text key and a number; false (nothing added) when the key exists.
bool DsMap_AddReal(DsMap* map, const char* key, double value);
// Adds any number or string key with a number or string value; false when the key
// exists or a kind is refused.
bool DsMap_Add(DsMap* map, const BkValue& key, const BkValue& value);
// The value under a text key, or null.
const BkValue* DsMap_Find(const DsMap* map, const char* key);
int32_t DsMap_Count(const DsMap* map);
// The entry at `position` in visiting order, or null past the end.
const DsMapEntry* DsMap_EntryAt(const DsMap* map, int32_t position);
// Frees the map and its entries; its index stays empty.
void DsMap_Destroy(int32_t index);
// Frees every map (end of the run, tests).
void DsMap_DestroyAll();
