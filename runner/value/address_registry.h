// Address registry: which pool chunk, if any, holds an address.
//
// Every chunk of a registered pool is entered here as its {first byte, last byte}. The
// pairs are kept sorted by first byte in one flat array (first0, last0, first1, last1,
// ...), so an ownership question is one binary search: the first boundary at or above
// the address sits at an odd position exactly when the address lies inside a chunk.
// Chunks never go away, so entries are only ever added.
//
// The array comes straight from the C run-time allocator: the memory manager asks this
// registry about every block it frees, so the registry cannot itself be a client of it.
#pragma once

#include <cstdint>
#include <shared_mutex>

#include "runner/value/slim_lock.h"

class AddressRegistry {
 public:
  constexpr AddressRegistry() = default;

  // Enters the chunk [first, last]. Chunks never overlap.
  void Add(uintptr_t first, uintptr_t last);
  // The first byte of the chunk holding the address, or 0.
  uintptr_t FindChunk(uintptr_t address) const;
  // The same, with the chunk's last byte in `last` when one holds the address.
  uintptr_t FindChunkBounds(uintptr_t address, uintptr_t* last) const;

  int32_t Count() const;
  int32_t Capacity() const;
  // Frees the array (for registries that do not live as long as the process).
  void Release();

 private:
  uintptr_t* bounds_ = nullptr;  // 2 × capacity_ words
  int32_t count_ = 0;            // chunks entered
  int32_t capacity_ = 0;         // chunks the array has room for
  mutable SlimLock lock_;  // lookups share it; registration excludes them
};

// The registry of every registered pool in the process. Never destroyed: blocks are freed
// until the very end of the process.
AddressRegistry& AddressRegistry_Global();
