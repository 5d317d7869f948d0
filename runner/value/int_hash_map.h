// Integer-keyed hash map.
//
// The map rooms keep their layers, elements and instance elements in, and objects their
// children: a 32-bit key to a pointer-sized value. It is the value core's Robin Hood map
// (runner/value/hashmap.h) with integer keys, given a typed face here so that its users
// neither pick a key kind nor cast: the table, its growth (at 60 % load, or at 40 % once
// a probe chain longer than 16 appeared) and its backward-shift removal live there once.
//
// Cost: a lookup hashes once and never allocates; an entry takes 24 bytes.
#pragma once

#include <cstdint>

#include "runner/value/hashmap.h"

// The 32-bit hash of a key: 1 - key x 1640531535 modulo 2^32 (= key x 0x9E3779B1 + 1).
// A map stores it with the top bit cleared; a stored 0 marks an empty slot.
constexpr uint32_t IntKeyHash(int32_t key) { return 1u - uint32_t(key) * 1640531535u; }

class IntHashMap {
 public:
  using Slot = HashMapEntry;
  // Told the key and value of an entry that an insertion replaces or a removal drops.
  using ReleaseCallback = void (*)(uintptr_t* key, uintptr_t* value);

  // Rooms start with 8 slots, the children of an object with 4; a capacity is rounded up
  // to a power of two.
  explicit IntHashMap(int32_t capacity = 8, ReleaseCallback release = nullptr);
  ~IntHashMap();
  IntHashMap(const IntHashMap&) = delete;
  IntHashMap& operator=(const IntHashMap&) = delete;

  // The slot holding the key, or null.
  Slot* Find(int32_t key) const;
  // The value stored under the key, or null.
  void* Get(int32_t key) const;
  template <typename T>
  T* Get(int32_t key) const { return static_cast<T*>(Get(key)); }

  // Adds the entry, or replaces the value of a present key (the release callback sees
  // the old entry; the count stays).
  void Insert(int32_t key, void* value);
  // Drops the key's entry when present (the release callback sees it).
  void Remove(int32_t key);
  // Drops every entry (each seen by the release callback) and keeps the capacity.
  void Clear();

  int32_t Count() const { return map_.count; }
  int32_t Capacity() const { return map_.capacity; }

  // Calls fn(key, value) for each entry, in slot order. fn must not change the map.
  template <typename Fn>
  void ForEach(Fn&& fn) const {
    for (int32_t i = 0; i < map_.capacity; ++i) {
      const Slot& slot = map_.entries[i];
      if (slot.hash != 0) fn(int32_t(uint32_t(slot.key)), reinterpret_cast<void*>(slot.value));
    }
  }

 private:
  HashMap map_;
};
