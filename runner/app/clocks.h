// The runner's clocks: the microsecond clock every subsystem reads, the precise sleep of
// the frame pacing, and the game speed record that turns real time into game time.
//
// The clock and the sleep are safe on any thread. The game speed record is written on
// the main thread and read elsewhere (the collector's thread paces itself by it), so its
// fields are atomics: readers always see whole values.
#pragma once

#include <atomic>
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

// ---- Game speed --------------------------------------------------------------------------
struct GameSpeed {
  std::atomic<int64_t> accumulated{0};     // game time, microseconds
  std::atomic<int64_t> lastTick{0};        // clock reading of the last tick
  std::atomic<uint8_t> paused{0};
  std::atomic<uint8_t> fixedRate{1};       // timing methods 0, 1 and 3 set it; 1 is the default
  std::atomic<double> targetFps{60.0};     // 0 or less: none
  std::atomic<int64_t> lastTickLength{0};  // microseconds
};
// The process-wide record that the main loop ticks and the speed builtins set.
GameSpeed& GameSpeed_Global();

// The target when above 0 and the rate is fixed; otherwise from the last tick's length
// (30 while it is below 1 microsecond).
double GameSpeed_GetFps(const GameSpeed& speed);
// Stores the target and restarts the record: game time 0, last tick now (0 without a
// target), last length 0, not paused.
void GameSpeed_SetFps(GameSpeed& speed, double framesPerSecond);
// GameSpeed_SetFps with the record's own target; returns the previous last tick time.
int64_t GameSpeed_Reset(GameSpeed& speed);
// Advances game time by one tick: exact steps of 1,000,000 / target at a fixed rate, the
// clock otherwise. Returns the game time before the tick (the clock reading in real time).
int64_t GameSpeed_Tick(GameSpeed& speed);

// ---- Environment -------------------------------------------------------------------------
// A memory-manager copy of the environment variable's value; null when unset.
char* Env_GetVariable(const char* name);
