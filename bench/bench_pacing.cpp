// What an idle game costs while the runner holds it to its room speed: a game of one
// empty room at 60 frames a second runs the executable's own paced loop (start-up with
// its window, then paced loop turns), and the benchmark reads the process's CPU time
// (getrusage: user and system time of every thread, the collector's included) and the
// wall time over kMeasuredFrames frames, after a warm-up.
//
//   BM_IdleRoomPacing/offscreen_*  SDL's offscreen driver
//   BM_IdleRoomPacing/window_*     a window on the display named by DISPLAY; run the
//                                  benchmark under `xvfb-run -a` where there is none
//                                  (skipped without a display)
//   ..._320x240, ..._1280x720      the game's window size (the present clears it)
//
// Reported: cpu_percent (CPU time per wall time of the frames; target: at most 5) and fps
// (frames per wall-clock second; the room speed is 60). A busy machine makes the sleeps
// end late, so fps drops a little under 60; it does not make an idle game use more CPU.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "runner/app/runner_session.h"
#include "tools/datafile/game_description.h"

namespace {

constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 300;  // five seconds at the room speed
constexpr int kRoomSpeed = 60;

enum class VideoMode { Offscreen, Window };

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

datafile::GameDescription IdleGame(int width, int height) {
  datafile::GameDescription game;
  game.header.windowWidth = width;
  game.header.windowHeight = height;
  datafile::RoomDescription room;
  room.name = "rIdle";
  room.width = width;
  room.height = height;
  room.speed = kRoomSpeed;
  game.rooms = {room};
  return game;
}

void BM_IdleRoomPacing(benchmark::State& state, VideoMode mode, int width, int height) {
  const char* display = std::getenv("DISPLAY");
  if (mode == VideoMode::Window && (!display || !*display)) {
    state.SkipWithError("no display: run the benchmark under xvfb-run -a");
    return;
  }
  const std::vector<uint8_t> bytes = datafile::BuildGameData(IdleGame(width, height));
  RunnerSessionOptions options;
  options.commandLine = "-noaudio";
  options.window = true;
  options.onDisplay = mode == VideoMode::Window;
  options.paced = true;
  if (!Runner_StartFromMemory(bytes.data(), bytes.size(), options)) {
    Runner_Shutdown();
    state.SkipWithError("the game did not start");
    return;
  }
  Runner_RunFrames(kWarmUpFrames);

  double cpuPercent = 0, fps = 0;
  for (auto _ : state) {
    const double cpuBefore = ProcessCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    const int64_t frames = Runner_RunFrames(kMeasuredFrames);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    if (frames != kMeasuredFrames) {
      state.SkipWithError("the game ended during the run");
      break;
    }
    state.SetIterationTime(wall);
    cpuPercent = 100.0 * cpu / wall;
    fps = static_cast<double>(frames) / wall;
  }
  Runner_Shutdown();
  state.counters["cpu_percent"] = cpuPercent;
  state.counters["fps"] = fps;
}

BENCHMARK_CAPTURE(BM_IdleRoomPacing, offscreen_320x240, VideoMode::Offscreen, 320, 240)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IdleRoomPacing, offscreen_1280x720, VideoMode::Offscreen, 1280, 720)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IdleRoomPacing, window_320x240, VideoMode::Window, 320, 240)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IdleRoomPacing, window_1280x720, VideoMode::Window, 1280, 720)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
