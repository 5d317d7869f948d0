// The runner's microsecond clock and its sleep (see timing.h).
#include "runner/base/timing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using SteadyClock = std::chrono::steady_clock;

int64_t SteadyMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now().time_since_epoch()).count();
}

// Read from any thread; the start is set before other threads exist.
std::atomic<int64_t> g_ClockStart{SteadyMicroseconds()};
std::atomic<TimingClock> g_InjectedClock{nullptr};
std::atomic<TimingCoarseWait> g_InjectedWait{nullptr};
std::atomic<int32_t> g_SleepMarginMs{10};

void CoarseWait(int64_t microseconds) {
  if (TimingCoarseWait wait = g_InjectedWait.load()) return wait(microseconds);
  std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

}  // namespace

void Timing_Init() { g_ClockStart.store(SteadyMicroseconds()); }

int64_t Timing_Microseconds() {
  if (TimingClock clock = g_InjectedClock.load()) return clock();
  return SteadyMicroseconds() - g_ClockStart.load();
}

void Timing_SetClock(TimingClock clock) { g_InjectedClock.store(clock); }
void Timing_SetCoarseWait(TimingCoarseWait wait) { g_InjectedWait.store(wait); }
void Timing_SetSleepMargin(int32_t milliseconds) { g_SleepMarginMs.store(milliseconds); }
int32_t Timing_GetSleepMargin() { return g_SleepMarginMs.load(); }

void Timing_Sleep(int64_t microseconds, bool precise) {
  if (microseconds <= 0) return;
  if (microseconds > kTimingSleepCap) microseconds = kTimingSleepCap;
  if (!precise) return CoarseWait(microseconds);
  const int64_t start = Timing_Microseconds();
  const int64_t end = start + microseconds;
  // One timed wait, then a busy wait for the last moment so that the sleep ends on the
  // microsecond (see kTimingSpinWindow).
  const int64_t spin = std::clamp<int64_t>(int64_t{g_SleepMarginMs.load()} * 1000, 0, kTimingSpinWindow);
  if (microseconds > spin) CoarseWait(microseconds - spin);
  for (;;) {
    const int64_t now = Timing_Microseconds();
    if (now >= end || now < start) break;  // below the start: the clock wrapped or was reset
  }
}
