// The collector under a game-like load: 1,000,000 live structs (1,000 arrays of 1,000,
// reachable from a global) and a stream of new short-lived structs each frame, with the
// frame loop's automatic collection step after each frame, for 1,000 frames. Each shape
// runs twice: with the GC Thread as the machine schedules it (thread_held:0), and with
// the thread held back for the whole run (thread_held:1), the worst a loaded machine can
// do to it, where every batch of dead objects is left to the main thread.
//
// Shapes (the arguments):
//   garbage_per_frame  5,000 is a busy game's rate; 50,000 a game in a storm of them.
//   live_set_old       1: the live set is old when the frames start, as in a game that
//                      grew to it over minutes (three full collections promoted it);
//                      0: it is made just before frame 0, young, so the first passes
//                      mark it all and promote it (the warm-up, its worst steps).
//
// Reported, to compare run to run:
//   live_set_MB                 memory the live set holds (after making it, less before)
//   held_MB_frame250, held_MB_frame1000  memory held after those frames' steps, less
//                               what was held before the live set was made; the two
//                               agree when memory is held flat
//   held_growth_MB              the second less the first
//   peak_held_MB                the most memory held at the end of a frame's work
//   peak_over_live              peak_held_MB / live_set_MB: the bound that matters
//   garbage_per_frame_MB        what one frame's structs take, for scale
//   step_median_us, step_p99_us, step_worst_us  the collection step per frame, all frames
//   step_cpu_median_us, step_cpu_worst_us       the step's CPU time: on a loaded machine
//                                               the wall time adds the time the step
//                                               waited for a core
//   steady_step_median_us, steady_step_worst_us the same after the warm-up (frame 250 on)
//   budget_us, frames_over_budget               the marking budget, and the frames whose
//                                               step took longer
//   overdrawn_steps             steps that found the program had allocated more than the
//                               pass allows and did its remaining work at once
//   batches_on_main             batches of dead objects the main thread destroyed itself
//   live_objects, objects_genN  objects in the collector's table at the end, per generation
// The run fails when the peak passes kPeakOverLiveLimit times the live set (garbage is
// then piling up faster than the collector frees it), or when held memory grows from
// frame 250 to the end by more than a few frames' garbage.
//
// What to expect with an old live set: the first automatic pass after the full
// collections goes up to generation 3 (the full pass's statistics ask for it) and marks
// the whole live set over the first frames: those are the worst steps (an array of 1,000
// queues all its elements at once, between two looks at the clock). After it a pass
// marks almost nothing and the step time follows the garbage per frame: the sweep takes
// the dead structs out of the table in slices, at least twice the frame's allocation per
// step and more while the budget lasts, and hands them to the GC Thread. With the thread
// held, the main thread destroys the batches itself in slices paced the same way, so its
// steps are longer but even.
// With a young live set, the first passes mark a million objects over several frames and
// escalate to generation 3, which promotes it out of the young generations (the worst
// steps; the compaction that promotes it walks its million entries in budgeted slices
// over the following frames). The peak is reached while they run; the pools
// keep what they were given, so held memory does not fall back after it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "runner/script/compiled.h"
#include "runner/app/core_startup.h"
#include "runner/value/gc.h"
#include "runner/value/memory.h"

using namespace zvk;

