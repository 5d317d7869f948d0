// A slim reader/writer lock: one word, usable before constructors and after destructors
// run (constexpr, trivially destructible). Uncontended, taking it is one atomic
// compare-and-swap and leaving it one store, which matters because every allocation
// and free of the memory manager takes several such locks. Contended, it spins briefly
// and then yields: the holders keep it for a handful of instructions.
#pragma once

#include <atomic>
#include <cstdint>

class SlimLock {
 public:
  constexpr SlimLock() = default;
  SlimLock(const SlimLock&) = delete;
  SlimLock& operator=(const SlimLock&) = delete;

  void lock() {
    uint32_t expected = 0;
    if (!state_.compare_exchange_strong(expected, kWriter, std::memory_order_acquire)) LockSlow();
  }
  bool try_lock() {
    uint32_t expected = 0;
    return state_.compare_exchange_strong(expected, kWriter, std::memory_order_acquire);
  }
  void unlock() { state_.store(0, std::memory_order_release); }

  void lock_shared() {
    uint32_t s = state_.load(std::memory_order_relaxed);
    if ((s & kWriter) || !state_.compare_exchange_strong(s, s + kReader, std::memory_order_acquire)) LockSharedSlow();
  }
  void unlock_shared() { state_.fetch_sub(kReader, std::memory_order_release); }

 private:
  static constexpr uint32_t kWriter = 1;
  static constexpr uint32_t kReader = 2;  // readers are counted above the writer bit

  void LockSlow();
  void LockSharedSlow();

  std::atomic<uint32_t> state_{0};
};
