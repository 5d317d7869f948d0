// Layer elements of a running room, reached the way scripts reach them: builtins called
// by index, which find the target room and then the element by id.
//
//   BM_ElementLookupRepeated   layer_sprite_get_x on one sprite element again and again:
//                              the room's one-entry cache answers (target: a few tens of
//                              nanoseconds, flat in the element count).
//   BM_ElementLookupSpread     layer_sprite_get_x over 10,000 sprite elements in turn:
//                              every call misses the cache and hashes into the element map
//                              (target: flat in the element count, no walk of the layers).
//   BM_SpriteElementsChurn     10,000 sprite elements made and destroyed on one layer in a
//                              frame, as a step that makes and ends many elements does
//                              (layer_sprite_create, then layer_sprite_destroy and the end
//                              of the step); time per frame, linear in the count (no
//                              quadratic steps), and no allocations once the pools are warm.
#include <benchmark/benchmark.h>

#include <vector>

#include "runner/app/runner_session.h"
#include "runner/room/layer_element_pending.h"
#include "runner/room/layer_pools.h"
#include "runner/room/room.h"
#include "runner/script/calls.h"
#include "runner/value/builtin_table.h"
#include "runner/value/value.h"
#include "tools/datafile/game_description.h"

namespace layer_element_bench {

bool StartGame() {
  datafile::GameDescription game;
  datafile::RoomDescription room;
  room.name = "rBench";
  game.rooms = {room};
  const std::vector<uint8_t> bytes = datafile::BuildGameData(game);
  return Runner_StartFromMemory(bytes.data(), bytes.size(), RunnerSessionOptions{});
}

// A builtin called by index as compiled code calls it.
struct Builtin {
  int32_t index = -1;
  explicit Builtin(const char* name) { Function_IndexFromName(name, &index); }
  double operator()(std::vector<BkValue> arguments) const {
    std::vector<BkValue*> pointers;
    for (BkValue& v : arguments) pointers.push_back(&v);
    BkValue result;
    BkValue_SetUndefined(result);
    CallBuiltinByIndex(nullptr, nullptr, &result, static_cast<int>(arguments.size()), index, pointers.data());
    const double value = BkValue_Kind(result) == KIND_REAL ? result.real : -1;
    BkValue_Free(result);
    return value;
  }
};

BkValue Real(double d) {
  BkValue v;
  BkValue_SetUndefined(v);
  BkValue_ConstructReal(v, d);
  return v;
}

BkValue LayerRef(int32_t id) {
  BkValue v;
  BkValue_SetUndefined(v);
  BkValue_ConstructRef(v, REFTYPE_LAYER, id);
  return v;
}

std::vector<int32_t> MakeSprites(int32_t layerId, int32_t count) {
  const Builtin create("layer_sprite_create");
  std::vector<int32_t> ids;
  ids.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    ids.push_back(static_cast<int32_t>(create({LayerRef(layerId), Real(i), Real(i), Real(-1)})));
  return ids;
}

void BM_ElementLookupRepeated(benchmark::State& state) {
  if (!StartGame()) return state.SkipWithError("no game");
  const int32_t layerId = Room_Current().record->CreateLayer(0, "bench", 1)->id;
  const std::vector<int32_t> ids = MakeSprites(layerId, static_cast<int32_t>(state.range(0)));
  const Builtin getX("layer_sprite_get_x");
  const int32_t id = ids[ids.size() / 2];
  for (auto _ : state) benchmark::DoNotOptimize(getX({Real(id)}));
  state.SetItemsProcessed(state.iterations());
  Runner_Shutdown();
}
BENCHMARK(BM_ElementLookupRepeated)->Arg(100)->Arg(10000);

void BM_ElementLookupSpread(benchmark::State& state) {
  if (!StartGame()) return state.SkipWithError("no game");
  const int32_t layerId = Room_Current().record->CreateLayer(0, "bench", 1)->id;
  const std::vector<int32_t> ids = MakeSprites(layerId, static_cast<int32_t>(state.range(0)));
  const Builtin getX("layer_sprite_get_x");
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(getX({Real(ids[next])}));
    next = (next + 1) % ids.size();
  }
  state.SetItemsProcessed(state.iterations());
  Runner_Shutdown();
}
BENCHMARK(BM_ElementLookupSpread)->Arg(100)->Arg(10000);

void BM_SpriteElementsChurn(benchmark::State& state) {
  if (!StartGame()) return state.SkipWithError("no game");
  const int32_t layerId = Room_Current().record->CreateLayer(0, "bench", 1)->id;
  const int32_t count = static_cast<int32_t>(state.range(0));
  const Builtin destroy("layer_sprite_destroy");
  const int64_t madeBefore = LayerPools_State(LAYER_ELEMENT_SPRITE).recordsMade;
  for (auto _ : state) {
    for (int32_t id : MakeSprites(layerId, count)) destroy({Real(id)});
    LayerElements_RemovePending();  // the end of the step
  }
  state.counters["pool_records"] =
      static_cast<double>(LayerPools_State(LAYER_ELEMENT_SPRITE).recordsMade - madeBefore);
  state.SetItemsProcessed(state.iterations() * count);
  Runner_Shutdown();
}
BENCHMARK(BM_SpriteElementsChurn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace layer_element_bench
