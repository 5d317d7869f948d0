// The cost of one frame of the real main loop for a room full of instances, in
// microseconds per frame (us_per_frame; one benchmark iteration is one frame).
//
// A frame here is one turn of the loop as the executable runs it, unpaced and without a
// window: the update's stages (previous positions and image advance, layers, Begin Step,
// alarms, Step, motion, boundaries, asynchronous results, End Step, with the deferred
// changes applied after each stage), the draw stand-in (dead-instance removal, no
// rendering yet) and the collector's budgeted step. The games run here allocate nothing
// per frame, so the collector step is the one a quiet game pays, not a collection.
//
//   BM_FrameEmptyStep/N      N instances of an object whose Step handler does nothing:
//                            the loop's own overhead per instance (target: < 1000 us
//                            per frame at N = 10,000 in a Release build)
//   BM_FrameVeneerScript/N   the same with a small compiled Step handler (trace frame,
//                            a builtin read, a member counter by slot)
//
// Besides us_per_frame: instances (the room's instance count after the warm-up, checking
// that the room really holds N) and ns_per_instance.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "runner/app/runner_session.h"
#include "runner/instance/instance.h"
#include "runner/instance/room_instances.h"
#include "runner/script/compiled.h"
#include "runner/script/compiled_code.h"
#include "tools/datafile/game_description.h"

using namespace zvk;

namespace {

constexpr int32_t kEventCreate = 0;
constexpr int32_t kEventStep = 3;
constexpr int kWarmUpFrames = 5;

VarLink v_counter{"counter"};
BuiltinVarLink b_x{"x"};

void EmptyStep(BkObjectBase*, BkObjectBase*) {}

// counter = 0;
void ScriptCreate(BkObjectBase* selfObject, BkObjectBase*) {
  Self self(selfObject);
  self[v_counter] = 0;
}

// var here = x; counter = counter + 1; if (here < 0) counter = 0;
void ScriptStep(BkObjectBase* selfObject, BkObjectBase*) {
  Frame frame("zvk_Object_oBenchScript_Step_0", 1);
  Self self(selfObject);
  const Value here = self[b_x];
  frame.line = 2;
  self[v_counter] = self[v_counter] + 1.0;
  frame.line = 3;
  if (here < 0.0) self[v_counter] = 0;
}

}  // namespace

ZVK_OBJECT_EVENT(oBenchEmpty, Step, 0, EmptyStep);
ZVK_OBJECT_EVENT(oBenchScript, Create, 0, ScriptCreate);
ZVK_OBJECT_EVENT(oBenchScript, Step, 0, ScriptStep);

namespace {

// One object with the given events and one room holding `count` of its instances, laid
// out on a grid inside the room so that no boundary event is involved.
datafile::GameDescription FrameGame(const std::string& objectName, const std::vector<datafile::EventDescription>& events,
                             int count) {
  datafile::GameDescription game;
  game.header.windowWidth = 320;
  game.header.windowHeight = 240;
  datafile::ObjectDescription object;
  object.name = objectName;
  object.events = events;
  game.objects = {object};
  datafile::RoomDescription room;
  room.name = "rBenchFrame";
  room.width = 1000;
  room.height = 1000;
  room.instances.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    datafile::RoomInstanceDescription instance;
    instance.object = objectName;
    instance.x = 10 + (i % 100) * 9;
    instance.y = 10 + (i / 100) % 100 * 9;
    room.instances.push_back(instance);
  }
  game.rooms = {room};
  return game;
}

int ActiveInstanceCount() {
  const RoomInstanceList* list = Room_GetActiveInstances();
  return list ? static_cast<int>(list->instances.size()) : 0;
}

// The first instance's counter, to check that the handler ran once a frame; -1 when
// there is none.
double FirstInstanceCounter() {
  const RoomInstanceList* list = Room_GetActiveInstances();
  if (!list || list->instances.empty()) return -1.0;
  const Value counter = Self(list->instances.front())[v_counter];
  return counter.Real();
}

// Runs the game for the benchmark's frames. With `countsFrames`, the object's Step
// handler counts its runs in `counter`, checked against the frames run.
void RunFrames(benchmark::State& state, const datafile::GameDescription& game, bool countsFrames = false) {
  const std::vector<uint8_t> bytes = datafile::BuildGameData(game);
  RunnerSessionOptions options;
  options.commandLine = "-noaudio";
  if (!Runner_StartFromMemory(bytes.data(), bytes.size(), options)) {
    Runner_Shutdown();
    state.SkipWithError("the game did not start");
    return;
  }
  Runner_RunFrames(kWarmUpFrames);
  const int instances = ActiveInstanceCount();

  int64_t frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (Runner_RunFrames(1) != 1) {
      state.SkipWithError("the game ended during the run");
      break;
    }
    ++frames;
  }
  const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
  const bool counted = !countsFrames || FirstInstanceCounter() == static_cast<double>(kWarmUpFrames + frames);
  Runner_Shutdown();

  const double usPerFrame = frames > 0 ? elapsed.count() / static_cast<double>(frames) : 0.0;
  state.counters["us_per_frame"] = usPerFrame;
  state.counters["instances"] = instances;
  state.counters["ns_per_instance"] = instances > 0 ? usPerFrame * 1000.0 / instances : 0.0;
  if (instances != state.range(0)) state.SkipWithError("the room does not hold the instances asked for");
  if (!counted) state.SkipWithError("the Step handler did not run once a frame");
}

void BM_FrameEmptyStep(benchmark::State& state) {
  RunFrames(state, FrameGame("oBenchEmpty", {{kEventStep, 0, "zvk_Object_oBenchEmpty_Step_0"}},
                             static_cast<int>(state.range(0))));
}
BENCHMARK(BM_FrameEmptyStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FrameVeneerScript(benchmark::State& state) {
  RunFrames(state, FrameGame("oBenchScript",
                             {{kEventCreate, 0, "zvk_Object_oBenchScript_Create_0"},
                              {kEventStep, 0, "zvk_Object_oBenchScript_Step_0"}},
                             static_cast<int>(state.range(0))),
            true);
}
BENCHMARK(BM_FrameVeneerScript)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
