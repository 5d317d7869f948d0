// The cost of instance bookkeeping as games pay it: destroying many instances in one
// frame, tearing every instance down, the activation lists, and with-blocks over an object
// in a game with many objects.
//
//   BM_DestroyInFrame/10000     a frame in which 1,000 of the room's 10,000 instances call
//                               instance_destroy from their Step event, then the frame's
//                               removal takes them out. Each iteration times that frame
//                               and a frame of the same room where nothing is destroyed,
//                               one after the other, so a loaded machine slows both alike.
//                               us_destroy = the median of the differences: what the 1,000
//                               destructions cost (target: at most 1000 us in a Release
//                               build); us_destroy_cpu the same in processor time, which a
//                               machine busy with other work does not inflate.
//   BM_DestroyAll/N             Instance_DestroyAll over N instances of a room, the end of
//                               a game (ns_per_instance flat in N: linear)
//   BM_ActivationNothingToWake  instance_activate_object from a Step event for an object
//                               with no instance, in a room of 10,000 units of which half
//                               are deactivated: the cached deactivated list is reused
//                               instead of being gathered from the room at every call
//   BM_InstanceExists/N         instance_exists(object) for an object with N instances: the
//                               iteration stops at the first live one (ns_per_call flat in N)
//   BM_WithOverAnObject/N       with (object) over an object with 10 instances in a game of
//                               N objects: the object's list with descendants is walked,
//                               not the object table
//
// Manual timing: only the frames (or calls) measured count, never the set-up between them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "runner/app/runner_session.h"
#include "runner/instance/instance.h"
#include "runner/instance/lifecycle.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/script/compiled.h"
#include "runner/script/compiled_code.h"
#include "runner/app/core_startup.h"
#include "tools/datafile/game_description.h"

using namespace zvk;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kEventCreate = 0;
constexpr int32_t kEventStep = 3;
constexpr int kDestroyedPerFrame = 1000;

VarLink v_doomed{"doomed"};
VarLink v_hits{"hits"};
FunctionLink fn_instance_destroy{"instance_destroy"};
FunctionLink fn_instance_activate_object{"instance_activate_object"};

// What the benchmark asks the controller's Step event to do (null: nothing).
void (*g_ControllerAction)(Self self) = nullptr;

// doomed = false;
void UnitCreate(BkObjectBase* selfObject, BkObjectBase*) {
  Self self(selfObject);
  self[v_doomed] = false;
}

// if (doomed) instance_destroy();
void UnitStep(BkObjectBase* selfObject, BkObjectBase*) {
  Frame frame("zvk_Object_oBenchUnit_Step_0", 1);
  Self self(selfObject);
  if (Value(self[v_doomed]).Real() != 0.0) Call(fn_instance_destroy, self, self);
}

void ControllerStep(BkObjectBase* selfObject, BkObjectBase*) {
  if (g_ControllerAction) g_ControllerAction(Self(selfObject));
}

}  // namespace

ZVK_OBJECT_EVENT(oBenchUnit, Create, 0, UnitCreate);
ZVK_OBJECT_EVENT(oBenchUnit, Step, 0, UnitStep);
ZVK_OBJECT_EVENT(oBenchController, Step, 0, ControllerStep);

