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
// A precise sleep ends in a busy wait so that it ends on the microsecond. The sleep margin
// is how much of it a millisecond timer, which may wake up a scheduler tick late, has to
// leave to that busy wait. The kernel's timers here wake within tens of microseconds, so
// the busy wait is the margin capped at this window: spinning a whole default margin of
// 10 ms would keep an idle game at more than half a core. A margin of 0 only sleeps.
constexpr int64_t kTimingSpinWindow = 200;  // microseconds
// The part of a precise sleep left to the busy wait (capped at kTimingSpinWindow).
void Timing_SetSleepMargin(int32_t milliseconds);
int32_t Timing_GetSleepMargin();
// Sleeps `microseconds` (nothing for 0 or less, capped at kTimingSleepCap). Precise: one timed
// wait that stops the margin early (at most kTimingSpinWindow), then a busy wait on the clock
// until the end passes (or the clock reads below the start).
void Timing_Sleep(int64_t microseconds, bool precise);
// Tests replace the coarse wait (microseconds) so that no real time passes; null restores it.
using TimingCoarseWait = void (*)(int64_t microseconds);
void Timing_SetCoarseWait(TimingCoarseWait wait);
