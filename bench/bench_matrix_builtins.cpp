// The script matrix builtins as a 3D draw event calls them for each thing it draws, in
// nanoseconds per call: a transform built into an array the script keeps (no allocation
// per call), and a push of that transform onto the matrix stack with its pop. Reported
// as medians of repetitions, so a loaded machine moves the figures less.
#include <benchmark/benchmark.h>

#include "runner/app/core_startup.h"
#include "runner/script/compiled.h"
#include "runner/script/compiled_builtins.h"

using namespace zvk;

namespace {

FunctionLink b_matrix_build{"matrix_build"};
FunctionLink b_matrix_stack_push{"matrix_stack_push"};
FunctionLink b_matrix_stack_pop{"matrix_stack_pop"};

void EnsureRuntime() {
  if (!g_GlobalObject) CoreRuntime_Start();
}

Value SixteenZeros() {
  Value m = NewArray({});
  for (int i = 0; i < 16; ++i) array_push(m, 0.0);
  return m;
}

void BM_MatrixBuildIntoArray(benchmark::State& state) {
  EnsureRuntime();
  Self self(g_GlobalObject);
  Value target = SixteenZeros();
  double x = 0;
  for (auto _ : state) {
    Value r = Call(b_matrix_build, self, self, x, 20.0, 0.0, 0.0, 0.0, 45.0, 2.0, 2.0, 1.0, target);
    benchmark::DoNotOptimize(r);
    x += 1;
  }
}
BENCHMARK(BM_MatrixBuildIntoArray)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MatrixStackPushPop(benchmark::State& state) {
  EnsureRuntime();
  Self self(g_GlobalObject);
  Value target = SixteenZeros();
  Call(b_matrix_build, self, self, 5.0, 20.0, 0.0, 0.0, 0.0, 45.0, 2.0, 2.0, 1.0, target);
  for (auto _ : state) {
    Value pushed = Call(b_matrix_stack_push, self, self, target);
    Value popped = Call(b_matrix_stack_pop, self, self);
    benchmark::DoNotOptimize(pushed);
    benchmark::DoNotOptimize(popped);
  }
}
BENCHMARK(BM_MatrixStackPushPop)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
