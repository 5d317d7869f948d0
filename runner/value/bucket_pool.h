// Fixed-size block pools.
//
// A pool hands out elements of one power-of-two size from large chunks it never gives
// back. Free elements form a singly linked list through their first word, so allocation
// and release are a pop and a push under the pool's own lock: no search, no header, and
// pools of different sizes never contend.
//
// Chunk layout (chunk bytes C, element size E, allocation C + E + 16 bytes):
//
//   +0   next chunk of the pool
//   +8   the owning pool (registered pools; lets a free find the pool from the address)
//   +16  filled with 0x78 when made (unused bytes stand out in a memory dump)
//   first element = (start + 16 + E) rounded down to a multiple of E, then C / E - 1
//   consecutive elements, each aligned to E
//
// A registered pool enters its chunks in the address registry and its Free trusts the
// caller; an unregistered pool serves one client and checks membership on Free.
//
// The owner thread's quick list. Nearly every allocation and free of the runner happens on
// one thread (the main thread, which enables the pools), and a lock round trip costs more
// than the pop or push it guards. A registered pool therefore keeps a second free list
// that only the owner thread touches, without a lock: the owner pops and pushes there,
// and meets the shared list (under the lock) once per batch of elements, to refill an
// empty quick list or to give back the older half of a full one. Every other thread (the
// GC Thread, job workers, audio) uses the shared list under the lock as before. Neither
// list is ever touched by two threads without the lock, whatever the interleaving: the
// quick list belongs to one thread, and the shared list is only used under the lock.
// Elements on the quick list are free: they count as free bytes and stay poisoned.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "runner/value/slim_lock.h"

#include "runner/value/address_registry.h"
#include "runner/value/pool_poison.h"

class CBucketBase {
 public:
  // Checks that every free-list entry lies in one of the pool's chunks; stops the process
  // when one does not.
  virtual void Verify() = 0;
  virtual size_t ElementSize() const = 0;
  // Takes the element back; false when this pool does not own it.
  virtual bool Free(void* element) = 0;

 protected:
  constexpr CBucketBase() = default;
  // Not virtual and trivial: pools are static and must stay usable while other static
  // objects are destroyed.
  ~CBucketBase() = default;
};

// Called by the unregistered pools before each new chunk; a place for a breakpoint or a
// profiler mark.
void CBucket_ChunkHook(size_t chunkBytes, size_t elementSize);
// Sets the process-wide corruption flag and stops the process.
[[noreturn]] void CBucket_FlagCorruption(const void* entry);
bool CBucket_CorruptionFlagged();
// Free-list entries verified so far, all pools together.
int64_t CBucket_VerifiedEntries();
void CBucket_AddVerifiedEntries(int64_t count);
// A chunk from the tracked heap; null when the heap has none. Reports nothing: it runs
// under the pool's lock, and the failure report takes every pool's lock.
void* CBucket_AllocChunk(size_t bytes);
// The link word of a free element, read although the element is poisoned.
void* CBucket_ReadFreeLink(const void* element);
// Writes the link word of a free element although the element is poisoned.
void CBucket_WriteFreeLink(void* element, void* link);

// Whether the calling thread is the pools' owner thread (see the quick list above).
// Constant-initialised, so reading it needs no per-thread set-up.
extern constinit thread_local bool t_CBucketOwnerThread;
inline bool CBucket_OnOwnerThread() { return t_CBucketOwnerThread; }
// Makes the calling thread the owner: the memory manager calls it when it enables the
// pools. Only one thread may ever be the owner (the quick lists are not locked).
void CBucket_AdoptOwnerThread();

template <size_t kElementSize, size_t kChunkBytes, bool kRegistered>
class CBucket final : public CBucketBase {
  static_assert(kElementSize >= sizeof(void*) && (kElementSize & (kElementSize - 1)) == 0,
                "an element holds the free-list link and is aligned to its size");
  static_assert(kChunkBytes % kElementSize == 0 && kChunkBytes / kElementSize >= 2);

