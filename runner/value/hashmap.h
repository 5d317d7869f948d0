// Hash map.
//
// The runner's open-addressing map: linear probing in Robin Hood order, a power-of-two
// capacity and the key's hash stored in every entry, so a probe skips entries without
// comparing keys and knows each resident's distance from home without hashing again.
// No tombstones: removal shifts the following entries back.
//
// One record serves several key kinds (32-bit integers, object pointers, texts). The
// property tables of objects use the lean form `PropertyTable` below: slot id keys whose
// stored hash (id + 1) is one-to-one, so entries need no key at all.
#pragma once

#include <cstdint>

struct BkValue;

enum class HashKeyKind : uint8_t { Int32, Pointer, Text };

struct HashMapEntry {
  uintptr_t value;
  uintptr_t key;
  int32_t hash;  // the key's hash with bit 31 cleared; 0 marks an empty entry
};

struct HashMap {
  int32_t capacity = 0;
  int32_t count = 0;
  int32_t mask = 0;
  int32_t growAt = 0;
  HashMapEntry* entries = nullptr;
  void (*onReplace)(uintptr_t* key, uintptr_t* value) = nullptr;
  int32_t longestProbe = 0;
  int32_t growAtLongProbe = 0;
  HashKeyKind keyKind = HashKeyKind::Int32;
};

// Sets the starting capacity (a power of two), key kind and hook, then HashMap_Init.
void HashMap_Create(HashMap& map, int32_t capacity, HashKeyKind keyKind, void (*onReplace)(uintptr_t*, uintptr_t*) = nullptr);
void HashMap_Init(HashMap& map);
void HashMap_Insert(HashMap& map, uintptr_t key, uintptr_t value);
HashMapEntry* HashMap_Find(const HashMap& map, uintptr_t key);
void HashMap_Remove(HashMap& map, uintptr_t key);
void HashMap_Clear(HashMap& map);
void HashMap_Shrink(HashMap& map, int32_t minimumCapacity);
// Frees the entry array without telling the hook.
void HashMap_Destroy(HashMap& map);
// The hash an entry stores for this key. The few keys whose hash comes out 0 (the mark of
// an empty entry) are stored under 1 and told apart from other keys by key equality.
int32_t HashMap_StoredHash(HashKeyKind keyKind, uintptr_t key);

// ---- Lean form: the property table of an object ------------------------------------
struct PropertyEntry {
  BkValue* value;
  int32_t hash;  // slot id + 1; 0 marks an empty entry
};

struct PropertyTable {
  int32_t capacity;
  int32_t count;
  int32_t mask;
  int32_t growAt;
  PropertyEntry* entries;
};

PropertyTable* PropertyTable_New(int32_t capacity);
void PropertyTable_Delete(PropertyTable* table);
void PropertyTable_Insert(PropertyTable* table, int32_t slotId, BkValue* value);
void PropertyTable_Remove(PropertyTable* table, int32_t slotId);
// Empties every entry, keeping the capacity.
void PropertyTable_Reset(PropertyTable* table);

// The member with this slot id, or null. Inline: every member access of compiled code
// ends here.
inline BkValue* PropertyTable_Find(const PropertyTable* table, int32_t slotId) {
  const int32_t h = (slotId + 1) & 0x7FFFFFFF;
  const int32_t mask = table->mask;
  const PropertyEntry* entries = table->entries;
  int32_t p = h & mask;
  for (int32_t i = 0;; ++i) {
    const PropertyEntry& e = entries[p];
    if (e.hash == h) return e.value;
    if (e.hash == 0) return nullptr;
    if (((table->capacity + p - (e.hash & mask)) & mask) < i) return nullptr;
    p = (p + 1) & mask;
  }
}
inline int32_t PropertyEntry_SlotId(const PropertyEntry& e) { return e.hash - 1; }
