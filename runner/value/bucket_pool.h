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
#pragma once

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

  // An element, cleared when asked; null when the pool is empty and no chunk can be made.
  void* Alloc(bool zero) {
    void* element;
    {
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

  void Verify() override {
    std::lock_guard guard(lock_);
    int64_t verified = 0;
    for (void* entry = freeHead_; entry != nullptr; entry = CBucket_ReadFreeLink(entry)) {
      // Membership is checked before the link is followed, so a bad link is never read
      // through; a list longer than the free count has a cycle.
      if (!ContainsLocked(entry) || verified == freeCount_) CBucket_FlagCorruption(entry);
      ++verified;
    }
    CBucket_AddVerifiedEntries(verified);
  }

  size_t ElementSize() const override { return kElementSize; }

  // True when the address lies in the element area of one of this pool's chunks.
  bool Contains(const void* address) {
    std::lock_guard guard(lock_);
    return ContainsLocked(address);
  }

  int64_t FreeBytes() {
    std::lock_guard guard(lock_);
    return int64_t(freeCount_) * int64_t(kElementSize);
  }
  int32_t FreeCount() {
    std::lock_guard guard(lock_);
    return freeCount_;
  }
  int32_t UsedCount() {
    std::lock_guard guard(lock_);
    return usedCount_;
  }

 private:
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
  int32_t usedCount_ = 0;
  int32_t freeCount_ = 0;
  SlimLock lock_;
};
