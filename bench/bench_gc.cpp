// The collector under a game-like load: 1,000,000 live structs (1,000 arrays of 1,000,
// reachable from a global) and 50,000 new short-lived structs per frame, with the frame
// loop's automatic collection step after each frame, for 1,000 frames.
//
// Reported, against the marking budget of 100 microseconds (budget_us):
//   step_median_us, step_p99_us, step_worst_us  the collection step per frame, all frames
//   steady_step_worst_us                        the worst step after the warm-up (frame 250 on)
//   frames_over_budget                          frames whose step took longer than the budget
//   held_MB                                     memory held by the runner after 1,000 frames
//   live_objects                                objects in the collector's table at the end
//   held_growth_MB                              held after 1,000 frames minus held after 250
//   objects_genN                                objects per generation at the end
// The run fails when memory keeps growing after the warm-up (more than 256 MB, some 15
// frames of garbage, between frame 250 and frame 1,000): garbage would then be piling up.
// The pools never give memory back, so what is held is the peak so far: a GC Thread
// that falls behind for a while on a busy machine raises it once by a few frames of
// garbage, garbage that piles up raises it without end.
//
// What to expect: the live set is young at first, so the first passes mark a million
// objects over a few dozen frames and escalate to generation 3, which promotes it out of
// the young generations (the worst steps, sweeping and compacting millions of entries).
// After that a pass marks almost nothing. Marking keeps to the budget; unlinking the
// frame's dead structs for the GC Thread does not (the sweep is not budgeted), so the
// step time follows the garbage per frame, and a pass that finds the thread still busy
// with the last batch waits for the next frame.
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
constexpr double kAllowedGrowthMB = 256.0;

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
  const int64_t budget = GC_GetTargetFrameTime();
  MakeLiveSet();
  std::vector<int64_t> steps;
  steps.reserve(kFrames);
  double heldAfterWarmUp = 0.0;

  for (auto _ : state) {
    for (int frame = 0; frame < kFrames; ++frame) {
      RunFrameWork(frame);
      const int64_t start = GC_Microseconds();
      GC_Step(-1);
      steps.push_back(GC_Microseconds() - start);
      if (frame + 1 == kWarmUpFrames) heldAfterWarmUp = HeldMB();
    }
  }

  const double held = HeldMB();
  state.counters["budget_us"] = static_cast<double>(budget);
  state.counters["step_median_us"] = Percentile(steps, 0.5);
  state.counters["step_p99_us"] = Percentile(steps, 0.99);
  state.counters["step_worst_us"] = Percentile(steps, 1.0);
  state.counters["steady_step_worst_us"] =
      static_cast<double>(*std::max_element(steps.begin() + kWarmUpFrames, steps.end()));
  state.counters["frames_over_budget"] =
      static_cast<double>(std::count_if(steps.begin(), steps.end(), [budget](int64_t t) { return t > budget; }));
  state.counters["held_MB"] = held;
  state.counters["live_objects"] = GCObjectTable_LiveCount();
  state.counters["held_growth_MB"] = held - heldAfterWarmUp;
  int32_t perGeneration[GC_GENERATIONS];
  GC_CountObjectsPerGeneration(perGeneration);
  for (int32_t g = 0; g < GC_GENERATIONS; ++g) state.counters["objects_gen" + std::to_string(g)] = perGeneration[g];

  global[v_gcBenchLive] = Value();
  GC_CollectAll();
  if (held - heldAfterWarmUp > kAllowedGrowthMB) state.SkipWithError("memory held keeps growing: garbage is piling up");
}
BENCHMARK(BM_CollectorFrames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
