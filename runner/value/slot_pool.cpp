// The pool of 16-byte property slot values. Objects keep every member in one, so it has
// a pool of its own, apart from the size classes and unregistered: only the object model
// returns elements to it, and its Free checks membership instead of asking the registry.
#include "runner/value/bucket_pool.h"
#include "runner/value/memory.h"

namespace {
constinit CBucket<16, 1048576, false> g_SlotPool;
}  // namespace

std::atomic<int32_t> g_SlotQuickListLength{0};

void* SlotPool_AllocFromPool() { return g_SlotPool.Alloc(false); }

bool SlotPool_FreeToPool(void* slot) { return g_SlotPool.Free(slot); }

int64_t SlotPool_PoolFreeBytes() { return g_SlotPool.FreeBytes(); }

int64_t SlotPool_FreeBytes() {
  return SlotPool_PoolFreeBytes() + 16 * int64_t(g_SlotQuickListLength.load(std::memory_order_relaxed));
}
