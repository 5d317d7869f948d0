// The collector's view of time and threads: its microsecond clock, the frame timing and
// game speed the frame loop and the game-speed owner hand it, sleeping, and the
// main-thread test of the operations that must not run elsewhere.
#include <atomic>
#include <chrono>
#include <thread>

#include "runner/base/timing.h"
#include "runner/base/console.h"
#include "runner/value/gc.h"
#include "runner/value/gc_internal.h"

GCFrameTiming g_GCFrameTiming;

namespace {


constexpr double kDefaultFramesPerSecond = 30.0;

// Static initialisation runs on the thread that runs main.
const std::thread::id g_MainThreadId = std::this_thread::get_id();

double DefaultGameSpeed() { return kDefaultFramesPerSecond; }

// Read by the GC Thread, set on the main thread.
std::atomic<double (*)()> g_GameSpeedSource{DefaultGameSpeed};

}  // namespace

// The collector shares the runner's clock so that frame timings it is handed compare.
int64_t GC_Microseconds() { return Timing_Microseconds(); }

void GC_SetFrameTiming(int64_t frameStart, bool valid, int64_t frameWorkOffset) {
  g_GCFrameTiming = GCFrameTiming{frameStart, valid, frameWorkOffset};
}

void GC_SetGameSpeedSource(double (*framesPerSecond)()) {
  g_GameSpeedSource.store(framesPerSecond ? framesPerSecond : DefaultGameSpeed);
}

double GC_GameSpeedFps() { return g_GameSpeedSource.load()(); }

void GC_SleepMicroseconds(int64_t microseconds) {
  if (microseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

void GC_WarnIfNotMainThread(const char* text) {
  if (std::this_thread::get_id() == g_MainThreadId) return;
  DebugConsole_Printf("THREAD SAFETY ERROR, this code can only be executed on the main thread:\n%s\n", text);
}
