// One turn of the main loop and its pacing rules (see frame_timing.h).
#include "runner/app/frame_timing.h"

#include <algorithm>
#include <cmath>

#include "runner/base/timing.h"
#include "runner/script/game_speed.h"
#include "runner/script/runner_globals.h"

namespace {

constexpr int64_t kMicrosecondsPerSecond = 1'000'000;
constexpr int32_t kFallbackFps = 60;
// Below this many display refreshes per game frame the present paces the game by vsync;
// at or above it waiting that many vblanks is too coarse and the sleep paces instead.
constexpr int32_t kPresentPacedRatio = 5;
constexpr int32_t kTimingMethodNoWait = 2;
constexpr int32_t kTimingMethodMeasuredPresents = 3;

FramePacingSettings g_Settings;
FramePacingState g_State;
FramePacingHooks g_Hooks;

int32_t GameSpeedWhole() { return static_cast<int32_t>(GameSpeed_GetFps(GameSpeed_Global())); }

// Step 5: spend the budget on jobs and deferred frees, sleep the rest.
void SpendBudget(int32_t fps, int64_t budget) {
  int64_t leftByPresent = budget;
  g_State.syncInterval = FramePacing_ChooseSync(g_Settings, GameSpeed_Global().fixedRate.load() != 0, fps, leftByPresent);
  // Handing the wait to a present that does not wait would run the game flat out.
  if (g_Hooks.presentWaitsForVblank && g_Hooks.presentWaitsForVblank()) budget = leftByPresent;
  if (g_Hooks.runMainThreadJobs) budget = std::max<int64_t>(0, g_Hooks.runMainThreadJobs(budget));
  if (budget > 0 && g_Hooks.freeDeferred) budget = std::max<int64_t>(0, g_Hooks.freeDeferred(budget));
  g_State.lastWait = budget;
  if (g_Hooks.sleep)
    g_Hooks.sleep(budget, true);
  else
    Timing_Sleep(budget, true);
}

// Step 7: `fps` changes once per whole second of the clock, not per frame.
void CountFrame(int64_t now) {
  g_State.frameStart = now;
  if (now / kMicrosecondsPerSecond > g_State.secondStart / kMicrosecondsPerSecond) {
    g_State.fps = g_State.framesThisSecond;
    g_State.framesThisSecond = 0;
    g_State.secondStart = now;
  }
  ++g_State.framesThisSecond;
  ++g_State.totalFrames;
  Frame_Counters().fps = g_State.fps;
}

// Step 15: the first frame has no previous one and gets a whole slot.
void MeasureDelta(int64_t now) {
  if (g_State.previousFrameTime < 0) {
    const int32_t fps = g_State.displayFps > 0 ? g_State.displayFps : kFallbackFps;
    g_State.deltaTime = kMicrosecondsPerSecond / fps;
  } else {
    g_State.deltaTime = now - g_State.previousFrameTime;
  }
  g_State.previousFrameTime = now;
  Frame_Counters().deltaTime = g_State.deltaTime;
}

}  // namespace

FramePacingSettings& FramePacing_Settings() { return g_Settings; }
FramePacingState& FramePacing_State() { return g_State; }
FramePacingHooks& FramePacing_Hooks() { return g_Hooks; }

void FramePacing_Reset() {
  g_Settings = FramePacingSettings{};
  g_State = FramePacingState{};
  const int64_t now = Timing_Microseconds();
  g_State.frameStart = now;
  g_State.previousCall = now;
  g_State.secondStart = now;
}

int64_t FramePacing_Budget(bool fixedRate, int32_t fps, int64_t now, int64_t frameStart) {
  if (!fixedRate || fps <= 0) return 0;
  return std::clamp<int64_t>(kMicrosecondsPerSecond / fps - (now - frameStart), 0, kMicrosecondsPerSecond);
}

int32_t FramePacing_RefreshRatio(float refreshRate, int32_t fps) {
  if (fps <= 0) return 0;
  return static_cast<int32_t>(std::ceil(static_cast<double>(refreshRate) / fps - 0.5));
}

int32_t FramePacing_ChooseSync(const FramePacingSettings& settings, bool fixedRate, int32_t fps, int64_t& budget) {
  const bool vsyncMethod = settings.timingMethod == 1 || settings.timingMethod == kTimingMethodMeasuredPresents;
  if (!vsyncMethod || settings.sleepBasedFallback) return 0;
  int32_t interval = settings.verticalSync ? 1 : 0;
  if (fixedRate) {
    const int32_t ratio = FramePacing_RefreshRatio(settings.refreshRate, fps);
    if (ratio < kPresentPacedRatio) {
      interval = std::max(interval, ratio);
      budget = 0;
    }
  }
  return interval;
}

int32_t TimingWait() {
  GameSpeed& speed = GameSpeed_Global();
  int64_t now = Timing_Microseconds();
  g_State.frameStart = std::min(g_State.frameStart, now);
  g_State.previousCall = now;

  GameSpeed_Tick(speed);
  Frame_Counters().measuredFrameMicros = speed.lastTickLength.load();
  const bool fixedRate = speed.fixedRate.load() != 0;
  const int32_t fps = fixedRate ? GameSpeedWhole() : kFallbackFps;
  g_State.fixedRateMirror = fixedRate;
  g_State.displayFps = fps;

  g_State.lastWait = 0;
  if (g_Settings.sleepEnabled && g_Settings.timingMethod != kTimingMethodNoWait)
    SpendBudget(fps, FramePacing_Budget(fixedRate, fps, now, g_State.frameStart));

  if (g_Hooks.isRunning && !g_Hooks.isRunning()) return kFallbackFps;

  now = Timing_Microseconds();
  CountFrame(now);
  if (g_Hooks.runFrame) g_Hooks.runFrame();
  if (g_Hooks.present) g_Hooks.present();
  g_State.frameWorkTime = Timing_Microseconds() - g_State.frameStart;
  // The rate the frame's own work allows, without the wait: a frame quicker than the
  // clock's step counts as one microsecond.
  Frame_Counters().fpsReal =
      static_cast<float>(kMicrosecondsPerSecond) / static_cast<float>(std::max<int64_t>(g_State.frameWorkTime, 1));
  if (g_Hooks.dispatchRoomChange && g_Hooks.dispatchRoomChange()) return kFallbackFps;

  MeasureDelta(now);
  return GameSpeedWhole();
}
