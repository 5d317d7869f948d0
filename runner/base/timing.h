// The runner's clock and sleep: the microsecond clock every layer reads and the precise
// sleep of the frame pacing. Both are safe on any thread.
#pragma once

#include <cstdint>

// ---- Clock -------------------------------------------------------------------------------
// Reads the clock's start point; later readings count from it. Safe to call again (restarts).
void Timing_Init();
// Microseconds since Timing_Init (monotonic).
int64_t Timing_Microseconds();
// Tests replace the clock with their own (microseconds); null restores the real one.
using TimingClock = int64_t (*)();
void Timing_SetClock(TimingClock clock);

// ---- Sleep -------------------------------------------------------------------------------
constexpr int64_t kTimingSleepCap = 3'000'000;  // no single sleep is longer (microseconds)
// The coarse wait a precise sleep stops this many milliseconds early and busy-waits the rest.
void Timing_SetSleepMargin(int32_t milliseconds);
int32_t Timing_GetSleepMargin();
// Sleeps `microseconds` (nothing for 0 or less, capped at kTimingSleepCap). Precise: a coarse
// wait for the whole milliseconds of (time - margin), then a busy wait on the clock until the
// end passes (or the clock reads below the start).
void Timing_Sleep(int64_t microseconds, bool precise);
// Tests replace the coarse wait (microseconds) so that no real time passes; null restores it.
using TimingCoarseWait = void (*)(int64_t microseconds);
void Timing_SetCoarseWait(TimingCoarseWait wait);
