// Value operations as compiled code performs them, in nanoseconds per operation.
// Targets on a developer machine, Release build: struct member read by slot <= 10 ns,
// array indexed read <= 3 ns, number add and assign <= 2 ns, no allocation for literals.
#include <benchmark/benchmark.h>

#include "runner/script/compiled.h"
#include "runner/app/core_startup.h"
#include "runner/value/gc_classes.h"
#include "runner/value/memory.h"

using namespace zvk;

namespace {

VarLink v_benchGold{"benchGold"};
VarLink v_benchName{"benchName"};

struct Runtime {
  Runtime() { CoreRuntime_Start(); }
  ~Runtime() { CoreRuntime_Stop(); }
};
Runtime& EnsureRuntime() {
  static Runtime runtime;
  return runtime;
}

// A local number stays in registers as it would in compiled code; what remains is the
// kind test and the add.
void BM_NumberAddAssign(benchmark::State& state) {
  Value x = 0.0;
  Value one = 1.0;
  benchmark::DoNotOptimize(one);
  for (auto _ : state) x += one;
  benchmark::DoNotOptimize(x);
}
BENCHMARK(BM_NumberAddAssign);

void BM_StringLiteralUse(benchmark::State& state) {
  EnsureRuntime();
  const int64_t before = MemoryManager_TrackedBytes();
  Value v;
  for (auto _ : state) {
    v = "no allocation"_s;
    benchmark::DoNotOptimize(v);
  }
  state.counters["tracked_bytes_grown"] = static_cast<double>(MemoryManager_TrackedBytes() - before);
}
BENCHMARK(BM_StringLiteralUse);

void BM_StringConcatenation(benchmark::State& state) {
  EnsureRuntime();
  const Value left = "gold "_s;
  const Value right = "ore"_s;
  for (auto _ : state) {
    Value joined = left + right;
    benchmark::DoNotOptimize(joined);
  }
}
BENCHMARK(BM_StringConcatenation);

void BM_StructMemberReadBySlot(benchmark::State& state) {
  EnsureRuntime();
  Value s = NewStruct({{&v_benchGold, Value(42.0)}, {&v_benchName, "miner"_s}});
  for (auto _ : state) {
    Value gold = s[v_benchGold];
    benchmark::DoNotOptimize(gold);
  }
}
BENCHMARK(BM_StructMemberReadBySlot);

void BM_StructMemberWriteBySlot(benchmark::State& state) {
  EnsureRuntime();
  Value s = NewStruct({{&v_benchGold, Value(42.0)}});
  double d = 0;
  for (auto _ : state) {
    s[v_benchGold] = d;
    d += 1;
  }
}
BENCHMARK(BM_StructMemberWriteBySlot);

void BM_SelfMemberReadBySlot(benchmark::State& state) {
  EnsureRuntime();
  Value s = NewStruct({{&v_benchGold, Value(42.0)}});
  Self self(s.obj);
  for (auto _ : state) {
    const Value& gold = self[v_benchGold];
    benchmark::DoNotOptimize(gold);
  }
}
BENCHMARK(BM_SelfMemberReadBySlot);

void BM_ArrayPush(benchmark::State& state) {
  EnsureRuntime();
  // array_push marks its array to grow by half again instead of to the exact length.
  Value a = NewArray();
  a.arr->flags |= ARRAY_FLAG_GROW_BY_HALF;
  int32_t i = 0;
  for (auto _ : state) {
    a[i] = i;
    if (++i == 4096) {
      state.PauseTiming();
      a = NewArray();
      a.arr->flags |= ARRAY_FLAG_GROW_BY_HALF;
      i = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_ArrayPush);

void BM_ArrayIndexedRead(benchmark::State& state) {
  EnsureRuntime();
  Value a = NewArray();
  for (int32_t i = 0; i < 1024; ++i) a[i] = i;
  int32_t i = 0;
  for (auto _ : state) {
    BkValue* e = BkValue_ArrayAt(a, i);
    benchmark::DoNotOptimize(e->real);
    i = (i + 1) & 1023;
  }
}
BENCHMARK(BM_ArrayIndexedRead);

void BM_ArrayCopyOnWrite(benchmark::State& state) {
  EnsureRuntime();
  Value a = NewArray();
  for (int32_t i = 0; i < 64; ++i) a[i] = i;
  const int64_t saved = g_CurrentArrayOwner;
  for (auto _ : state) {
    g_CurrentArrayOwner = 0x77;  // another code's tag: the first write copies
    Value b = a;
    b[0] = 1;
    g_CurrentArrayOwner = saved;
    state.PauseTiming();
    // No collector runs in this benchmark, so the copy is freed by hand.
    b.arr->holder->FreeImmediately(false);
    b.kind = KIND_UNDEFINED;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ArrayCopyOnWrite);

}  // namespace

BENCHMARK_MAIN();
