// The common operations of compiled game code, each written as a compiled script writes
// its loop: script values in locals and members, a counted loop over script values
// (`for (var i = 0; i < n; i++)`), members by slot, elements by a computed index.
//
// Each benchmark runs the script loop kOps times per iteration; `per_op` is the time of
// one turn of that loop, the loop's own compare and increment included. Targets
// (Release build, per_op):
//   number add and assign `x = x + 1.5`               <= 2.5 ns
//   struct member read summed into a local            <= 3.5 ns
//   struct member write                               <= 2.5 ns
//   array read indexed by `i % 1024`                  <= 4 ns
//   array push (growth included)                      <= 15 ns
//   method call, the method read from the struct      <= 12 ns
//
// Each iteration is one run of a script function's body: its locals start there, and its
// result ends where game code keeps one, in a member or an element. A benchmark sink
// that asks for the number in an integer register, or an accumulator kept alive across
// the benchmark's own calls, makes the compiler keep it in an integer register for the
// whole loop, moving it to a floating-point register and back on every turn, which no
// script function does.
#include <benchmark/benchmark.h>

#include "runner/app/core_startup.h"
#include "runner/script/compiled.h"
#include "runner/value/gc.h"

using namespace zvk;

namespace {

constexpr double kOps = 1024;

VarLink v_ccGold{"ccGold"};
VarLink v_ccDepth{"ccDepth"};
VarLink v_ccName{"ccName"};
VarLink v_ccTools{"ccTools"};
VarLink v_ccGoldOf{"ccGoldOf"};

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

// The loop bound as a script sees it: a value the compiler cannot fold.
Value LoopBound() {
  Value n = kOps;
  benchmark::DoNotOptimize(n);
  return n;
}

void ReportPerOp(benchmark::State& state) {
  state.counters["per_op"] = benchmark::Counter(static_cast<double>(state.iterations()) * kOps,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}


// function Miner() constructor {
//   gold = 3; depth = 12; name = "Urist"; tools = [];
//   static goldOf = function() { return gold; }
// }
Value Miner_goldOf(Self self, Other, Args) {
  Frame frame("zvk_Script_goldOf@Miner@BenchCompiled", 3);
  return self[v_ccGold];
}
ZVK_SCRIPT(Miner_goldOf);

Value Miner(Self self, Other, Args) {
  Frame frame("zvk_Script_Miner@BenchCompiled", 1);
  ConstructorBegin<Miner>(self);
  Self statics = StaticOf<Miner>();
  if (!statics.Object()->FindSlot(v_ccGoldOf.id)) statics[v_ccGoldOf] = MakeMethod<Miner_goldOf>(nullptr);
  self[v_ccGold] = 3;
  self[v_ccDepth] = 12;
  self[v_ccName] = "Urist"_s;
  self[v_ccTools] = NewArray();
  return undefined;
}
ZVK_SCRIPT(Miner);

// for (var i = 0; i < n; i++) {}   (what the loop itself costs in every figure below)
void BM_CompiledCountedLoop(benchmark::State& state) {
  const Value n = LoopBound();
  for (auto _ : state) {
    for (Value i = 0; i < n; ++i) benchmark::ClobberMemory();
  }
  ReportPerOp(state);
}
BENCHMARK(BM_CompiledCountedLoop);

// for (var i = 0; i < n; i++) x = x + 1.5;
// miner.gold = x;
void BM_CompiledNumberAddAndAssign(benchmark::State& state) {
  RuntimeScope runtime;
  const Value n = LoopBound();
  Value miner = New<Miner>(g_GlobalObject);
  for (auto _ : state) {
    Value x = 0.0;
    for (Value i = 0; i < n; ++i) x = x + 1.5;
    miner[v_ccGold] = x;
  }
  ReportPerOp(state);
}
BENCHMARK(BM_CompiledNumberAddAndAssign);

// for (var i = 0; i < n; i++) sum += miner.gold;
// miner.depth = sum;
void BM_CompiledStructMemberRead(benchmark::State& state) {
  RuntimeScope runtime;
  const Value n = LoopBound();
  Value miner = New<Miner>(g_GlobalObject);
  for (auto _ : state) {
    Value sum = 0.0;
    for (Value i = 0; i < n; ++i) sum += miner[v_ccGold];
    miner[v_ccDepth] = sum;
  }
  ReportPerOp(state);
}
BENCHMARK(BM_CompiledStructMemberRead);

// for (var i = 0; i < n; i++) miner.depth = i;
void BM_CompiledStructMemberWrite(benchmark::State& state) {
  RuntimeScope runtime;
  const Value n = LoopBound();
  Value miner = New<Miner>(g_GlobalObject);
  for (auto _ : state) {
    for (Value i = 0; i < n; ++i) miner[v_ccDepth] = i;
  }
  benchmark::DoNotOptimize(miner);
  ReportPerOp(state);
}
BENCHMARK(BM_CompiledStructMemberWrite);

// for (var i = 0; i < n; i++) sum += ore[i % 1024];
// ore[0] = sum;
void BM_CompiledArrayReadByComputedIndex(benchmark::State& state) {
  RuntimeScope runtime;
  const Value n = LoopBound();
  Value ore = NewArray();
  for (Value i = 0; i < 1024; ++i) ore[i] = i;
  for (auto _ : state) {
    Value sum = 0.0;
    for (Value i = 0; i < n; ++i) sum += ore[i % 1024];
    ore[0] = sum;
  }
  ReportPerOp(state);
}
BENCHMARK(BM_CompiledArrayReadByComputedIndex);

// var found = []; for (var i = 0; i < n; i++) array_push(found, i);
// A new array each time, so every growth step is in the figure; the filled array is
// freed outside the timing (no collector runs here).
void BM_CompiledArrayPush(benchmark::State& state) {
  RuntimeScope runtime;
  const Value n = LoopBound();
  for (auto _ : state) {
    Value found = NewArray();
    for (Value i = 0; i < n; ++i) ArrayPush(found, i);
    state.PauseTiming();
    found.arr->holder->FreeImmediately(false);
    found.kind = KIND_UNDEFINED;
    state.ResumeTiming();
  }
  ReportPerOp(state);
}
BENCHMARK(BM_CompiledArrayPush);


// for (var i = 0; i < n; i++) sum += miner.goldOf();   (the method found on the static struct)
// miner.depth = sum;
void BM_CompiledMethodCall(benchmark::State& state) {
  RuntimeScope runtime;
  const Value n = LoopBound();
  Self self(g_GlobalObject);
  Value miner = New<Miner>(self);
  for (auto _ : state) {
    Value sum = 0.0;
    for (Value i = 0; i < n; ++i) sum += CallValue(miner[v_ccGoldOf], miner.Object(), self);
    miner[v_ccDepth] = sum;
  }
  ReportPerOp(state);
}
BENCHMARK(BM_CompiledMethodCall);

}  // namespace