 public:
  static constexpr size_t kChunkHeader = 16;
  static constexpr size_t kChunkAllocation = kChunkBytes + kElementSize + kChunkHeader;
  static constexpr int32_t kElementsPerChunk = int32_t(kChunkBytes / kElementSize - 1);

  constexpr CBucket() = default;

  // Elements the owner thread takes from the shared list at once; only registered pools
  // have a quick list (0). About 8 KB worth, from 1 to 64: enough that the lock is met
  // rarely, little enough that the owner holds back nothing another thread misses.
  static constexpr int32_t kQuickBatch = !kRegistered ? 0 : int32_t(std::clamp<size_t>(8192 / kElementSize, 1, 64));

  // An element, cleared when asked; null when the pool is empty and no chunk can be made.
  void* Alloc(bool zero) {
    void* element;
    if (kQuickBatch > 0 && CBucket_OnOwnerThread()) {
      element = quickHead_ ? quickHead_ : RefillQuick();
      if (element == nullptr) return nullptr;
      Pool_Unpoison(element, kElementSize);
      quickHead_ = *static_cast<void**>(element);
      SetQuickCount(QuickCount() - 1);
    } else {
      std::lock_guard guard(lock_);
      if (freeHead_ == nullptr && !AddChunkLocked()) return nullptr;
      element = freeHead_;
      Pool_Unpoison(element, kElementSize);
      freeHead_ = *static_cast<void**>(element);
      --freeCount_;
      ++usedCount_;
    }
    if (zero) std::memset(element, 0, kElementSize);
    return element;
  }

  bool Free(void* element) override {
    if (kQuickBatch > 0 && CBucket_OnOwnerThread()) {
      *static_cast<void**>(element) = quickHead_;  // faults under the sanitizer on a double free
      Pool_Poison(element, kElementSize);
      quickHead_ = element;
      SetQuickCount(QuickCount() + 1);
      if (QuickCount() >= 2 * kQuickBatch) GiveBackQuick();
      return true;
    }
    std::lock_guard guard(lock_);
    if constexpr (!kRegistered) {
      if (!ContainsLocked(element)) return false;
    }
    *static_cast<void**>(element) = freeHead_;  // faults under the sanitizer on a double free
    Pool_Poison(element, kElementSize);
    freeHead_ = element;
    ++freeCount_;
    --usedCount_;
    return true;
  }

  // The quick list is checked too when the owner thread asks (no other thread may read it).
  void Verify() override {
    std::lock_guard guard(lock_);
    int64_t verified = VerifyListLocked(freeHead_, freeCount_);
    if (kQuickBatch > 0 && CBucket_OnOwnerThread()) verified += VerifyListLocked(quickHead_, QuickCount());
    CBucket_AddVerifiedEntries(verified);
  }

  size_t ElementSize() const override { return kElementSize; }

  // True when the address lies in the element area of one of this pool's chunks.
  bool Contains(const void* address) {
    std::lock_guard guard(lock_);
    return ContainsLocked(address);
  }

  // Counts of elements: free ones on either list, used ones held by callers.
  int64_t FreeBytes() { return int64_t(FreeCount()) * int64_t(kElementSize); }
  int32_t FreeCount() {
    std::lock_guard guard(lock_);
    return freeCount_ + QuickCount();
  }
  int32_t UsedCount() {
    std::lock_guard guard(lock_);
    return usedCount_ - QuickCount();
  }

 private:
  // Only the owner thread writes the count; others read it for the statistics.
  int32_t QuickCount() const { return quickCount_.load(std::memory_order_relaxed); }
  void SetQuickCount(int32_t count) { quickCount_.store(count, std::memory_order_relaxed); }

  // Owner thread, quick list empty: moves up to a batch from the shared list (making a
  // chunk when it is empty) and answers the new head, or null when no chunk can be made.
  void* RefillQuick() {
    std::lock_guard guard(lock_);
    if (freeHead_ == nullptr && !AddChunkLocked()) return nullptr;
    void* first = freeHead_;
    void* last = first;
    int32_t taken = 1;
    for (void* next; taken < kQuickBatch && (next = CBucket_ReadFreeLink(last)) != nullptr; ++taken) last = next;
    freeHead_ = CBucket_ReadFreeLink(last);
    CBucket_WriteFreeLink(last, nullptr);
    freeCount_ -= taken;
    usedCount_ += taken;  // off the shared list; UsedCount subtracts the quick ones
    quickHead_ = first;
    SetQuickCount(taken);
    return first;
  }

