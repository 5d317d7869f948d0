// `sleep` and the scheduler resolution: the period the system timer is asked to keep,
// which the frame pacing's sleep margin follows.
//
// The Linux timers already wake to well under a millisecond, so requesting a period
// always succeeds and only records it; what matters to the game is the margin a precise
// sleep keeps before its busy wait, which is lowered to the period as it would be where
// the timer period has to be requested.
#include <algorithm>

#include "runner/base/timing.h"
#include "runner/builtins/game_room_builtins.h"
#include "runner/base/console.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

constexpr int32_t kTimerPeriodMin = 1;        // milliseconds
constexpr int32_t kTimerPeriodMax = 1000000;  // milliseconds
constexpr int32_t kNoResolution = -1;
constexpr int64_t kMicrosecondsPerMillisecond = 1000;

struct SchedulerResolution {
  bool inForce = false;
  int32_t period = 0;
  int32_t savedSleepMargin = 0;
};

SchedulerResolution& Resolution() {
  static SchedulerResolution resolution;
  return resolution;
}

}  // namespace

void Timing_SetSchedulerResolution(int32_t milliseconds) {
  SchedulerResolution& state = Resolution();
  if (state.inForce) {
    state.inForce = false;
    DebugConsole_Printf("Unsetting previous scheduler resolution of %d\n", state.period);
    Timing_SetSleepMargin(state.savedSleepMargin);
  }
  if (milliseconds <= 0) return;
  state.period = std::clamp(milliseconds, kTimerPeriodMin, kTimerPeriodMax);
  state.inForce = true;
  DebugConsole_Printf("Setting scheduler resolution to %d\n", state.period);
  state.savedSleepMargin = Timing_GetSleepMargin();
  // Compared unsigned, so a negative margin counts as larger than any period.
  if (static_cast<uint32_t>(state.savedSleepMargin) > static_cast<uint32_t>(state.period))
    Timing_SetSleepMargin(state.period);
}

int32_t Timing_GetSchedulerResolution() {
  const SchedulerResolution& state = Resolution();
  return state.inForce ? state.period : kNoResolution;
}

ZV_GAME_BUILTIN(sleep) {
  (void)result, (void)self, (void)other;
  FixedArguments<1> a(argc, args);
  // The coarse wait; the clock's sleep caps one call at three seconds and ignores 0 or less.
  Timing_Sleep(int64_t{BkGI32(a.data(), 0)} * kMicrosecondsPerMillisecond, false);
}

ZV_GAME_BUILTIN(scheduler_resolution_set) {
  (void)result, (void)self, (void)other;
  FixedArguments<1> a(argc, args);
  Timing_SetSchedulerResolution(BkGI32(a.data(), 0));
}

ZV_GAME_BUILTIN(scheduler_resolution_get) {
  (void)self, (void)other, (void)argc, (void)args;
  BkValue_AssignReal(result, Timing_GetSchedulerResolution());
}
