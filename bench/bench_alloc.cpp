// Allocation as compiled game code does it, in nanoseconds per operation, the loop included.
//
// Struct literal: `var s = { a: 1, b: 2, c: 3, d: 4 }` in a loop over frames, written
// with the names at the literal (StructLiteral) and with a declared shape (OfShape); each new
// struct replaces the last, so the old one dies, and the collector takes its per-frame
// step after every kStructsPerFrame literals, as the frame loop does. The time per
// literal therefore carries its share of the collection (marking, the sweep, the GC
// Thread's release of the dead records). Target: at most 60 ns. Run with the GC Thread
// as the machine schedules it (thread_held:0) and held back (thread_held:1), when the
// main thread destroys the dead records itself, the worst a loaded machine can do.
// Reported with it: step_ns, the part of each literal's time spent in the collection step
// (main thread); objects_left, the objects the collector still holds at the end (the
// garbage in flight); and grown_MB, what the pools grew by during the loop.
//
// String concatenation: `s = a + b` of two 16-byte string values, the old `s` released on
// each assignment. Target: at most 30 ns.
//
// A live set of 10,000 structs reachable from a global stands for the game's own state,
// so that the collector's passes mark something and the struct records do not all sit
// in one cache-warm block.
#include <benchmark/benchmark.h>

#include <time.h>

#include <string_view>

#include "runner/app/core_startup.h"
#include "runner/script/compiled.h"
#include "runner/value/gc.h"
#include "runner/value/memory.h"

using namespace zvk;

namespace {

constexpr int kStructsPerFrame = 1000;
constexpr int kLiveStructs = 10000;

VarLink v_allocA{"allocBenchA"};
VarLink v_allocB{"allocBenchB"};
VarLink v_allocC{"allocBenchC"};
VarLink v_allocD{"allocBenchD"};
VarLink v_allocLive{"allocBenchLive"};

// The calling thread's processor time: what the loop costs the main thread, whatever
// else runs on the machine.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double HeldMB() { return static_cast<double>(MemoryManager_GetStats().totalUsed) / (1024.0 * 1024.0); }

// Starts the runtime (pools, collector, GC Thread) unless another benchmark already did;
// stops only what it started.
struct RuntimeScope {
  bool started = false;
  RuntimeScope() {
    if (!g_GlobalObject) started = CoreRuntime_Start();
  }
  ~RuntimeScope() {
    if (started) CoreRuntime_Stop();
  }
};

// Made once per run of a benchmark function, then dropped.
struct LiveSet {
  LiveSet() {
    Value structs = NewArray();
    structs.arr->flags |= ARRAY_FLAG_GROW_BY_HALF;
    for (int i = 0; i < kLiveStructs; ++i) structs[i] = NewStruct({{&v_allocA, Value(i)}, {&v_allocB, Value(-i)}});
    global[v_allocLive] = structs;
  }
  ~LiveSet() {
    global[v_allocLive] = Value();
    GC_CollectAll();
  }
};

// The literal as compiled code writes it: names given at the literal, or a shape
// declared once beside the code (the form the game's compiled scripts use).
const LiteralShape k_allocLiteral{v_allocA, v_allocB, v_allocC, v_allocD};

Value LiteralWithNames() {
  return NewStruct({{&v_allocA, Value(1)}, {&v_allocB, Value(2)}, {&v_allocC, Value(3)}, {&v_allocD, Value(4)}});
}
Value LiteralOfShape() { return NewStruct(k_allocLiteral, 1, 2, 3, 4); }

template <Value (*MakeLiteral)()>
void StructLiteralInFrameLoop(benchmark::State& state) {
  RuntimeScope runtime;
  LiveSet live;
  GC_CollectAll();
  GC_HoldThread(state.range(0) != 0);
  const double heldBefore = HeldMB();
  double stepSeconds = 0.0;
  Value s;
  int inFrame = 0;
  for (auto _ : state) {
    s = MakeLiteral();
    if (++inFrame == kStructsPerFrame) {
      inFrame = 0;
      const double stepStart = ThreadSeconds();
      GC_Step(-1);  // the frame loop's automatic collection step
      stepSeconds += ThreadSeconds() - stepStart;
    }
  }
  benchmark::DoNotOptimize(s);
  // The collection step's share of the main thread's time, in ns per literal.
  state.counters["step_ns"] = 1e9 * stepSeconds / static_cast<double>(state.iterations());
  // What the loop leaves: objects the collector still holds, and memory the pools grew by.
  state.counters["objects_left"] = GCObjectTable_LiveCount() - kLiveStructs;
  state.counters["grown_MB"] = HeldMB() - heldBefore;
  s = Value();
  GC_HoldThread(false);
}

void BM_StructLiteralInFrameLoop(benchmark::State& state) { StructLiteralInFrameLoop<LiteralWithNames>(state); }
BENCHMARK(BM_StructLiteralInFrameLoop)->ArgName("thread_held")->Arg(0)->Arg(1);

void BM_StructLiteralOfShapeInFrameLoop(benchmark::State& state) { StructLiteralInFrameLoop<LiteralOfShape>(state); }
BENCHMARK(BM_StructLiteralOfShapeInFrameLoop)->ArgName("thread_held")->Arg(0)->Arg(1);

void BM_StringConcatenation16(benchmark::State& state) {
  RuntimeScope runtime;
  // Made at run time, as texts read from data or built by the game are.
  const Value a("0123456789abcdef");
  const Value b("fedcba9876543210");
  Value s;
  for (auto _ : state) {
    s = a + b;
    benchmark::DoNotOptimize(s);
  }
  if (std::string_view(s.Text()) != "0123456789abcdeffedcba9876543210") state.SkipWithError("wrong concatenation");
}
BENCHMARK(BM_StringConcatenation16);

}  // namespace
