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
//
//   BM_FullRoomPacing/<method>     a room of 2,000 instances, each drawing a quad through
//                                  the vertex batch in its Draw event (compiled game
//                                  code), at room speed 60 on the offscreen driver, for
//                                  each timing method: sleep (0), vertical-blank timing
//                                  (1, and 3 aligned to the measured blanks) and no wait
//                                  (2). Presenting on the offscreen driver never waits,
//                                  so methods 0, 1 and 3 hold the room speed through the
//                                  sleep; method 2 runs as fast as the frames allow.
// Reported besides fps and cpu_percent: quads_per_frame (every instance drew each frame).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "runner/app/frame_timing.h"
#include "runner/app/runner_session.h"
#include "runner/instance/event_types.h"
#include "runner/instance/instance.h"
#include "runner/render/draw_depth.h"
#include "runner/render/present.h"
#include "runner/render/vertex_batch.h"
#include "runner/script/compiled.h"
#include "runner/script/compiled_events.h"
#include "tools/datafile/game_description.h"

using namespace zvk;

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

constexpr int kFullRoomInstances = 2000;
int64_t g_QuadsDrawn = 0;

// Each instance fills a 6 by 6 square at its position in its own colour.
void oPacingQuad_Draw(Self self, Other) {
  FrameOf<oPacingQuad_Draw> frame(1);
  const CObjInstance* instance = Instance_Cast(self);
  if (!instance) return;
  struct Vertex {
    float x, y, z;
    uint32_t colour;
  };
  auto* v = reinterpret_cast<Vertex*>(Batch_AllocVertices(PRIM_TRIANGLELIST, nullptr, kVertexFormatColour, 6));
  const float x = static_cast<float>(instance->x), y = static_cast<float>(instance->y), z = Draw_Depth();
  const uint32_t colour = 0xFF000000u | (static_cast<uint32_t>(instance->instanceId) * 2654435761u) >> 8;
  v[0] = {x, y, z, colour};
  v[1] = {x + 6, y, z, colour};
  v[2] = {x, y + 6, z, colour};
  v[3] = {x + 6, y, z, colour};
  v[4] = {x + 6, y + 6, z, colour};
  v[5] = {x, y + 6, z, colour};
  ++g_QuadsDrawn;
}
ZVK_EVENT(oPacingQuad, Draw, oPacingQuad_Draw);

// A 640 x 480 room covered by a grid of 50 x 40 instances on one instance layer.
datafile::GameDescription FullRoomGame() {
  constexpr int width = 640, height = 480, columns = 50;
  datafile::GameDescription game;
  game.header.windowWidth = width;
  game.header.windowHeight = height;
  datafile::ObjectDescription object;
  object.name = "oPacingQuad";
  object.events = {{EVENT_DRAW, EVENT_DRAW_NORMAL, "zvk_Object_oPacingQuad_Draw_0"}};
  game.objects = {object};
  datafile::RoomDescription room;
  room.name = "rFull";
  room.width = width;
  room.height = height;
  room.speed = kRoomSpeed;
  datafile::RoomLayerDescription layer;
  layer.name = "Instances";
  layer.type = 2;
  for (int i = 0; i < kFullRoomInstances; ++i) {
    datafile::RoomInstanceDescription placed;
    placed.object = "oPacingQuad";
    placed.x = 4 + (i % columns) * 12;
    placed.y = 4 + (i / columns) * 12;
    room.instances.push_back(placed);
    layer.instances.push_back(i);
  }
  room.layers = {layer};
  game.rooms = {room};
  return game;
}

void BM_FullRoomPacing(benchmark::State& state, int32_t timingMethod) {
  const std::vector<uint8_t> bytes = datafile::BuildGameData(FullRoomGame());
  RunnerSessionOptions options;
  options.commandLine = "-noaudio";
  options.window = true;
  options.paced = true;
  if (!Runner_StartFromMemory(bytes.data(), bytes.size(), options)) {
    Runner_Shutdown();
    state.SkipWithError("the game did not start");
    return;
  }
  // What display_set_timing_method sets: the loop's pacing and the present's.
  FramePacing_Settings().timingMethod = timingMethod;
  Present_State().timingMethod = timingMethod;
  Runner_RunFrames(kWarmUpFrames);

  double cpuPercent = 0, fps = 0, quadsPerFrame = 0;
  for (auto _ : state) {
    const int64_t quadsBefore = g_QuadsDrawn;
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
    quadsPerFrame = static_cast<double>(g_QuadsDrawn - quadsBefore) / static_cast<double>(frames);
  }
  Runner_Shutdown();
  state.counters["cpu_percent"] = cpuPercent;
  state.counters["fps"] = fps;
  state.counters["quads_per_frame"] = quadsPerFrame;
}

BENCHMARK_CAPTURE(BM_FullRoomPacing, sleep, 0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullRoomPacing, vsync_sleep, 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullRoomPacing, no_wait, 2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullRoomPacing, vblank_aligned, 3)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
