#include "runner/value/tracked_heap.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "runner/value/slim_lock.h"

#include "runner/value/pool_poison.h"

#if defined(ZV_ASAN)
// From the sanitizer runtime (its header is not shipped with every compiler): the bytes
// its allocator has handed out, which stands in for the C heap's own figures.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

constexpr uint32_t kHeaderMagic1 = 0xDEADC0DE;
constexpr uint32_t kHeaderMagic2 = 0xBAADB00B;
constexpr uint32_t kAlignedMarker = 0x1234ABCD;
constexpr uint32_t kAlignedFlag = 0x80000000;

// The heap lock guards the statistics; the C heap has its own locking.
constinit SlimLock g_HeapLock;
int64_t g_TrackedBytes = 0;
int64_t g_PeakBytes = 0;

void StoreWord(uint8_t* at, uint32_t word) { std::memcpy(at, &word, sizeof word); }

// Byte loads: the address may be any block handed to free or realloc, so the words before
// it may be another allocation's or the sanitizer's redzone.
ZV_NO_SANITIZE_ADDRESS uint32_t LoadWord(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// Bytes the C heap has handed out and not taken back: the heap walk of the statistics.
int64_t HeapInUseBytes() {
#if defined(ZV_ASAN)
  return int64_t(__sanitizer_get_current_allocated_bytes());
#else
  // Large blocks are mapped on their own and counted apart from the arena's.
  const struct mallinfo2 info = mallinfo2();
  return int64_t(info.uordblks + info.hblkhd);
#endif
}

}  // namespace

void* TrackedHeap_Alloc(size_t size, bool zero) {
  if (size > SIZE_MAX - kTrackedHeaderBytes) return nullptr;
  auto* start = static_cast<uint8_t*>(zero ? std::calloc(1, size + kTrackedHeaderBytes)
                                           : std::malloc(size + kTrackedHeaderBytes));
  if (start == nullptr) return nullptr;
  const auto recorded = uint32_t(size);
  std::memset(start, 0, kTrackedHeaderBytes);
  StoreWord(start + 8, recorded);
  StoreWord(start + 12, kHeaderMagic1);
  StoreWord(start + 16, kHeaderMagic2);
  {
    std::lock_guard guard(g_HeapLock);
    g_TrackedBytes += recorded;
    if (g_TrackedBytes > g_PeakBytes) g_PeakBytes = g_TrackedBytes;
  }
  return start + kTrackedHeaderBytes;
}

TrackedBlockProbe TrackedHeap_Probe(const void* block) {
  const auto* address = static_cast<const uint8_t*>(block);
  uint32_t offset = 0;
  const uint32_t distanceWord = LoadWord(address - 4);
  if ((distanceWord & kAlignedFlag) != 0 && LoadWord(address - 8) == kAlignedMarker) {
    offset = distanceWord & ~kAlignedFlag;
  }
  const uint8_t* header = address - offset - kTrackedHeaderBytes;
  if (LoadWord(header + 12) != kHeaderMagic1 || LoadWord(header + 16) != kHeaderMagic2) return {nullptr, 0, 0};
  return {header, LoadWord(header + 8), offset};
}

void TrackedHeap_Free(void* block) {
  const TrackedBlockProbe probe = TrackedHeap_Probe(block);
  if (probe.header == nullptr) {
    std::free(block);  // not ours: a block of the C heap handed over unchanged
    return;
  }
  {
    std::lock_guard guard(g_HeapLock);
    g_TrackedBytes -= probe.recordedSize;
  }
  std::free(const_cast<uint8_t*>(probe.header));
}

void AlignedBlock_WriteMarker(void* block, uint32_t distance) {
  auto* address = static_cast<uint8_t*>(block);
  StoreWord(address - 8, kAlignedMarker);
  StoreWord(address - 4, distance | kAlignedFlag);
}

int64_t TrackedHeap_Bytes() {
  std::lock_guard guard(g_HeapLock);
  return g_TrackedBytes;
}

MemoryStats TrackedHeap_Snapshot(int64_t pooledFreeBytes) {
  std::lock_guard guard(g_HeapLock);
  MemoryStats stats;
  stats.totalUsed = HeapInUseBytes() - pooledFreeBytes;
  stats.free = pooledFreeBytes;
  if (stats.totalUsed > g_PeakBytes) g_PeakBytes = stats.totalUsed;
  stats.peak = g_PeakBytes;
  return stats;
}
