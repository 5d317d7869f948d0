// The lean hash map of an object's members: slot id to slot value.
//
// The stored hash is slot id + 1, one-to-one for the ids in use (0 .. 2^31 - 2), so an
// entry needs no key: equal hashes are equal keys. Growth follows the 0.6 rule alone.
#include <bit>
#include <cstring>
#include <utility>

#include "runner/value/hashmap.h"
#include "runner/value/memory.h"

namespace {

inline int32_t StoredHash(int32_t slotId) { return (slotId + 1) & 0x7FFFFFFF; }

inline int32_t ProbeDistance(const PropertyTable* table, int32_t position, int32_t hash) {
  return (table->capacity + position - (hash & table->mask)) & table->mask;
}

void MakeEntries(PropertyTable* table) {
  table->mask = table->capacity - 1;
  table->entries = static_cast<PropertyEntry*>(ZV_ALLOC(sizeof(PropertyEntry) * size_t(table->capacity)));
  table->count = 0;
  table->growAt = int32_t(float(table->capacity) * 0.6f);
}

void Grow(PropertyTable* table) {
  PropertyEntry* old = table->entries;
  const int32_t oldCapacity = table->capacity;
  table->capacity *= 2;
  MakeEntries(table);
  for (int32_t i = 0; i < oldCapacity; ++i) {
    if (old[i].hash > 0) PropertyTable_Insert(table, PropertyEntry_SlotId(old[i]), old[i].value);
  }
  ZV_FREE(old);
}

}  // namespace

PropertyTable* PropertyTable_New(int32_t capacity) {
  auto* table = static_cast<PropertyTable*>(ZV_ALLOC(sizeof(PropertyTable)));
  if (table == nullptr) return nullptr;
  table->capacity = int32_t(std::bit_ceil(uint32_t(capacity > 0 ? capacity : 8)));
  MakeEntries(table);
  if (table->entries == nullptr) {
    ZV_FREE(table);
    return nullptr;
  }
  return table;
}

void PropertyTable_Delete(PropertyTable* table) {
  if (table == nullptr) return;
  ZV_FREE(table->entries);
  ZV_FREE(table);
}

void PropertyTable_Insert(PropertyTable* table, int32_t slotId, BkValue* value) {
  if (table->count > table->growAt) Grow(table);
  ++table->count;
  PropertyEntry carried{value, StoredHash(slotId)};
  int32_t position = carried.hash & table->mask;
  int32_t distance = 0;
  for (;;) {
    PropertyEntry& entry = table->entries[position];
    if (entry.hash == 0) {
      entry = carried;
      return;
    }
    const int32_t residentDistance = ProbeDistance(table, position, entry.hash);
    // By the Robin Hood order an equal key can only stand where its distance equals the
    // distance probed so far, so only there is the key compared.
    if (residentDistance == distance && entry.hash == carried.hash) {
      entry.value = carried.value;
      --table->count;
      return;
    }
    if (residentDistance < distance) {
      std::swap(entry, carried);
      distance = residentDistance;
    }
    position = (position + 1) & table->mask;
    ++distance;
  }
}

void PropertyTable_Remove(PropertyTable* table, int32_t slotId) {
  const int32_t hash = StoredHash(slotId);
  int32_t position = hash & table->mask;
  for (int32_t i = 0;; ++i) {
    const PropertyEntry& entry = table->entries[position];
    if (entry.hash == hash) break;
    if (entry.hash == 0 || ProbeDistance(table, position, entry.hash) < i) return;  // absent
    position = (position + 1) & table->mask;
  }
  // Backward shift, as in HashMap_Remove: no tombstones.
  int32_t next = (position + 1) & table->mask;
  while (table->entries[next].hash != 0 && ProbeDistance(table, next, table->entries[next].hash) != 0) {
    table->entries[position] = table->entries[next];
    position = next;
    next = (next + 1) & table->mask;
  }
  table->entries[position] = PropertyEntry{};
  --table->count;
}

void PropertyTable_Reset(PropertyTable* table) {
  std::memset(static_cast<void*>(table->entries), 0, sizeof(PropertyEntry) * size_t(table->capacity));
  table->count = 0;
}
