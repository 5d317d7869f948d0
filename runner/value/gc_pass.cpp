// The collection pass over generations 0..G: start, roots, incremental marking under the
// time budget, then the sweep and the compaction, also in budgeted slices (gc_sweep.cpp,
// gc_compact.cpp).
//
// A budgeted pass marks until its deadline and returns with the pass state "marking";
// the next step continues from the mark list's resume position. The clock is read after
// every 128 units of marking work (objects scanned and queued, array elements looked at:
// a long array is scanned in slices), and only after a minimum that follows the
// allocation rate (three times the growth of the live count per step, smoothed, rising
// by a bounded amount per step), so marking outpaces the program's allocation even when each step's budget is
// small. The sweep that follows
// keeps to the same deadline, after a quota of dead objects that follows the program's
// allocation too ("sweeping", gc_sweep.cpp). A pass whose allowance the program has
// overdrawn (gc_pacing.cpp) keeps to no budget: that step ends it.
#include <algorithm>
#include <cstring>

#include "runner/value/gc_classes.h"
#include "runner/value/gc_context.h"
#include "runner/value/gc.h"
#include "runner/value/gc_internal.h"
#include "runner/value/memory.h"

GCPass g_GCPass;

namespace {

// Units of marking work (see MarkWork) between two looks at the clock: a few
// microseconds of marking, so a step ends close to its deadline.
constexpr int64_t kWorkBetweenClockChecks = 128;
// How much the growth estimate may rise in one step. One bulk allocation between frames
// (a level's million objects) would otherwise make the next steps mark tens of thousands
// of objects before their first look at the clock; a program that keeps allocating
// still raises the estimate step after step until marking keeps up with it.
constexpr float kMostEstimateRisePerStep = 2048.0f;
constexpr float kEstimateGrowthFactor = 3.0f;
constexpr float kEstimateWeight = 0.02f;
constexpr int64_t kBudgetMarginMicroseconds = 2000;

// The mark bitmap follows the table's capacity; words added during a pass start clear.
void SizeMarkBitmap() {
  const int32_t words = GCObjectTable_OccupancyWords();
  if (words == g_GCPass.markBitmapWords) return;
  if (words == 0) {
    ZV_FREE(g_GCPass.markBitmap);
    g_GCPass.markBitmap = nullptr;
    g_GCPass.markBitmapWords = 0;
    return;
  }
  const int32_t old = g_GCPass.markBitmapWords;
  g_GCPass.markBitmap = static_cast<uint64_t*>(ZV_REALLOC(g_GCPass.markBitmap, sizeof(uint64_t) * static_cast<size_t>(words)));
  if (words > old) memset(g_GCPass.markBitmap + old, 0, sizeof(uint64_t) * static_cast<size_t>(words - old));
  g_GCPass.markBitmapWords = words;
}

int64_t OffsetInFrame(int64_t now) { return g_GCFrameTiming.valid ? now - g_GCFrameTiming.frameStart : 0; }

void StoreStepTime(GCGeneration& record, int64_t stepStart) {
  const int64_t spent = GC_Microseconds() - stepStart;
  record.traversalTime += spent;
  g_GCPass.lastStepDuration = spent;
}

// A new pass: the pass number advances (every mark stamp is stale now), the
// swept range spans the generations collected, and generation G's remembered set is
// queued, forced, so that older holders in it are scanned although they are above G.
void StartPass(int32_t generation, int64_t now) {
  ++g_GCPassNumber;
  g_GCPass.generation = generation;
  GCGeneration& record = GC_Generation(generation);
  record.previousTraversalTime = record.traversalTime;
  record.traversalTime = 0;

  int32_t low = INT32_MAX;
  int32_t high = 0;
  for (int32_t g = 0; g <= generation; ++g) {
    const GCGeneration& r = GC_Generation(g);
    if (r.highestIndex < 0) continue;
    low = std::min(low, r.lowestIndex);
    high = std::max(high, r.highestIndex + 1);
  }
  if (low >= high) low = high = 0;
  g_GCPass.sweptLow = low;
  g_GCPass.sweptHigh = high;

  // Entries an abandoned pass left unscanned lose their queued flag.
  for (int32_t i = g_GCMark.resume; i < g_GCMark.count; ++i)
    if (BkObjectBase* object = g_GCMark.list[i].object) object->flags &= ~OBJECT_FLAG_ON_MARK_LIST;
  g_GCMark.count = 0;
  g_GCMark.resume = 0;
  if (g_GCPass.markBitmap) memset(g_GCPass.markBitmap, 0, sizeof(uint64_t) * static_cast<size_t>(g_GCPass.markBitmapWords));
  g_GCCollector.state = GC_PASS_MARKING;
  g_GCMarkingInProgress = true;
  g_GCMark.markedCount = 0;
  g_GCMark.collectGeneration = generation;
  g_GCPass.maxAge = 0;
  g_GCPass.passStart = now;
  g_GCPass.passStartOffset = OffsetInFrame(now);
  GCPacing_PassStarted();

  const HashMap& set = GC_RememberedSet(record);
  for (int32_t i = 0; i < set.capacity; ++i) {
    if (set.entries[i].hash == 0) continue;
    auto* object = reinterpret_cast<BkObjectBase*>(set.entries[i].value);
    if (object->generation == generation) g_GCPass.maxAge = std::max(g_GCPass.maxAge, g_GCPassNumber - object->creationPass);
    BkObjectBase::PushToMarkList(object, true);
  }
}

// The marking budget; a negative setting asks for the time left in the frame.
int64_t MarkingBudget(int64_t now) {
  int64_t budget = g_GCCollector.budget;
  if (budget >= 0) return budget;
  budget = -budget;
  if (!g_GCFrameTiming.valid) return budget;
  const double fps = std::max(GC_GameSpeedFps(), 1.0);
  const int64_t timeLeft = g_GCFrameTiming.frameStart + static_cast<int64_t>(1000000.0 / fps) - now;
  int64_t correction = 0;
  if (g_GCFrameTiming.workOffset >= 0) {
    const int64_t c = g_GCFrameTiming.workOffset - g_GCPass.lastStepDuration - g_GCPass.passStartOffset;
    if (c > 0) correction = c;
  }
  return std::max(budget, timeLeft - correction - kBudgetMarginMicroseconds);
}

// Roots that are not in any remembered set, queued in every step of a pass. The
// auxiliary instances are forced (they may be old); containers on the context stack
// are not, since what an old container holds that is young is remembered already.
void QueueStepRoots(GCGeneration& record) {
  record.instanceCount = 0;
  if (GC_RoomIsCurrent()) GC_AppendAuxiliaryInstances(record);
  for (int32_t i = 0; i < record.instanceCount; ++i) BkObjectBase::PushToMarkList(record.instances[i], true);
  for (int32_t i = 0; i < g_GCContextStack.count; ++i) BkObjectBase::PushToMarkList(g_GCContextStack.entries[i], false);
}

// How many objects this step marks before it may look at the clock.
int32_t MinimumBeforeClockCheck() {
  const int32_t live = GCObjectTable_LiveCount();
  int32_t minimum = 0;
  if (g_GCPass.previousLiveCount >= 0) {
    const float growth = static_cast<float>(std::max(live - g_GCPass.previousLiveCount, 0));
    const float smoothed = growth * kEstimateGrowthFactor * kEstimateWeight + (1.0f - kEstimateWeight) * g_GCPass.growthEstimate;
    g_GCPass.growthEstimate = std::min(smoothed, g_GCPass.growthEstimate + kMostEstimateRisePerStep);
    minimum = static_cast<int32_t>(g_GCPass.growthEstimate);
  }
  g_GCPass.previousLiveCount = live;
  return minimum;
}

// Work done on the mark list so far: entries scanned, objects queued and array elements
// looked at. Each grows by one for a unit of work of about the same cost, whatever the
// shape of the graph, so a clock check comes after a bounded amount of it.
int64_t MarkWork() { return int64_t{g_GCMark.resume} + g_GCMark.count + g_GCMark.elementsScanned; }

// Scans one entry: an object to mark, or the rest of a marked array's elements.
void ScanEntry(const GCMarkEntry& entry) {
  // Cleared first: scanning a long array queues its rest, which sets the flag again.
  entry.object->flags &= ~OBJECT_FLAG_ON_MARK_LIST;
  if (entry.firstElement > 0) {
    static_cast<GCArrayThing*>(entry.object)->MarkElementsFrom(entry.firstElement);
    return;
  }
  g_GCMark.markRegardlessOfGeneration = entry.force;
  entry.object->Mark(g_GCPass.markBitmap, g_GCPass.markBitmapWords);
}

// Scans the mark list from the resume position while it grows. Answers false
// when the deadline passed first.
bool DrainMarkList(bool unbudgeted, int32_t minimum, int64_t deadline, int32_t* processed) {
  int32_t count = 0;
  int64_t nextClockCheck = MarkWork() + kWorkBetweenClockChecks;
  while (g_GCMark.resume < g_GCMark.count) {
    const GCMarkEntry entry = g_GCMark.list[g_GCMark.resume++];  // scanning may grow the list
    if (entry.object) ScanEntry(entry);
    ++count;
    if (unbudgeted || count < minimum) continue;
    const int64_t work = MarkWork();
    if (work < nextClockCheck) continue;
    if (GC_Microseconds() > deadline) {
      *processed = count;
      return false;
    }
    nextClockCheck = work + kWorkBetweenClockChecks;
  }
  g_GCMark.markRegardlessOfGeneration = false;
  *processed = count;
  return true;
}

// Marks within the step's budget. Answers true when marking ended and the sweep may
// start in this step.
bool MarkWithinBudget(GCGeneration& record, bool toTheEnd, int64_t stepStart, int64_t budget, int64_t quota) {
  QueueStepRoots(record);
  const int32_t minimum = MinimumBeforeClockCheck();
  int32_t processed = 0;
  if (!DrainMarkList(toTheEnd, minimum, stepStart + budget, &processed)) return false;
  // The last pass took much longer than this one has so far: its sweep is likely to
  // blow this step's budget, so the sweep gets a step of its own.
  if (!toTheEnd && processed > 0 && record.traversalTime > 0) {
    const int64_t soFar = record.traversalTime + (GC_Microseconds() - stepStart);
    if (record.previousTraversalTime - soFar > budget) return false;
  }
  // The sweep hands its dead objects over in the batch, so the thread's last batch must
  // be finished first. A budgeted pass does not wait for the thread, unless it is
  // overdrawn; a batch the thread has left untouched the main thread destroys itself,
  // a slice per step.
  if (GC_BatchOutstanding()) {
    if (!toTheEnd && !GC_ThreadIdle() && !GC_DestroyBatchSlice(stepStart + budget, quota)) return false;
    GC_FinishReleaseBatch();
  }
  return true;
}

// Marking ended: the collected generation is "every" again, and the sweep starts.
void EndMarking(bool unbudgeted) {
  g_GCPass.threadInUse = g_GCCollector.threadWanted && GC_IsThreadRunning() && !unbudgeted;
  g_GCMark.collectGeneration = GC_EVERY_GENERATION;
  g_GCMarkingInProgress = false;
  g_GCPass.touchedAtSweep = g_GCMark.markedCount;
  g_GCPass.liveBeforeSweep = GCObjectTable_LiveCount();
  g_GCCollector.state = GC_PASS_SWEEPING;
  GCPass_StartSweep();
}

}  // namespace

