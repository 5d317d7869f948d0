// The readability helpers of compiled code against the forms they replace, in
// nanoseconds per call, each written as compiled game code writes it: a typed builtin
// wrapper against the call through a hand-written link record (the same builtin by
// index), a trace frame named from the registration against one named by hand, and the
// statics of a constructor initialised through InitStatics against a FindSlot test per
// static. Each pair should cost the same; the wrapper may be cheaper, since it passes
// values where they lie instead of copying them first.
#include <benchmark/benchmark.h>

#include "runner/app/core_startup.h"
#include "runner/script/compiled.h"
#include "runner/script/compiled_builtins.h"

using namespace zvk;

namespace {

FunctionLink b_floor{"floor"};
FunctionLink b_clamp{"clamp"};
FunctionLink b_array_length{"array_length"};
FunctionLink b_string{"string"};
VarLink v_apiCount{"apiCount"};
VarLink v_apiRate{"apiRate"};
VarLink v_apiItems{"apiItems"};

void EnsureRuntime() {
  if (!g_GlobalObject) CoreRuntime_Start();
}

// ---- Builtins: by a link record of the call site's own, and through the wrapper ----------

void BM_FloorByIndex(benchmark::State& state) {
  EnsureRuntime();
  Self self(g_GlobalObject);
  Value x = 2.5;
  for (auto _ : state) {
    Value r = Call(b_floor, self, self, x);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_FloorByIndex);

void BM_FloorWrapper(benchmark::State& state) {
  EnsureRuntime();
  Value x = 2.5;
  for (auto _ : state) {
    Value r = floor(x);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_FloorWrapper);

// Three numbers, two of them constants of the code: temporaries in both forms.
void BM_ClampByIndex(benchmark::State& state) {
  EnsureRuntime();
  Self self(g_GlobalObject);
  Value x = 7.0;
  for (auto _ : state) {
    Value r = Call(b_clamp, self, self, x, 0.0, 5.0);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ClampByIndex);

void BM_ClampWrapper(benchmark::State& state) {
  EnsureRuntime();
  Value x = 7.0;
  for (auto _ : state) {
    Value r = clamp(x, 0.0, 5.0);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ClampWrapper);

// An array held in a variable of self: the by-index form copies it into a counted value
// first; the wrapper makes the same temporary for a member place.
void BM_ArrayLengthByIndex(benchmark::State& state) {
  EnsureRuntime();
  Self self(g_GlobalObject);
  self[v_apiItems] = NewArray({Value(1), Value(2), Value(3)});
  for (auto _ : state) {
    Value r = Call(b_array_length, self, self, self[v_apiItems]);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ArrayLengthByIndex);

void BM_ArrayLengthWrapper(benchmark::State& state) {
  EnsureRuntime();
  Self self(g_GlobalObject);
  self[v_apiItems] = NewArray({Value(1), Value(2), Value(3)});
  for (auto _ : state) {
    Value r = array_length(self[v_apiItems]);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ArrayLengthWrapper);

// A string argument: the by-index form takes a counted copy of it, the wrapper none.
void BM_StringOfStringByIndex(benchmark::State& state) {
  EnsureRuntime();
  Self self(g_GlobalObject);
  Value text = "sixteen bytes!!!"_s;
  for (auto _ : state) {
    Value r = Call(b_string, self, self, text);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_StringOfStringByIndex);

void BM_StringOfStringWrapper(benchmark::State& state) {
  EnsureRuntime();
  Value text = "sixteen bytes!!!"_s;
  for (auto _ : state) {
    Value r = string(text);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_StringOfStringWrapper);

// ---- Trace frames --------------------------------------------------------------------------

[[gnu::noinline]] Value FramedByHand(Self, Other, Args args) {
  Frame frame("zvk_Script_apiFramedByHand", 1);
  return args[0];
}

[[gnu::noinline]] Value apiFramedByRegistration(Self, Other, Args args) {
  FrameOf<apiFramedByRegistration> frame(1);
  return args[0];
}
ZVK_SCRIPT(apiFramedByRegistration);

void BM_ScriptCallFrameNamedByHand(benchmark::State& state) {
  EnsureRuntime();
  Value x = 1.0;
  for (auto _ : state) {
    Value r = CallScript(FramedByHand, g_GlobalObject, g_GlobalObject, x);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ScriptCallFrameNamedByHand);

void BM_ScriptCallFrameOf(benchmark::State& state) {
  EnsureRuntime();
  Value x = 1.0;
  for (auto _ : state) {
    Value r = CallScript(apiFramedByRegistration, g_GlobalObject, g_GlobalObject, x);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ScriptCallFrameOf);

// ---- Statics ---------------------------------------------------------------------------------
// A constructor body's static part with two statics, run on every call after the first.

[[gnu::noinline]] Value apiStaticsByHand(Self, Other, Args) {
  Self statics = StaticOf<apiStaticsByHand>();
  if (!statics.Object()->FindSlot(v_apiCount.id)) statics[v_apiCount] = 0;
  if (!statics.Object()->FindSlot(v_apiRate.id)) statics[v_apiRate] = 1.5;
  return statics[v_apiCount];
}
ZVK_SCRIPT(apiStaticsByHand);

[[gnu::noinline]] Value apiInitStatics(Self, Other, Args) {
  Self statics = InitStatics<apiInitStatics>([](Self statics) {
    statics[v_apiCount] = 0;
    statics[v_apiRate] = 1.5;
  });
  return statics[v_apiCount];
}
ZVK_SCRIPT(apiInitStatics);

void BM_StaticsFindSlotEach(benchmark::State& state) {
  EnsureRuntime();
  for (auto _ : state) {
    Value r = CallScript(apiStaticsByHand, g_GlobalObject, g_GlobalObject);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_StaticsFindSlotEach);

void BM_StaticsInitStatics(benchmark::State& state) {
  EnsureRuntime();
  for (auto _ : state) {
    Value r = CallScript(apiInitStatics, g_GlobalObject, g_GlobalObject);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_StaticsInitStatics);

}  // namespace