namespace {

constexpr int kLiveArrays = 1000;
constexpr int kLivePerArray = 1000;
constexpr int kFrames = 1000;
constexpr int kWarmUpFrames = 250;
constexpr double kPeakOverLiveLimit = 3.0;
// Held memory may move by this many frames' garbage between frame 250 and the end (the
// pools' free blocks come and go with the batch in flight), never more.
constexpr double kFlatGrowthFrames = 4.0;

VarLink v_gcBenchLive{"gcBenchLive"};
VarLink v_gcBenchX{"gcBenchX"};
VarLink v_gcBenchY{"gcBenchY"};
VarLink v_gcBenchOwner{"gcBenchOwner"};

// Starts the runtime unless another benchmark already did; stops only what it started.
struct RuntimeScope {
  bool started = false;
  RuntimeScope() {
    if (!g_GlobalObject) started = CoreRuntime_Start();
  }
  ~RuntimeScope() {
    if (started) CoreRuntime_Stop();
  }
};

constexpr double kMB = 1024.0 * 1024.0;

double HeldMB() { return static_cast<double>(MemoryManager_GetStats().totalUsed) / kMB; }

// CPU time of the calling thread: the step's own work, without the time the machine gave
// to other threads meanwhile.
int64_t ThreadCpuMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

double Percentile(std::vector<int64_t> samples, double fraction) {
  std::sort(samples.begin(), samples.end());
  const size_t index = std::min(samples.size() - 1, static_cast<size_t>(fraction * static_cast<double>(samples.size())));
  return static_cast<double>(samples[index]);
}

void MakeLiveSet() {
  Value arrays = NewArray();
  for (int a = 0; a < kLiveArrays; ++a) {
    Value structs = NewArray();
    for (int i = 0; i < kLivePerArray; ++i) structs[i] = NewStruct({{&v_gcBenchX, Value(i)}, {&v_gcBenchY, Value(a)}});
    arrays[a] = structs;
  }
  global[v_gcBenchLive] = arrays;
}

// A frame's worth of script work: structs that live for a moment, some pointing at the
// live set.
void RunFrameWork(int frame, int garbagePerFrame) {
  const Value live = global[v_gcBenchLive];
  const Value someLive = live[frame % kLiveArrays][0];
  for (int i = 0; i < garbagePerFrame; ++i) {
    Value temporary = NewStruct({{&v_gcBenchX, Value(i)}, {&v_gcBenchY, Value(frame)}});
    if ((i & 15) == 0) temporary[v_gcBenchOwner] = someLive;
  }
}

void BM_CollectorFrames(benchmark::State& state) {
  RuntimeScope runtime;
  const int garbagePerFrame = static_cast<int>(state.range(0));
  const bool threadHeld = state.range(1) != 0;
  const bool liveSetOld = state.range(2) != 0;
  const int64_t budget = GC_GetTargetFrameTime();
  GC_CollectAll();
  const double heldBefore = HeldMB();
  MakeLiveSet();
  const double liveSet = HeldMB() - heldBefore;
  // A full pass promotes a survivor by one generation, up to 3.
  if (liveSetOld)
    for (int pass = 0; pass < 3; ++pass) GC_CollectAll();
  const int64_t overdrawnBefore = GC_OverdrawnStepCount();
  const int64_t onMainBefore = GC_BatchesDestroyedOnMainThread();
  GC_HoldThread(threadHeld);

  std::vector<int64_t> steps;
  std::vector<int64_t> stepCpu;
  steps.reserve(kFrames);
  stepCpu.reserve(kFrames);
  double peak = 0.0;
  double heldAtWarmUpEnd = 0.0;
  for (auto _ : state) {
    for (int frame = 0; frame < kFrames; ++frame) {
      RunFrameWork(frame, garbagePerFrame);
      peak = std::max(peak, HeldMB() - heldBefore);
      const int64_t cpuStart = ThreadCpuMicroseconds();
      const int64_t start = GC_Microseconds();
      GC_Step(-1);
      steps.push_back(GC_Microseconds() - start);
      stepCpu.push_back(ThreadCpuMicroseconds() - cpuStart);
      if (frame + 1 == kWarmUpFrames) heldAtWarmUpEnd = HeldMB() - heldBefore;
    }
  }
  const double heldAtEnd = HeldMB() - heldBefore;
  GC_HoldThread(false);

  const double garbageMB = liveSet * garbagePerFrame / (kLiveArrays * kLivePerArray);
  const std::vector<int64_t> steady(steps.begin() + kWarmUpFrames, steps.end());
  state.counters["live_set_MB"] = liveSet;
  state.counters["held_MB_frame250"] = heldAtWarmUpEnd;
  state.counters["held_MB_frame1000"] = heldAtEnd;
  state.counters["held_growth_MB"] = heldAtEnd - heldAtWarmUpEnd;
  state.counters["peak_held_MB"] = peak;
  state.counters["peak_over_live"] = peak / liveSet;
  state.counters["garbage_per_frame_MB"] = garbageMB;
  state.counters["budget_us"] = static_cast<double>(budget);
  state.counters["step_median_us"] = Percentile(steps, 0.5);
  state.counters["step_p99_us"] = Percentile(steps, 0.99);
  state.counters["step_worst_us"] = Percentile(steps, 1.0);
  state.counters["step_cpu_median_us"] = Percentile(stepCpu, 0.5);
  state.counters["step_cpu_worst_us"] = Percentile(stepCpu, 1.0);
  state.counters["steady_step_median_us"] = Percentile(steady, 0.5);
  state.counters["steady_step_worst_us"] = Percentile(steady, 1.0);
  state.counters["frames_over_budget"] =
      static_cast<double>(std::count_if(steps.begin(), steps.end(), [budget](int64_t t) { return t > budget; }));
  state.counters["overdrawn_steps"] = static_cast<double>(GC_OverdrawnStepCount() - overdrawnBefore);
  state.counters["batches_on_main"] = static_cast<double>(GC_BatchesDestroyedOnMainThread() - onMainBefore);
  state.counters["live_objects"] = GCObjectTable_LiveCount();
  int32_t perGeneration[GC_GENERATIONS];
  GC_CountObjectsPerGeneration(perGeneration);
  for (int32_t g = 0; g < GC_GENERATIONS; ++g) state.counters["objects_gen" + std::to_string(g)] = perGeneration[g];

  global[v_gcBenchLive] = Value();
  GC_CollectAll();
  if (peak > kPeakOverLiveLimit * liveSet) state.SkipWithError("memory held keeps growing: garbage is piling up");
  if (heldAtEnd - heldAtWarmUpEnd > kFlatGrowthFrames * garbageMB)
    state.SkipWithError("memory held grows from frame 250 to the end");
}
BENCHMARK(BM_CollectorFrames)
    ->ArgNames({"garbage_per_frame", "thread_held", "live_set_old"})
    ->Args({5000, 0, 1})
    ->Args({5000, 1, 1})
    ->Args({50000, 0, 1})
    ->Args({50000, 1, 1})
    ->Args({50000, 0, 0})
    ->Args({50000, 1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
