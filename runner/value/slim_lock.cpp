// Contended paths of the slim lock.
#include "runner/value/slim_lock.h"

#include <thread>

namespace {

// Holders keep the lock for a few instructions: spin a little before giving up the core.
constexpr int kSpinsBeforeYield = 64;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

void SlimLock::LockSlow() {
  for (int spins = 0;; ++spins) {
    uint32_t expected = 0;
    if (state_.load(std::memory_order_relaxed) == 0 &&
        state_.compare_exchange_weak(expected, kWriter, std::memory_order_acquire))
      return;
    if (spins < kSpinsBeforeYield)
      Pause();
    else
      std::this_thread::yield();
  }
}

void SlimLock::LockSharedSlow() {
  for (int spins = 0;; ++spins) {
    uint32_t s = state_.load(std::memory_order_relaxed);
    if (!(s & kWriter) && state_.compare_exchange_weak(s, s + kReader, std::memory_order_acquire)) return;
    if (spins < kSpinsBeforeYield)
      Pause();
    else
      std::this_thread::yield();
  }
}
