#include "runner/value/int_hash_map.h"

namespace {

// Keys are stored as their 32-bit pattern, so -1 and 0xFFFFFFFF are one key.
uintptr_t SlotKey(int32_t key) { return uintptr_t(uint32_t(key)); }

}  // namespace

IntHashMap::IntHashMap(int32_t capacity, ReleaseCallback release) {
  HashMap_Create(map_, capacity, HashKeyKind::Int32, release);
}

IntHashMap::~IntHashMap() { HashMap_Destroy(map_); }

IntHashMap::Slot* IntHashMap::Find(int32_t key) const { return HashMap_Find(map_, SlotKey(key)); }

void* IntHashMap::Get(int32_t key) const {
  const Slot* slot = Find(key);
  return slot ? reinterpret_cast<void*>(slot->value) : nullptr;
}

void IntHashMap::Insert(int32_t key, void* value) {
  HashMap_Insert(map_, SlotKey(key), reinterpret_cast<uintptr_t>(value));
}

void IntHashMap::Remove(int32_t key) { HashMap_Remove(map_, SlotKey(key)); }

void IntHashMap::Clear() { HashMap_Clear(map_); }
