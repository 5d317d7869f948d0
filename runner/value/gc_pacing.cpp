// How far the program's garbage may run ahead of the collector.
//
// A budgeted pass spreads its marking over frames, and while the GC Thread is still
// destroying the last batch it puts its sweep off to a later frame. What the program
// makes meanwhile waits for the next pass. When marking or the thread is slower than the
// program allocates (a busy main thread, a thread that gets no core), each pass would
// find more garbage than the last and memory would grow without end. So the garbage
// awaiting the collector has an allowance: half the live set that the last pass found,
// and never less than GC_MINIMUM_ALLOWANCE objects. Awaiting are the objects in the table
// beyond that live set (made since, or dead and not yet swept) and the dead objects the
// thread has not destroyed yet. A budgeted step that finds the allowance overdrawn does
// the pass's remaining work at once: it marks to the end and has the thread's batch
// finished (destroying it on the main thread when the thread has not started on it, else
// waiting for it), then sweeps. The program is held up only while it is that far ahead,
// whatever the scheduling. The step runs between frames, so a frame's allocation comes
// on top; and an overdrawn step frees only what its pass found dead, garbage made before
// the pass began, so the garbage of at most three frames more may await the collector
// before the oldest is destroyed: memory stays within the live set, the allowance and
// three frames' allocation.
//
// Objects freed outside a pass leave the table at once, so the table's live count is
// what the program holds and has not yet been judged.
//
// Within the allowance, a budgeted step still does a minimum of sweeping (or, for a
// thread that left its batch, destroying) whatever its budget: twice the objects the
// program registered since the step before. A small budget then still gains on the
// program, so the allowance is seldom reached, and a step costs in proportion to the
// frame's allocation rather than to the garbage of many frames at once.
#include <algorithm>

#include "runner/value/gc.h"
#include "runner/value/gc_internal.h"
#include "runner/value/gc_release_batch.h"

namespace {

constexpr double kAllowanceShareOfLive = 0.5;
constexpr int64_t kWorkPerRegisteredObject = 2;

struct GCPacing {
  int32_t liveAtPassStart = 0;
  int32_t liveFoundByLastPass = -1;  // -1 before the first completed pass
  int64_t overdrawnSteps = 0;
};

GCPacing g_Pacing;

// Before any pass completed, what the table held when this one started counts as live.
int32_t LiveSet() { return g_Pacing.liveFoundByLastPass >= 0 ? g_Pacing.liveFoundByLastPass : g_Pacing.liveAtPassStart; }

// Dead objects out of the table yet not destroyed: the ones a sweep in progress took out,
// and the batch the thread has not finished.
int32_t AwaitingDestruction() {
  return GCPass_SweptNotFreed() + (GC_ThreadIdle() ? 0 : GC_ReleaseBatch().handedCount);
}

}  // namespace

void GCPacing_PassStarted() { g_Pacing.liveAtPassStart = GCObjectTable_LiveCount(); }

bool GCPacing_Overdrawn() {
  const int32_t live = LiveSet();
  const int64_t allowance = std::max<int64_t>(GC_MINIMUM_ALLOWANCE, static_cast<int64_t>(live * kAllowanceShareOfLive));
  const int64_t awaiting = int64_t{GCObjectTable_LiveCount()} - live + AwaitingDestruction();
  if (awaiting <= allowance) return false;
  ++g_Pacing.overdrawnSteps;
  return true;
}

// What survived the pass is what the table holds after the sweep less what the program
// made while the pass ran (not judged by it).
void GCPacing_PassSwept(int32_t liveBeforeSweep) {
  const int32_t madeDuringPass = std::max(liveBeforeSweep - g_Pacing.liveAtPassStart, 0);
  g_Pacing.liveFoundByLastPass = std::max(GCObjectTable_LiveCount() - madeDuringPass, 0);
}

int64_t GCPacing_WorkQuota() { return kWorkPerRegisteredObject * g_GCCollector.registeredSinceLastStep; }

void GCPacing_Reset() { g_Pacing = GCPacing{}; }

int64_t GC_OverdrawnStepCount() { return g_Pacing.overdrawnSteps; }
