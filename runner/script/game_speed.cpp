// The game speed record (see game_speed.h).
#include "runner/script/game_speed.h"

#include "runner/base/timing.h"
#include "runner/script/runner_globals.h"

namespace {

constexpr double kMicrosecondsPerSecond = 1'000'000.0;
constexpr double kFpsWithoutMeasure = 30.0;

}  // namespace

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

// The process-wide record: until the loop ticks it, the measured frame time kept in the
// frame counters stands in for the last tick's length.
double GameSpeed_GetFps() {
  const GameSpeed& speed = GameSpeed_Global();
  if (speed.lastTickLength.load() > 0 || Frame_Counters().measuredFrameMicros <= 0) return GameSpeed_GetFps(speed);
  const double target = speed.targetFps.load();
  if (target > 0 && speed.fixedRate.load()) return target;
  return 1000000.0 / static_cast<double>(Frame_Counters().measuredFrameMicros);
}

void GameSpeed_SetFps(double fps) {
  GameSpeed_SetFps(GameSpeed_Global(), fps);
  if (fps > 0) {
    Frame_Counters().measuredFrameMicros = 0;
    Frame_Counters().frameClockStart = Timing_Microseconds();
  }
}
