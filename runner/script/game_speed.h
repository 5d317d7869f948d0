// The game speed record, which turns real time into game time.
//
// It is written on the main thread and read elsewhere (the collector's thread paces
// itself by it), so its fields are atomics: readers always see whole values.
#pragma once

#include <atomic>
#include <cstdint>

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

// ---- The process-wide record ----------------------------------------------------------
// The game speed: the fixed value when positive, else from the measured frame time,
// else 30.
double GameSpeed_GetFps();
void GameSpeed_SetFps(double fps);
