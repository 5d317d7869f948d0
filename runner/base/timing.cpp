// The runner's microsecond clock and its sleep (see timing.h).
#include "runner/base/timing.h"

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
  // The coarse wait may overshoot by the timer resolution, so it stops one margin early
  // and whole milliseconds only; the busy wait covers the rest to the microsecond.
  const int64_t coarseMs = (microseconds - int64_t{g_SleepMarginMs.load()} * 1000) / 1000;
  if (coarseMs > 0) CoarseWait(coarseMs * 1000);
  for (;;) {
    const int64_t now = Timing_Microseconds();
    if (now >= end || now < start) break;  // below the start: the clock wrapped or was reset
  }
}
