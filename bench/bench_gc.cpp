// The collector under a game-like load: 1,000,000 live structs (1,000 arrays of 1,000,
// reachable from a global) and 50,000 new short-lived structs per frame, with the frame
// loop's automatic collection step after each frame, for 1,000 frames. Run twice: with
// the GC Thread as the machine schedules it (thread_held:0), and with the thread held
// back for the whole run (thread_held:1), the worst a loaded machine can do to it, where
// every batch of dead objects is left to the main thread.
//
// Reported, to compare run to run:
//   live_set_MB                 memory the live set holds (after making it, less before)
//   peak_held_MB                the most memory held at the end of a frame's work, less
//                               what was held before the live set was made
//   peak_over_live              peak_held_MB / live_set_MB: the bound that matters
//   garbage_per_frame_MB        what one frame's structs take, for scale
//   step_median_us, step_p99_us, step_worst_us  the collection step per frame, all frames
//   steady_step_median_us, steady_step_worst_us the same after the warm-up (frame 250 on)
//   budget_us, frames_over_budget               the marking budget, and the frames whose
//                                               step took longer
//   overdrawn_steps             steps that found the program had allocated more than the
//                               pass allows and did its remaining work at once
//   batches_on_main             batches of dead objects the main thread destroyed itself
//   live_objects, objects_genN  objects in the collector's table at the end, per generation
// The run fails when the peak passes kPeakOverLiveLimit times the live set: garbage is
// then piling up faster than the collector frees it.
//
// What to expect: the live set is young at first, so the first passes mark a million
// objects over several frames and escalate to generation 3, which promotes it out of the
// young generations (the worst steps, sweeping and compacting millions of entries).
// After that a pass marks almost nothing and the step time follows the garbage per frame
// (unlinking the frame's dead structs for the GC Thread is not budgeted). The peak is
// reached while the first passes run; the pools keep what they were given, so held
// memory does not fall back after it. When the thread falls behind, the main thread
// stops deferring once the garbage awaiting the collector passes half the live set, so
// the peak stays near the live set, half of it again and a few frames of garbage, with
// the thread held back too (about 1.6 times the live set). The live set the young passes
// see includes the garbage that the first deep passes promoted (made while they ran),
// which can raise the peak to about 2.4 times the live set.
#include <benchmark/benchmark.h>

#include <algorithm>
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
constexpr int kGarbagePerFrame = 50000;
constexpr int kFrames = 1000;
constexpr int kWarmUpFrames = 250;
constexpr double kPeakOverLiveLimit = 3.0;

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
void RunFrameWork(int frame) {
  const Value live = global[v_gcBenchLive];
  const Value someLive = live[frame % kLiveArrays][0];
  for (int i = 0; i < kGarbagePerFrame; ++i) {
    Value temporary = NewStruct({{&v_gcBenchX, Value(i)}, {&v_gcBenchY, Value(frame)}});
    if ((i & 15) == 0) temporary[v_gcBenchOwner] = someLive;
  }
}

void BM_CollectorFrames(benchmark::State& state) {
  RuntimeScope runtime;
  const bool threadHeld = state.range(0) != 0;
  const int64_t budget = GC_GetTargetFrameTime();
  const int64_t overdrawnBefore = GC_OverdrawnStepCount();
  const int64_t onMainBefore = GC_BatchesDestroyedOnMainThread();
  GC_CollectAll();
  const double heldBefore = HeldMB();
  MakeLiveSet();
  const double liveSet = HeldMB() - heldBefore;
  GC_HoldThread(threadHeld);

  std::vector<int64_t> steps;
  steps.reserve(kFrames);
  double peak = 0.0;
  for (auto _ : state) {
    for (int frame = 0; frame < kFrames; ++frame) {
      RunFrameWork(frame);
      peak = std::max(peak, HeldMB() - heldBefore);
      const int64_t start = GC_Microseconds();
      GC_Step(-1);
      steps.push_back(GC_Microseconds() - start);
    }
  }
  GC_HoldThread(false);

  const std::vector<int64_t> steady(steps.begin() + kWarmUpFrames, steps.end());
  state.counters["live_set_MB"] = liveSet;
  state.counters["peak_held_MB"] = peak;
  state.counters["peak_over_live"] = peak / liveSet;
  state.counters["garbage_per_frame_MB"] = liveSet * kGarbagePerFrame / (kLiveArrays * kLivePerArray);
  state.counters["budget_us"] = static_cast<double>(budget);
  state.counters["step_median_us"] = Percentile(steps, 0.5);
  state.counters["step_p99_us"] = Percentile(steps, 0.99);
  state.counters["step_worst_us"] = Percentile(steps, 1.0);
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
}
BENCHMARK(BM_CollectorFrames)->ArgName("thread_held")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
