// Frame pacing: TimingWait, one turn of the main loop. It spends the time left until the
// next frame is due (main-thread jobs and deferred frees first, then a precise sleep),
// runs and presents one frame, dispatches a pending room change and measures the frame.
//
// The services a turn calls (jobs, deferred frees, the frame, the present, the room
// change) are hooks, so the loop and tests can supply them; an absent hook does nothing.
// Everything here runs on the main thread.
#pragma once

#include <cstdint>

// What the display builtins and the command line set.
struct FramePacingSettings {
  bool sleepEnabled = true;     // cleared by the wallpaper mouse hook and the debugger pause
  int32_t timingMethod = 1;     // 0..3; method 2 never waits
  bool verticalSync = true;
  float refreshRate = 60.0f;    // of the display, Hz
  bool sleepBasedFallback = false;  // the display gave up on vsync timing
};

// What a turn measures; reset by FramePacing_Reset when a run starts.
struct FramePacingState {
  int64_t frameStart = 0;        // clock reading when the last frame began
  int64_t previousCall = 0;      // clock reading of the previous TimingWait
  int64_t previousFrameTime = -1;  // -1: no frame yet
  int64_t secondStart = 0;       // start of the second being counted
  int32_t framesThisSecond = 0;
  int32_t fps = 0;               // frames counted in the last whole second
  int64_t deltaTime = 0;         // microseconds of the last frame
  int64_t frameWorkTime = 0;     // frame start to end of present
  int64_t totalFrames = 0;
  int32_t displayFps = 60;       // the frames-per-second value the display uses
  bool fixedRateMirror = true;
  int32_t syncInterval = 0;      // the present's sync interval
  int64_t lastWait = 0;          // microseconds handed to the sleep in the last turn
};

struct FramePacingHooks {
  int64_t (*runMainThreadJobs)(int64_t budget) = nullptr;  // returns the time it leaves
  int64_t (*freeDeferred)(int64_t budget) = nullptr;       // returns the time it leaves
  void (*sleep)(int64_t microseconds, bool precise) = nullptr;  // null: Timing_Sleep
  bool (*isRunning)() = nullptr;                           // null: running
  void (*runFrame)() = nullptr;
  void (*present)() = nullptr;
  bool (*dispatchRoomChange)() = nullptr;                  // true: the game ended
  // Whether the present blocks until a vertical blank (null: it does not). Only then may
  // the present pace the frame; a present that returns at once (no renderer, the
  // offscreen driver, a virtual display) leaves the pacing to the sleep.
  bool (*presentWaitsForVblank)() = nullptr;
};

FramePacingSettings& FramePacing_Settings();
FramePacingState& FramePacing_State();
FramePacingHooks& FramePacing_Hooks();
// Restarts the frame statistics (a run starts) and puts the settings back to defaults.
void FramePacing_Reset();

// The time left for waiting: at a fixed rate the slot of 1,000,000 / fps minus the time
// the frame has taken, clamped to 0..1,000,000; without a fixed rate 0.
int64_t FramePacing_Budget(bool fixedRate, int32_t fps, int64_t now, int64_t frameStart);
// refresh / fps rounded to the nearer whole number, exactly half down.
int32_t FramePacing_RefreshRatio(float refreshRate, int32_t fps);
// The present's sync interval for this turn; clears the budget when the present paces
// the frame (vsync timing methods 1 and 3 with a display rate under 5x the game speed).
int32_t FramePacing_ChooseSync(const FramePacingSettings& settings, bool fixedRate, int32_t fps, int64_t& budget);

// One turn of the main loop; returns the game speed in frames per second.
int32_t TimingWait();
