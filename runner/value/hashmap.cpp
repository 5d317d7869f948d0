#include "runner/value/hashmap.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "runner/value/memory.h"
#include "runner/value/text_hash.h"

namespace {

constexpr int32_t kHashBits = 0x7FFFFFFF;
constexpr int32_t kDefaultCapacity = 8;
// Past this many probe steps the map grows at 0.4 of its capacity instead of 0.6.
constexpr int32_t kLongProbe = 16;

inline int32_t ProbeDistance(const HashMap& map, int32_t position, int32_t hash) {
  return (map.capacity + position - (hash & map.mask)) & map.mask;
}

bool KeysEqual(HashKeyKind keyKind, uintptr_t a, uintptr_t b) {
  switch (keyKind) {
    case HashKeyKind::Int32: return uint32_t(a) == uint32_t(b);
    case HashKeyKind::Pointer: return a == b;
    case HashKeyKind::Text: return CStringEquals(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b));
  }
  return false;
}

int32_t RoundUpToPowerOfTwo(int32_t n) { return int32_t(std::bit_ceil(uint32_t(std::max(n, 1)))); }

// Re-inserts the occupied entries of a replaced array, in array order, and frees it.
void Reinsert(HashMap& map, HashMapEntry* old, int32_t oldCapacity) {
  for (int32_t i = 0; i < oldCapacity; ++i) {
    if (old[i].hash > 0) HashMap_Insert(map, old[i].key, old[i].value);
  }
  ZV_FREE(old);
}

void Grow(HashMap& map) {
  HashMapEntry* old = map.entries;
  const int32_t oldCapacity = map.capacity;
  map.capacity *= 2;
  HashMap_Init(map);
  Reinsert(map, old, oldCapacity);
}

}  // namespace

int32_t HashMap_StoredHash(HashKeyKind keyKind, uintptr_t key) {
  uint32_t hash = 0;
  switch (keyKind) {
    case HashKeyKind::Int32: hash = uint32_t(key) * 2654435761u + 1; break;
    case HashKeyKind::Pointer: hash = uint32_t(key >> 6) * 7u + 1; break;
    case HashKeyKind::Text: hash = HashCString(reinterpret_cast<const char*>(key)); break;
  }
  hash &= kHashBits;
  // 0 marks an empty entry, so the few keys whose hash comes out 0 are stored under 1.
  // They share it with the keys whose hash is 1 and are told apart by key equality.
  return hash == 0 ? 1 : int32_t(hash);
}

void HashMap_Create(HashMap& map, int32_t capacity, HashKeyKind keyKind, void (*onReplace)(uintptr_t*, uintptr_t*)) {
  map.capacity = RoundUpToPowerOfTwo(capacity);
  map.keyKind = keyKind;
  map.onReplace = onReplace;
  HashMap_Init(map);
}

void HashMap_Init(HashMap& map) {
  map.mask = map.capacity - 1;
  map.entries = static_cast<HashMapEntry*>(ZV_ALLOC(sizeof(HashMapEntry) * size_t(map.capacity)));
  map.count = 0;
  map.growAt = int32_t(float(map.capacity) * 0.6f);
  map.growAtLongProbe = int32_t(float(map.capacity) * 0.4f);
  map.longestProbe = 0;
}

void HashMap_Insert(HashMap& map, uintptr_t key, uintptr_t value) {
  if (map.entries == nullptr) {  // a record that was zero-initialised and never made
    if (map.capacity <= 0) map.capacity = kDefaultCapacity;
    HashMap_Init(map);
    if (map.entries == nullptr) return;  // out of memory, already reported
  }
  // Growth is decided before the new key is counted.
  if (map.count > map.growAt || (map.longestProbe > kLongProbe && map.count > map.growAtLongProbe)) Grow(map);

  ++map.count;
  HashMapEntry carried{value, key, HashMap_StoredHash(map.keyKind, key)};
  int32_t position = carried.hash & map.mask;
  int32_t distance = 0;
  int32_t steps = 0;
  for (;;) {
    HashMapEntry& entry = map.entries[position];
    if (entry.hash == 0) {
      entry = carried;
      break;
    }
    if (entry.hash == carried.hash && KeysEqual(map.keyKind, entry.key, carried.key)) {
      if (map.onReplace != nullptr) map.onReplace(&entry.key, &entry.value);
      entry = carried;
      --map.count;
      break;
    }
    // Robin Hood: a resident nearer its home than the carried entry has come gives up its
    // place and travels on instead, which keeps every probe sequence short.
    const int32_t residentDistance = ProbeDistance(map, position, entry.hash);
    if (residentDistance < distance) {
      std::swap(entry, carried);
      distance = residentDistance;
    }
    position = (position + 1) & map.mask;
    ++distance;
    ++steps;
  }
  map.longestProbe = std::max(map.longestProbe, steps);
}

HashMapEntry* HashMap_Find(const HashMap& map, uintptr_t key) {
  if (map.entries == nullptr) return nullptr;
  const int32_t hash = HashMap_StoredHash(map.keyKind, key);
  int32_t position = hash & map.mask;
  for (int32_t i = 0;; ++i) {
    HashMapEntry& entry = map.entries[position];
    if (entry.hash == 0) return nullptr;
    if (entry.hash == hash && KeysEqual(map.keyKind, entry.key, key)) return &entry;
    // The key would have displaced a resident nearer its home than this.
    if (ProbeDistance(map, position, entry.hash) < i) return nullptr;
    position = (position + 1) & map.mask;
  }
}

void HashMap_Remove(HashMap& map, uintptr_t key) {
  HashMapEntry* found = HashMap_Find(map, key);
  if (found == nullptr) return;
  if (map.onReplace != nullptr) map.onReplace(&found->key, &found->value);
  // Backward shift instead of a tombstone: the entries after the hole that are away from
  // home each move one step back, so lookups still stop at the first empty entry.
  int32_t position = int32_t(found - map.entries);
  int32_t next = (position + 1) & map.mask;
  while (map.entries[next].hash != 0 && ProbeDistance(map, next, map.entries[next].hash) != 0) {
    map.entries[position] = map.entries[next];
    position = next;
    next = (next + 1) & map.mask;
  }
  map.entries[position] = HashMapEntry{};
  --map.count;
}

void HashMap_Clear(HashMap& map) {
  if (map.entries != nullptr && map.onReplace != nullptr) {
    for (int32_t i = 0; i < map.capacity; ++i) {
      HashMapEntry& entry = map.entries[i];
      if (entry.hash != 0) map.onReplace(&entry.key, &entry.value);
    }
  }
  ZV_FREE(map.entries);
  map.entries = nullptr;
  if (map.capacity <= 0) map.capacity = kDefaultCapacity;
  HashMap_Init(map);
}

void HashMap_Shrink(HashMap& map, int32_t minimumCapacity) {
  if (map.entries == nullptr) return;
  const int32_t wanted = std::max(minimumCapacity, int32_t(float(map.count) * 1.6666666f));
  const int32_t capacity = RoundUpToPowerOfTwo(wanted);
  if (capacity > map.capacity) return;
  HashMapEntry* old = map.entries;
  const int32_t oldCapacity = map.capacity;
  map.capacity = capacity;
  HashMap_Init(map);
  Reinsert(map, old, oldCapacity);
}

void HashMap_Destroy(HashMap& map) {
  ZV_FREE(map.entries);
  map.entries = nullptr;
  map.count = 0;
}
