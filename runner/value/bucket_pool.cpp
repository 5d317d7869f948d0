#include "runner/value/bucket_pool.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "runner/value/tracked_heap.h"

namespace {
std::atomic<bool> g_CorruptionFlag{false};
std::atomic<int64_t> g_VerifiedEntries{0};
}  // namespace

void CBucket_ChunkHook(size_t, size_t) {}

void CBucket_FlagCorruption(const void* entry) {
  g_CorruptionFlag.store(true);
  std::fprintf(stderr, "CBucket: corrupt free list: entry %p lies outside the pool's chunks or beyond its free count\n", entry);
  std::abort();
}

bool CBucket_CorruptionFlagged() { return g_CorruptionFlag.load(); }

int64_t CBucket_VerifiedEntries() { return g_VerifiedEntries.load(); }

void CBucket_AddVerifiedEntries(int64_t count) { g_VerifiedEntries.fetch_add(count); }

void* CBucket_AllocChunk(size_t bytes) { return TrackedHeap_Alloc(bytes, false); }

ZV_NO_SANITIZE_ADDRESS void* CBucket_ReadFreeLink(const void* element) {
  return *static_cast<void* const*>(element);
}

ZV_NO_SANITIZE_ADDRESS void CBucket_WriteFreeLink(void* element, void* link) { *static_cast<void**>(element) = link; }

constinit thread_local bool t_CBucketOwnerThread = false;

void CBucket_AdoptOwnerThread() { t_CBucketOwnerThread = true; }
