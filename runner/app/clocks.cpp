// The runner's microsecond clock, its sleep and the game speed record (see clocks.h).
#include "runner/app/clocks.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "runner/value/memory.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double kMicrosecondsPerSecond = 1'000'000.0;
constexpr double kFpsWithoutMeasure = 30.0;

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

GameSpeed& GameSpeed_Global() {
  static GameSpeed speed;
  return speed;
}

double GameSpeed_GetFps(const GameSpeed& speed) {
  const double target = speed.targetFps.load();
  if (target > 0 && speed.fixedRate.load()) return target;
  const int64_t length = speed.lastTickLength.load();
  if (length < 1) return kFpsWithoutMeasure;
  return kMicrosecondsPerSecond / static_cast<double>(length);
}

void GameSpeed_SetFps(GameSpeed& speed, double framesPerSecond) {
  speed.targetFps.exchange(framesPerSecond);
  GameSpeed_Reset(speed);
}

int64_t GameSpeed_Reset(GameSpeed& speed) {
  speed.accumulated.exchange(0);
  const int64_t previous = speed.lastTick.exchange(speed.targetFps.load() > 0 ? Timing_Microseconds() : 0);
  speed.lastTickLength.exchange(0);
  speed.paused.exchange(0);
  return previous;
}

int64_t GameSpeed_Tick(GameSpeed& speed) {
  const double target = speed.targetFps.load();
  const int64_t last = speed.lastTick.load();
  const bool exactSteps = target > 0 && speed.fixedRate.load();
  // At a fixed rate game time moves in exact steps whatever the real time, so a slow
  // frame does not make the game skip ahead.
  const int64_t now = exactSteps ? last + static_cast<int64_t>(kMicrosecondsPerSecond / target) : Timing_Microseconds();
  const int64_t length = now - last;
  speed.lastTickLength.exchange(length);
  int64_t before = speed.accumulated.load();
  if (!speed.paused.load()) before = speed.accumulated.fetch_add(length);
  speed.lastTick.exchange(now);
  return exactSteps ? before : now;
}

char* Env_GetVariable(const char* name) {
  if (!name) return nullptr;
  const char* value = std::getenv(name);
  return value ? MemoryManager_StrDup(value) : nullptr;
}