  // Owner thread, quick list full: the newest batch stays (the next allocations want the
  // elements just freed, warm in the cache), the older ones go to the shared list.
  void GiveBackQuick() {
    void* keptTail = quickHead_;
    for (int32_t i = 1; i < kQuickBatch; ++i) keptTail = CBucket_ReadFreeLink(keptTail);
    void* first = CBucket_ReadFreeLink(keptTail);
    void* last = first;
    int32_t given = 1;
    for (void* next; (next = CBucket_ReadFreeLink(last)) != nullptr; ++given) last = next;
    CBucket_WriteFreeLink(keptTail, nullptr);
    SetQuickCount(QuickCount() - given);
    std::lock_guard guard(lock_);
    CBucket_WriteFreeLink(last, freeHead_);
    freeHead_ = first;
    freeCount_ += given;
    usedCount_ -= given;
  }

  // Walks a free list: membership is checked before a link is followed, so a bad link is
  // never read through; a list longer than its count has a cycle.
  int64_t VerifyListLocked(void* head, int32_t count) const {
    int64_t verified = 0;
    for (void* entry = head; entry != nullptr; entry = CBucket_ReadFreeLink(entry)) {
      if (!ContainsLocked(entry) || verified == count) CBucket_FlagCorruption(entry);
      ++verified;
    }
    return verified;
  }

  bool ContainsLocked(const void* address) const {
    const auto at = reinterpret_cast<uintptr_t>(address);
    for (void* chunk = chunkHead_; chunk != nullptr; chunk = *static_cast<void**>(chunk)) {
      const uintptr_t areaStart = reinterpret_cast<uintptr_t>(chunk) + kChunkHeader;
      if (at >= areaStart && at < areaStart + kChunkBytes) return true;
    }
    return false;
  }

  bool AddChunkLocked() {
    if constexpr (!kRegistered) CBucket_ChunkHook(kChunkBytes, kElementSize);
    auto* chunk = static_cast<uint8_t*>(CBucket_AllocChunk(kChunkAllocation));
    if (chunk == nullptr) return false;
    std::memset(chunk + kChunkHeader, 0x78, kChunkAllocation - kChunkHeader);
    auto** words = reinterpret_cast<void**>(chunk);
    words[0] = chunkHead_;
    words[1] = kRegistered ? static_cast<CBucketBase*>(this) : nullptr;
    chunkHead_ = chunk;

    // Pushed in address order, so the highest element is handed out first.
    const uintptr_t first = (reinterpret_cast<uintptr_t>(chunk) + kChunkHeader + kElementSize) & ~(kElementSize - 1);
    for (int32_t i = 0; i < kElementsPerChunk; ++i) {
      void* element = reinterpret_cast<void*>(first + size_t(i) * kElementSize);
      *static_cast<void**>(element) = freeHead_;
      freeHead_ = element;
    }
    freeCount_ += kElementsPerChunk;
    Pool_Poison(chunk + kChunkHeader, kChunkAllocation - kChunkHeader);

    // The owner word is set before the chunk becomes visible to address lookups.
    if constexpr (kRegistered) {
      AddressRegistry_Global().Add(reinterpret_cast<uintptr_t>(chunk),
                                   reinterpret_cast<uintptr_t>(chunk) + kChunkAllocation - 1);
    }
    return true;
  }

  void* chunkHead_ = nullptr;
  void* freeHead_ = nullptr;
  int32_t usedCount_ = 0;  // elements off the shared list (with callers or on the quick list)
  int32_t freeCount_ = 0;  // elements on the shared list
  SlimLock lock_;
  // The owner thread's quick list, apart from the shared fields it never shares a line
  // with another thread's lock traffic.
  alignas(64) void* quickHead_ = nullptr;
  std::atomic<int32_t> quickCount_{0};
};