namespace {

// oBenchController (placed once) and oBenchUnit (`units` placed on a grid), then
// `extraObjects` objects without instances; an object index counts from 0 in that order.
datafile::GameDescription UnitsGame(int units, int extraObjects = 0) {
  datafile::GameDescription game;
  game.header.windowWidth = 320;
  game.header.windowHeight = 240;
  datafile::ObjectDescription controller;
  controller.name = "oBenchController";
  controller.events = {{kEventStep, 0, "zvk_Object_oBenchController_Step_0"}};
  datafile::ObjectDescription unit;
  unit.name = "oBenchUnit";
  unit.events = {{kEventCreate, 0, "zvk_Object_oBenchUnit_Create_0"}, {kEventStep, 0, "zvk_Object_oBenchUnit_Step_0"}};
  game.objects = {controller, unit};
  for (int i = 0; i < extraObjects; ++i) {
    datafile::ObjectDescription extra;
    extra.name = "oBenchExtra" + std::to_string(i);
    game.objects.push_back(extra);
  }
  datafile::RoomDescription room;
  room.name = "rBenchUnits";
  room.width = 1000;
  room.height = 1000;
  datafile::RoomInstanceDescription placed;
  placed.object = "oBenchController";
  room.instances.push_back(placed);
  for (int i = 0; i < units; ++i) {
    placed.object = "oBenchUnit";
    placed.x = 10 + (i % 100) * 9;
    placed.y = 10 + (i / 100) % 100 * 9;
    room.instances.push_back(placed);
  }
  game.rooms = {room};
  return game;
}

constexpr int32_t kUnitObject = 1;

class Session {
 public:
  explicit Session(const datafile::GameDescription& game) : bytes_(datafile::BuildGameData(game)) {
    RunnerSessionOptions options;
    options.commandLine = "-noaudio";
    running_ = Runner_StartFromMemory(bytes_.data(), bytes_.size(), options) && Runner_RunFrames(2) == 2;
  }
  ~Session() {
    g_ControllerAction = nullptr;
    Runner_Shutdown();
  }
  bool Running() const { return running_; }

