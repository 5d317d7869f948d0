// The cost of a room change for a room full of instances, in milliseconds, through the
// path a running game takes: Room_Switch, as the frame's room-change dispatch calls it.
//
//   BM_RoomStart/N/placed   entering a room of N instances from the empty first room: the
//                           run-time copy of the room, its instances made and put on
//                           their layers, their Create events, Room Start (target: at
//                           most 20 ms at N = 10,000 in a Release build)
//   BM_RoomEnd/N/placed     leaving that room for the empty one: Room End, the room freed
//                           with each instance's Clean Up (target: at most 20 ms at
//                           N = 10,000)
//
// `placed` 1: the room data lists the instances on an instances layer, as a room made in
// the editor does; 0: the room has no layers and its instances go to a layer made for
// their depth, as in a room without layers. The objects have Create, Room Start, Room End
// and Clean Up handlers that do nothing, so the events are dispatched as in a game.
//
// Besides ms: instances (the instance count of the entered room, checking that the room
// really holds N).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runner/app/room_change.h"
#include "runner/app/runner_session.h"
#include "runner/instance/room_instances.h"
#include "runner/room/room.h"
#include "runner/script/compiled_code.h"
#include "tools/datafile/game_description.h"

namespace {

constexpr int32_t kEventCreate = 0;
constexpr int32_t kEventOther = 7;
constexpr int32_t kEventCleanUp = 12;
constexpr int32_t kOtherRoomStart = 4;
constexpr int32_t kOtherRoomEnd = 5;
constexpr int kObjects = 4;

void Nothing(BkObjectBase*, BkObjectBase*) {}

}  // namespace

ZVK_OBJECT_EVENT(oBenchRoomDweller, Create, 0, Nothing);
ZVK_OBJECT_EVENT(oBenchRoomDweller, Other, 4, Nothing);
ZVK_OBJECT_EVENT(oBenchRoomDweller, Other, 5, Nothing);
ZVK_OBJECT_EVENT(oBenchRoomDweller, CleanUp, 0, Nothing);

namespace {

// Room 0 is empty; room 1 holds `count` instances of four objects (one parent with the
// handlers and three children), on a grid inside the room.
datafile::GameDescription RoomChangeGame(int count, bool placedOnLayer) {
  datafile::GameDescription game;
  game.header.windowWidth = 320;
  game.header.windowHeight = 240;
  datafile::ObjectDescription dweller;
  dweller.name = "oBenchRoomDweller";
  dweller.events = {{kEventCreate, 0, "zvk_Object_oBenchRoomDweller_Create_0"},
                    {kEventOther, kOtherRoomStart, "zvk_Object_oBenchRoomDweller_Other_4"},
                    {kEventOther, kOtherRoomEnd, "zvk_Object_oBenchRoomDweller_Other_5"},
                    {kEventCleanUp, 0, "zvk_Object_oBenchRoomDweller_CleanUp_0"}};
  game.objects = {dweller};
  for (int i = 1; i < kObjects; ++i) {
    datafile::ObjectDescription child;
    child.name = "oBenchRoomChild" + std::to_string(i);
    child.parentName = dweller.name;
    game.objects.push_back(child);
  }
  datafile::RoomDescription empty;
  empty.name = "rBenchEmpty";
  datafile::RoomDescription full;
  full.name = "rBenchFull";
  full.width = 1000;
  full.height = 1000;
  datafile::RoomLayerDescription layer;
  layer.name = "Instances";
  layer.type = 2;
  for (int i = 0; i < count; ++i) {
    datafile::RoomInstanceDescription instance;
    instance.object = game.objects[static_cast<size_t>(i % kObjects)].name;
    instance.x = 10 + (i % 100) * 9;
    instance.y = 10 + (i / 100) % 100 * 9;
    full.instances.push_back(instance);
    layer.instances.push_back(i);
  }
  if (placedOnLayer) full.layers = {layer};
  game.rooms = {empty, full};
  return game;
}

int ActiveInstanceCount() {
  const RoomInstanceList* list = Room_GetActiveInstances();
  return list ? static_cast<int>(list->instances.size()) : 0;
}

// Runs the game and measures one room switch per iteration: into the full room when
// `measureStart`, out of it otherwise; the switch the other way is not timed.
void MeasureSwitch(benchmark::State& state, bool measureStart) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<uint8_t> bytes = datafile::BuildGameData(RoomChangeGame(count, state.range(1) != 0));
  RunnerSessionOptions options;
  options.commandLine = "-noaudio";
  if (!Runner_StartFromMemory(bytes.data(), bytes.size(), options)) {
    Runner_Shutdown();
    state.SkipWithError("the game did not start");
    return;
  }
  int instances = 0;
  for (auto _ : state) {
    if (measureStart) {
      Room_Switch(1);
      state.PauseTiming();
      instances = ActiveInstanceCount();
      Room_Switch(0);
      state.ResumeTiming();
    } else {
      state.PauseTiming();
      Room_Switch(1);
      instances = ActiveInstanceCount();
      state.ResumeTiming();
      Room_Switch(0);
    }
  }
  Runner_Shutdown();
  state.counters["instances"] = instances;
  if (instances != count) state.SkipWithError("the room does not hold the instances asked for");
}

void BM_RoomStart(benchmark::State& state) { MeasureSwitch(state, true); }
BENCHMARK(BM_RoomStart)
    ->ArgNames({"n", "placed"})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RoomEnd(benchmark::State& state) { MeasureSwitch(state, false); }
BENCHMARK(BM_RoomEnd)
    ->ArgNames({"n", "placed"})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