void GC_CollectPass(int32_t generation, int32_t frameNumber, bool unbudgeted) {
  SizeMarkBitmap();
  const int64_t stepStart = GC_Microseconds();
  const bool continued = g_GCCollector.state == GC_PASS_MARKING || g_GCCollector.state == GC_PASS_SWEEPING ||
                         g_GCCollector.state == GC_PASS_COMPACTING;
  if (continued) {
    generation = g_GCPass.generation;
  } else {
    if (generation >= GC_GENERATIONS) {
      g_GCPass.passStartOffset = OffsetInFrame(stepStart);
      g_GCPass.lastStepDuration = 0;
      return;
    }
    StartPass(generation, stepStart);
  }
  GCGeneration& record = GC_Generation(generation);
  const int64_t budget = MarkingBudget(stepStart);
  // Overdrawn: this step does the rest of the pass whatever it costs, or garbage would
  // pile up faster than passes free it.
  const bool toTheEnd = unbudgeted || GCPacing_Overdrawn();
  const int64_t quota = GCPacing_WorkQuota();

  if (g_GCCollector.state == GC_PASS_MARKING) {
    if (!MarkWithinBudget(record, toTheEnd, stepStart, budget, quota)) {
      StoreStepTime(record, stepStart);
      return;
    }
    EndMarking(unbudgeted);
  }

  if (g_GCCollector.state == GC_PASS_SWEEPING) {
    switch (GCPass_SweepSlice(generation, toTheEnd, stepStart + budget, quota)) {
      case GC_SWEEP_MORE:
        StoreStepTime(record, stepStart);
        return;
      case GC_SWEEP_DISPOSED:
        g_GCCollector.state = GC_PASS_DISPOSED;
        StoreStepTime(record, stepStart);
        return;
      case GC_SWEEP_DONE:
        break;
    }
    GCPacing_PassSwept(g_GCPass.liveBeforeSweep);
    GCPass_StartCompaction(generation);
    g_GCCollector.state = GC_PASS_COMPACTING;
  }

  if (!GCPass_CompactSlice(generation, toTheEnd, stepStart + budget)) {
    StoreStepTime(record, stepStart);
    return;
  }
  GCPass_UpdateStatistics(generation, frameNumber, g_GCPass.touchedAtSweep, continued);

  g_GCCollector.state = GC_PASS_IDLE;
  StoreStepTime(record, stepStart);
  g_GCPass.sweptLow = g_GCPass.sweptHigh = 0;
  g_GCCollector.lastStepCompleted = true;
}

void GCPass_Reset() {
  g_GCMarkingInProgress = false;
  g_GCMark.count = 0;
  g_GCMark.resume = 0;
  g_GCMark.markedCount = 0;
  g_GCMark.markRegardlessOfGeneration = false;
  g_GCMark.collectGeneration = GC_EVERY_GENERATION;
  ZV_FREE(g_GCMark.list);
  g_GCMark.list = nullptr;
  g_GCMark.capacity = 0;
  ZV_FREE(g_GCPass.markBitmap);
  ZV_FREE(g_GCPass.dead);
  ZV_FREE(g_GCPass.deadHolders);
  g_GCPass = GCPass{};
  GCObjectTable_SetAllocationFloor(0);
  g_GCCompactionInProgress = false;
  GCPacing_Reset();
}
