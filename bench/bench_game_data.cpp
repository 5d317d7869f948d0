// The cost of loading a game data file: both passes, the link of the compiled code and the
// script preparation, then everything the load made freed again, in microseconds per
// load (one benchmark iteration is one file). The file is made by the data builder; the
// loader reads it through the harness the fuzz target uses (fuzz/game_data_harness.h),
// whose core runtime stays started, so a figure is the loader's own cost.
//
//   BM_GameDataLoad/R   a game of 2 x R objects (three events each, half of them with a
//                       physics block, every second one a child) and R rooms of 50 placed
//                       instances on every kind of layer: what a start-up pays to read a
//                       game's objects and rooms. R = 40 is a file of about 200 KB.
//   BM_GameDataFuzzInput a small game (the sample of the data builder): the cost of one
//                       fuzz input without the fuzzer's instrumentation (target: well
//                       under 100 us in a Release build, so that the instrumented fuzz
//                       build, some ten times slower, still reaches 1,000 inputs a second)
//
// Besides us_per_load: bytes (the file's size) and MB_per_s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "fuzz/game_data_harness.h"
#include "tools/datafile/game_description.h"
#include "tools/datafile/sample_game.h"

namespace {

using namespace datafile;

constexpr int kInstancesPerRoom = 50;

std::vector<RoomLayerDescription> EveryLayer(int instances) {
  RoomLayerDescription placed;
  placed.name = "Instances";
  for (int i = 0; i < instances; ++i) placed.instances.push_back(i);
  RoomLayerDescription assets;
  assets.type = 3;
  RoomAssetDescription tile, sprite, text;
  tile.kind = 7;
  text.kind = 9;
  text.text = "label";
  assets.assets = {tile, tile, sprite, sprite, text};
  RoomLayerDescription map;
  map.type = 4;
  map.tileset = 0;
  map.tilesWide = map.tilesHigh = 32;
  map.cells.assign(32 * 32, 1);
  RoomLayerDescription background;
  background.type = 1;
  return {placed, assets, map, background};
}

GameDescription LargeGame(int rooms) {
  GameDescription game = SampleGameDescription();
  for (int i = 0; i < 2 * rooms; ++i) {
    ObjectDescription object;
    object.name = "oBench" + std::to_string(i);
    if (i % 2) object.parentName = "oBench" + std::to_string(i - 1);
    object.usesPhysics = i % 4 < 2;
    object.vertices = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    object.events = {{0, 0, kSampleCreateEvent}, {3, 0, ""}, {7, 4, ""}};
    game.objects.push_back(object);
  }
  for (int r = 0; r < rooms; ++r) {
    RoomDescription room;
    room.name = "rBench" + std::to_string(r);
    room.views.resize(2);
    for (int i = 0; i < kInstancesPerRoom; ++i) {
      RoomInstanceDescription instance;
      instance.object = "oBench" + std::to_string((r + i) % (2 * rooms));
      instance.x = 16 * i;
      instance.y = 8 * r;
      room.instances.push_back(instance);
    }
    room.layers = EveryLayer(kInstancesPerRoom);
    game.rooms.push_back(room);
  }
  return game;
}

void MeasureLoads(benchmark::State& state, const std::vector<uint8_t>& bytes) {
  using Clock = std::chrono::steady_clock;
  if (!GameDataHarness_Load(bytes.data(), bytes.size())) {
    state.SkipWithError("the benchmark's game did not load");
    return;
  }
  Clock::duration total{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(GameDataHarness_Load(bytes.data(), bytes.size()));
    total += Clock::now() - start;
  }
  const double seconds = std::chrono::duration<double>(total).count();
  state.counters["us_per_load"] = seconds * 1e6 / static_cast<double>(state.iterations());
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["MB_per_s"] =
      static_cast<double>(bytes.size()) * static_cast<double>(state.iterations()) / seconds / 1e6;
  GameDataHarness_Stop();
}

void BM_GameDataLoad(benchmark::State& state) {
  MeasureLoads(state, BuildGameData(LargeGame(static_cast<int>(state.range(0)))));
}
BENCHMARK(BM_GameDataLoad)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_GameDataFuzzInput(benchmark::State& state) { MeasureLoads(state, BuildGameData(SampleGameDescription())); }
BENCHMARK(BM_GameDataFuzzInput)->Unit(benchmark::kMicrosecond);

}  // namespace
