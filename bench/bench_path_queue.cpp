// The path search's cell queue as the grid path search uses it: a breadth-first flood of
// an open grid from one corner, each cell pushed once when it is marked and popped once,
// with the program's one queue reset (its storage kept) before each search.
//
//   BM_PathQueueFlood/side        a search over side x side cells on the warm queue;
//                                 reports per_cell, the time per cell (one push and one pop each, with
//                                 the neighbour marking the search does around them)
//   BM_PathQueueFirstSearch/side  the same on a new queue each time: the growths from
//                                 4096 slots up are included
#include <benchmark/benchmark.h>

#include <vector>

#include "runner/instance/motion_grid_queue.h"

namespace {

// Floods the grid from cell 0; the number of cells reached.
int64_t Flood(MotionGridQueue& queue, std::vector<int32_t>& marks, int32_t side) {
  std::fill(marks.begin(), marks.end(), 0);
  queue.Reset();
  queue.Push(0);
  marks[0] = 1;
  int64_t reached = 0;
  while (!queue.Empty()) {
    const int32_t cell = queue.Pop();
    ++reached;
    const int32_t x = cell % side, y = cell / side;
    const int32_t next = marks[static_cast<size_t>(cell)] + 1;
    const int32_t neighbours[4] = {x > 0 ? cell - 1 : -1, x + 1 < side ? cell + 1 : -1, y > 0 ? cell - side : -1,
                                   y + 1 < side ? cell + side : -1};
    for (int32_t n : neighbours) {
      if (n < 0 || marks[static_cast<size_t>(n)] != 0) continue;
      marks[static_cast<size_t>(n)] = next;
      queue.Push(n);
    }
  }
  return reached;
}

void BM_PathQueueFlood(benchmark::State& state) {
  const int32_t side = static_cast<int32_t>(state.range(0));
  std::vector<int32_t> marks(static_cast<size_t>(side) * static_cast<size_t>(side));
  MotionGridQueue& queue = MotionGrid_Queue();
  Flood(queue, marks, side);  // the queue has grown as far as this grid needs
  int64_t cells = 0;
  for (auto _ : state) cells += Flood(queue, marks, side);
  // Seconds per cell (printed with its unit, e.g. "2.1ns").
  state.counters["per_cell"] =
      benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PathQueueFlood)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_PathQueueFirstSearch(benchmark::State& state) {
  const int32_t side = static_cast<int32_t>(state.range(0));
  std::vector<int32_t> marks(static_cast<size_t>(side) * static_cast<size_t>(side));
  int64_t cells = 0;
  for (auto _ : state) {
    MotionGridQueue queue;
    cells += Flood(queue, marks, side);
  }
  // Seconds per cell (printed with its unit, e.g. "2.1ns").
  state.counters["per_cell"] =
      benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PathQueueFirstSearch)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
