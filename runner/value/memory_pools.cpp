// The size-class pools and the interpreter's stack-block pool.
#include <atomic>
#include <bit>

#include "runner/value/bucket_pool.h"
#include "runner/value/memory_internal.h"

namespace {

// One static instance each; constant-initialised and trivially destructible, so they work
// before any constructor and after every destructor of other static objects has run.
constinit CBucket<8, 131072, true> g_Pool8;
constinit CBucket<16, 262144, true> g_Pool16;
constinit CBucket<32, 262144, true> g_Pool32;
constinit CBucket<64, 524288, true> g_Pool64;
constinit CBucket<128, 524288, true> g_Pool128;
constinit CBucket<256, 1048576, true> g_Pool256;
constinit CBucket<512, 2097152, true> g_Pool512;
constinit CBucket<16384, 262144, true> g_Pool16K;
constinit CBucket<32768, 1048576, false> g_VMStackPool;

constexpr size_t kLargestSizeClass = 512;

// The chunks each thread found last, so that most frees find their pool without the
// registry's lock and search. A hint never goes stale: chunks are never given back and
// the registry only grows. Hints are placed by address (a chunk spans 128 KB or more), so
// the blocks of the few pools a loop uses do not evict one another.
struct ChunkHint {
  uintptr_t first = UINTPTR_MAX;  // matches no address until filled
  uintptr_t span = 0;             // last byte - first byte
  CBucketBase* owner = nullptr;
};
constexpr int kHintShift = 17;
constexpr uintptr_t kHintCount = 16;
constinit thread_local ChunkHint t_ChunkHints[kHintCount];
constexpr size_t kPagePoolSize = 16384;

std::atomic<bool> g_PoolsEnabled{false};
std::atomic<bool> g_EnableRequested{false};

}  // namespace

void MemoryManager_EnablePools() {
  if (g_EnableRequested.exchange(true)) return;
  // Start-up enables the pools on the thread that runs the game: its pool traffic, nearly
  // all of it, goes through the unlocked quick lists from now on.
  CBucket_AdoptOwnerThread();
  g_PoolsEnabled.store(true);
}

bool MemoryManager_PoolsEnabled() { return g_PoolsEnabled.load(std::memory_order_relaxed); }

void MemoryManager_SetPoolsEnabled(bool enabled) { g_PoolsEnabled.store(enabled); }

void* MemoryManager_PoolAlloc(size_t size, bool zero) {
  if (!g_PoolsEnabled.load(std::memory_order_relaxed)) return nullptr;
  if (size > kLargestSizeClass) return size == kPagePoolSize ? g_Pool16K.Alloc(zero) : nullptr;
  // 1..8 -> 0, 9..16 -> 1, ..., 257..512 -> 6
  switch (size <= 8 ? 0 : std::bit_width(size - 1) - 3) {
    case 0: return g_Pool8.Alloc(zero);
    case 1: return g_Pool16.Alloc(zero);
    case 2: return g_Pool32.Alloc(zero);
    case 3: return g_Pool64.Alloc(zero);
    case 4: return g_Pool128.Alloc(zero);
    case 5: return g_Pool256.Alloc(zero);
    default: return g_Pool512.Alloc(zero);
  }
}

CBucketBase* MemoryManager_FindPool(const void* block) {
  const auto address = reinterpret_cast<uintptr_t>(block);
  ChunkHint& hint = t_ChunkHints[(address >> kHintShift) % kHintCount];
  if (address - hint.first <= hint.span) return hint.owner;
  uintptr_t last = 0;
  const uintptr_t chunk = AddressRegistry_Global().FindChunkBounds(address, &last);
  if (chunk == 0) return nullptr;
  auto* owner = reinterpret_cast<CBucketBase* const*>(chunk)[1];  // the chunk's owner word
  hint = ChunkHint{chunk, last - chunk, owner};
  return owner;
}

int64_t MemoryManager_PoolFreeBytes() {
  return g_Pool8.FreeBytes() + g_Pool16.FreeBytes() + g_Pool32.FreeBytes() + g_Pool64.FreeBytes() +
         g_Pool128.FreeBytes() + g_Pool256.FreeBytes() + g_Pool512.FreeBytes() + g_Pool16K.FreeBytes() +
         g_VMStackPool.FreeBytes();
}

void MemoryManager_VerifyPools() {
  CBucketBase* pools[] = {&g_Pool8,   &g_Pool16,  &g_Pool32,  &g_Pool64,    &g_Pool128,
                          &g_Pool256, &g_Pool512, &g_Pool16K, &g_VMStackPool};
  for (CBucketBase* pool : pools) pool->Verify();
}

void* VMStackPool_AllocBlock(bool clear) { return g_VMStackPool.Alloc(clear); }

bool VMStackPool_FreeBlock(void* block) { return g_VMStackPool.Free(block); }