 private:
  std::vector<uint8_t> bytes_;
  bool running_ = false;
};

// The process's processor time: what the frame costs, whoever else shares the machine
// (a frame waiting for the processor takes longer but uses no more of it).
double ProcessCpuMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

struct FrameCost {
  double wallUs, cpuUs;
};

FrameCost TimedFrame() {
  const auto start = Clock::now();
  const double cpuStart = ProcessCpuMicroseconds();
  Runner_RunFrames(1);
  return {std::chrono::duration<double, std::micro>(Clock::now() - start).count(), ProcessCpuMicroseconds() - cpuStart};
}

double FrameMicroseconds() { return TimedFrame().wallUs; }

std::vector<CObjInstance*> LiveUnits() {
  std::vector<CObjInstance*> units;
  for (CObjInstance* instance : Object_GetRecord(kUnitObject)->instances)
    if (instance->IsActive()) units.push_back(instance);
  return units;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_DestroyInFrame(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  Session session(UnitsGame(units));
  if (!session.Running()) {
    state.SkipWithError("the game did not start");
    return;
  }
  std::vector<double> destroyingUs, quietUs, costUs, costCpuUs;
  int64_t destroyed = 0;
  int offset = 0;
  for (auto _ : state) {
    // Every tenth unit, spread over the room's order, destroys itself this frame.
    std::vector<CObjInstance*> live = LiveUnits();
    for (size_t i = static_cast<size_t>(offset); i < live.size(); i += live.size() / kDestroyedPerFrame)
      Self{live[i]}[v_doomed] = true;
    offset = (offset + 1) % 10;
    const FrameCost frame = TimedFrame();
    destroyed += units - static_cast<int64_t>(LiveUnits().size());
    // New units take their places, as a game spawns them, and live through a first frame
    // (their first boxes, the collector's first look at them); then the same room without
    // destruction, for the difference.
    for (int i = static_cast<int>(LiveUnits().size()); i < units; ++i)
      Instance_CreateAtDepth(kUnitObject, 10.0f + static_cast<float>(i % 100) * 9.0f, 500.0f, 0, nullptr, nullptr);
    Runner_RunFrames(1);
    const FrameCost quiet = TimedFrame();
    state.SetIterationTime(frame.wallUs * 1e-6);
    destroyingUs.push_back(frame.wallUs);
    quietUs.push_back(quiet.wallUs);
    costUs.push_back(frame.wallUs - quiet.wallUs);
    costCpuUs.push_back(frame.cpuUs - quiet.cpuUs);
  }
  // Medians: a frame slowed by another process on the machine does not move them.
  state.counters["us_frame_destroying"] = Median(destroyingUs);
  state.counters["us_frame_quiet"] = Median(quietUs);
  state.counters["us_destroy"] = Median(costUs);
  state.counters["us_destroy_cpu"] = Median(costCpuUs);
  state.counters["destroyed_per_frame"] = static_cast<double>(destroyed) / static_cast<double>(state.iterations());
  if (destroyed != state.iterations() * kDestroyedPerFrame) state.SkipWithError("not every doomed unit was destroyed");
}
BENCHMARK(BM_DestroyInFrame)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(30);

void BM_DestroyAll(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  CoreRuntime_Start();
  Room_BeginCurrent();
  const int32_t parent = Object_Add("oBenchParent", OBJECT_NO_PARENT)->index;
  const int32_t child = Object_Add("oBenchChild", parent)->index;
  double totalUs = 0.0;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) Instance_Create(i % 2 ? parent : child, static_cast<float>(i % 1000), 0.0f);
    const auto start = Clock::now();
    Instance_DestroyAll();
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    state.SetIterationTime(us * 1e-6);
    totalUs += us;
  }
  Room_EndCurrent();
  Objects_Clear();
  CoreRuntime_Stop();
  state.counters["ns_per_instance"] = totalUs * 1000.0 / static_cast<double>(state.iterations()) / count;
}
BENCHMARK(BM_DestroyAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(10);

constexpr int kCallsPerFrame = 1000;

// Times frames in which the controller runs `action` (kCallsPerFrame calls) against the
// same frames without it, one after the other; the counter is the median cost of a call.
void TimeCallsInFrames(benchmark::State& state, void (*action)(Self), const char* counter) {
  std::vector<double> costNs;
  for (auto _ : state) {
    g_ControllerAction = action;
    const double frameUs = FrameMicroseconds();
    g_ControllerAction = nullptr;
    const double quietFrameUs = FrameMicroseconds();
    state.SetIterationTime(frameUs * 1e-6);
    costNs.push_back((frameUs - quietFrameUs) * 1000.0 / kCallsPerFrame);
  }
  state.counters[counter] = Median(costNs);
}

constexpr int32_t kFirstExtraObject = 2;

// instance_activate_object(oBenchExtra0): an object with no instance, asleep or not.
void ActivateNothing(Self self) {
  for (int i = 0; i < kCallsPerFrame; ++i) Call(fn_instance_activate_object, self, self, kFirstExtraObject);
}

void BM_ActivationNothingToWake(benchmark::State& state) {
  Session session(UnitsGame(10000, 1));
  if (!session.Running()) {
    state.SkipWithError("the game did not start");
    return;
  }
  // Half the units asleep, as a game puts what is out of view to sleep; the room has
  // moved them to its deactivated list.
  const std::vector<CObjInstance*> units = LiveUnits();
  for (size_t i = 0; i < units.size(); i += 2) units[i]->Deactivate();
  Runner_RunFrames(1);
  TimeCallsInFrames(state, ActivateNothing, "ns_per_call");
}
BENCHMARK(BM_ActivationNothingToWake)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(50);

FunctionLink fn_instance_exists{"instance_exists"};

// instance_exists(oBenchUnit): answered at the first live unit.
void AskExists(Self self) {
  for (int i = 0; i < kCallsPerFrame; ++i) Call(fn_instance_exists, self, self, kUnitObject);
}

void BM_InstanceExists(benchmark::State& state) {
  Session session(UnitsGame(static_cast<int>(state.range(0))));
  if (!session.Running()) {
    state.SkipWithError("the game did not start");
    return;
  }
  TimeCallsInFrames(state, AskExists, "ns_per_call");
}
BENCHMARK(BM_InstanceExists)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(50);

// with (oBenchUnit) hits = 1;
void WithOverUnits(Self self) {
  for (int i = 0; i < kCallsPerFrame; ++i)
    for (auto [self, other] : With(self, self, kUnitObject)) self[v_hits] = 1;
}

void BM_WithOverAnObject(benchmark::State& state) {
  Session session(UnitsGame(10, static_cast<int>(state.range(0))));
  if (!session.Running()) {
    state.SkipWithError("the game did not start");
    return;
  }
  TimeCallsInFrames(state, WithOverUnits, "ns_per_with");
}
BENCHMARK(BM_WithOverAnObject)->Arg(10)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(50);

}  // namespace
