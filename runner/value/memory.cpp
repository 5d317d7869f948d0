// Allocation, reallocation, release and the ownership test: the front of the memory
// manager. Pools serve the small sizes (memory_pools.cpp), the tracked heap the rest
// (tracked_heap.cpp).
#include "runner/value/memory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "runner/base/console.h"
#include "runner/value/bucket_pool.h"
#include "runner/value/memory_internal.h"
#include "runner/value/slim_lock.h"
#include "runner/value/tracked_heap.h"

namespace {

// Frees of addresses that hash to the same stripe are serialised; reallocation takes none.
constexpr int kStripeCount = 32;
constinit SlimLock g_StripeLocks[kStripeCount];

SlimLock& StripeLock(const void* block) {
  const auto address = reinterpret_cast<uintptr_t>(block);
  return g_StripeLocks[(((address >> 8) ^ address) * 7) & (kStripeCount - 1)];
}

[[noreturn]] void StopOnForeignRealloc() {
  static const char kMessage[] = "Why are we reallocing a block that we didn't alloc?!\n";
  DebugConsole_Printf("%s", kMessage);
  std::fputs(kMessage, stderr);
  std::abort();
}

}  // namespace

void* MemoryManager_Alloc(size_t size, const char* file, int line, bool zero) {
  (void)file;  // the caller's source position is accepted for compatibility, not recorded
  (void)line;
  if (size == 0) return nullptr;
  if (void* element = MemoryManager_PoolAlloc(size, zero)) return element;
  if (void* block = TrackedHeap_Alloc(size, zero)) return block;
  MemoryManager_ReportAllocationFailure(size);
  return nullptr;
}

void* MemoryManager_AllocAligned(size_t size, size_t alignment, const char* file, int line) {
  if (size == 0) return nullptr;
  if (alignment == 0) alignment = 1;
  if (size > SIZE_MAX - (alignment - 1)) {
    MemoryManager_ReportAllocationFailure(size);
    return nullptr;
  }
  // A pool element is aligned to its size, and the size class of size + alignment - 1 is
  // at least the alignment: such blocks come back unmoved and need no marker.
  void* raw = MemoryManager_Alloc(size + alignment - 1, file, line, false);
  if (raw == nullptr) return nullptr;
  const auto rawAddress = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (rawAddress + alignment - 1) & ~uintptr_t(alignment - 1);
  if (aligned != rawAddress) AlignedBlock_WriteMarker(reinterpret_cast<void*>(aligned), uint32_t(aligned - rawAddress));
  return reinterpret_cast<void*>(aligned);
}

void MemoryManager_FreeBlock(void* block, bool realloc) {
  if (block == nullptr) return;
  // The lookup needs no stripe lock: chunks never go away and the registry has its own.
  CBucketBase* pool = MemoryManager_FindPool(block);
  // The owner thread gives an element of a registered pool back to its own quick list:
  // nothing shared is touched, so there is nothing to serialise and no stripe lock.
  if (pool != nullptr && CBucket_OnOwnerThread()) {
    pool->Free(block);
    return;
  }
  std::unique_lock<SlimLock> stripe;
  if (!realloc) stripe = std::unique_lock(StripeLock(block));
  if (pool != nullptr && pool->Free(block)) return;
  TrackedHeap_Free(block);
}

void* MemoryManager_Realloc(void* block, size_t size, const char* file, int line, bool zero) {
  if (block == nullptr) return MemoryManager_Alloc(size, file, line, zero);

  size_t recordedSize;
  if (CBucketBase* pool = MemoryManager_FindPool(block)) {
    recordedSize = pool->ElementSize();
  } else {
    const TrackedBlockProbe probe = TrackedHeap_Probe(block);
    if (probe.header == nullptr) StopOnForeignRealloc();
    recordedSize = probe.recordedSize - probe.alignOffset;
  }

  if (size == recordedSize) return block;
  if (size == 0) {
    MemoryManager_FreeBlock(block, true);
    return nullptr;
  }
  // With the zero flag the new block arrives cleared, so the grown tail reads as zeros.
  void* fresh = MemoryManager_Alloc(size, file, line, zero);
  if (fresh == nullptr) return nullptr;  // the old block stays valid
  std::memcpy(fresh, block, std::min(size, recordedSize));
  MemoryManager_FreeBlock(block, true);
  return fresh;
}

bool MemoryManager_IsOwnBlock(const void* block) {
  if (block == nullptr || MemoryManager_FindPool(block) != nullptr) return false;
  return TrackedHeap_Probe(block).header != nullptr;
}

int64_t MemoryManager_TrackedBytes() { return TrackedHeap_Bytes(); }
