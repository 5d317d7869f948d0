// The collection step: which generations to collect, and the full collection.
//
// Most frames collect generation 0 alone within the marking budget. The statistics of
// the pass that completed decide the next target: a cheap pass (at most 200 objects
// marked in at most 500 microseconds) goes back to 0; a pass whose survivors grew to more
// than twice its base, or whose yield fell (fewer than 4 objects freed per object
// marked), or whose time doubled against the generation below, escalates one generation,
// up to 3. Generation 4 is collected only on request (GC_CollectAll, the end of a room);
// after a requested pass over generation 3 or 4 the automatic passes start again at 0.
#include <algorithm>

#include "runner/value/gc.h"
#include "runner/value/gc_internal.h"
#include "runner/value/gc_release_batch.h"

GCCollector g_GCCollector;

namespace {

constexpr int32_t kRememberedSetCapacity = 16;
constexpr int32_t kDeepestAutomaticTarget = 3;
constexpr int32_t kCheapPassTouched = 200;
constexpr int64_t kCheapPassMicroseconds = 500;
constexpr double kSurvivorGrowthLimit = 2.0;
constexpr double kLowYield = 4.0;
constexpr double kYieldDropRatio = 0.5;
constexpr float kBaselineYieldGrowth = 1.1f;
constexpr double kTraversalGrowthLimit = 2.0;

// Oversized remembered sets are shrunk before a pass reads them.
void ShrinkRememberedSetsBelow(int32_t target) {
  for (int32_t g = 0; g < target; ++g) {
    HashMap& set = GC_Generation(g).rememberedSet;
    if (set.entries && set.capacity > kRememberedSetCapacity && set.capacity > kRememberedSetCapacity * set.count)
      HashMap_Shrink(set, kRememberedSetCapacity);
  }
}

bool ShouldEscalate(int32_t generation) {
  GCGeneration& record = GC_Generation(generation);
  const int32_t touched = record.touched;
  const int32_t collected = record.collected;
  const int64_t time = record.traversalTime;
  if (touched <= kCheapPassTouched && time <= kCheapPassMicroseconds) return false;

  const int32_t baseSurvivors = record.baselineTouched - record.baselineCollected;
  const double growth = baseSurvivors > 0 ? static_cast<double>(touched - collected) / baseSurvivors : 0.0;
  if (growth > kSurvivorGrowthLimit) return true;

  if (generation < kDeepestAutomaticTarget && touched > 0) {
    const float base = record.baselineYield;
    if (base == 0.0f) return true;
    if (base > 0.0f) {
      const double yield = static_cast<double>(collected) / touched;
      record.baselineYield = base * kBaselineYieldGrowth;
      if (yield < kLowYield && yield / base < kYieldDropRatio) return true;
    }
  }
  if (generation == 1 || generation == 2) {
    const int64_t below = GC_Generation(generation - 1).traversalTime;
    if (below > 0 && static_cast<double>(time) / static_cast<double>(below) > kTraversalGrowthLimit) return true;
  }
  return false;
}

// `requested`: the pass ran by request (GC_CollectAll, gc_collect, the room's end), not
// by the automatic step.
void ChooseNextTarget(int32_t generation, bool requested) {
  // A requested pass over the deepest generations has just marked the whole old live set
  // and promoted its survivors out of the young generations. Escalating from it would
  // send the next automatic pass to generation 3, which marks that live set all over
  // again for nothing (a million objects after a level loads); the automatic passes
  // start from the young generations and escalate on their own statistics.
  if (requested && generation >= kDeepestAutomaticTarget) {
    g_GCCollector.target = 0;
    return;
  }
  if (!ShouldEscalate(generation)) {
    g_GCCollector.target = 0;
    return;
  }
  g_GCCollector.target = generation + 1;
  if (g_GCCollector.target >= GC_GENERATIONS - 1) {
    g_GCCollector.target = kDeepestAutomaticTarget;
    GCGeneration& deepest = GC_Generation(kDeepestAutomaticTarget);
    deepest.baselineTouched = deepest.touched;
  }
}

// Waits for the thread and finishes its batch; nothing when no batch is outstanding.
void FinishOutstandingBatch() {
  if (GC_BatchOutstanding()) GC_FinishReleaseBatch();
}

// What the step does once the pass returned, by its state.
void AfterPass(bool requested) {
  GCCollector& c = g_GCCollector;
  switch (c.state) {
    case GC_PASS_MARKING:
    case GC_PASS_SWEEPING:
    case GC_PASS_COMPACTING:
      return;  // the next step continues the same pass
    case GC_PASS_DISPOSED:
      // The target stays: the next step collects the same generations afresh.
      c.generationCollected = g_GCPass.generation;
      c.state = GC_PASS_IDLE;
      ++c.collectionFrame;
      return;
    case GC_PASS_IDLE:
      c.generationCollected = g_GCPass.generation;
      ChooseNextTarget(g_GCPass.generation, requested);
      ++c.collectionFrame;
      return;
  }
}

}  // namespace

void GC_Step(int32_t requested) {
  GCCollector& c = g_GCCollector;
  ++c.stepNumber;
  const int64_t registered = GCObjectTable_RegisteredCount();
  c.registeredSinceLastStep = registered - c.registeredAtLastStep;
  c.registeredAtLastStep = registered;
  c.lastStepCompleted = false;
  if (!c.enabled && !c.forcedPending) return;
  const bool unbudgeted = c.forcedPending || requested >= 0;
  // A sweep that stopped for time holds dead objects out of the table, and a compaction
  // has objects in no generation's range: they are finished, not abandoned.
  if (unbudgeted) GC_FinishSweepInProgress();
  if (unbudgeted && c.state != GC_PASS_IDLE) {
    c.state = GC_PASS_IDLE;  // an unfinished pass is abandoned
    g_GCMarkingInProgress = false;
  }
  c.forcedPending = false;

  if (c.state == GC_PASS_IDLE) {
    if (requested >= 0) {
      c.target = std::min(requested, GC_GENERATIONS - 1);
    } else {
      c.target = std::max(c.target, std::min(GC_HighestDroppedGeneration() + 1, kDeepestAutomaticTarget));
      GC_ClearDroppedReferenceMark();
    }
    ShrinkRememberedSetsBelow(c.target);
  }

  c.lastStepCompleted = false;
  GC_CollectPass(c.target, c.collectionFrame, unbudgeted);
  AfterPass(unbudgeted);
}

void GC_FinishSweepInProgress() {
  if (g_GCCollector.state != GC_PASS_SWEEPING && g_GCCollector.state != GC_PASS_COMPACTING) return;
  GC_CollectPass(g_GCPass.generation, g_GCCollector.collectionFrame, true);
  AfterPass(false);
}

void GC_CollectAll() {
  if (g_GCCollector.headless) return;
  const bool enabled = g_GCCollector.enabled;
  g_GCCollector.enabled = true;
  GC_Step(GC_GENERATIONS - 1);
  FinishOutstandingBatch();
  GC_DestroyPendingArrayHolders();
  g_GCCollector.enabled = enabled;
}

// Restart and game change. The remembered sets are emptied, so objects that survive the
// reset (the global object and what it holds, until GC_ReleaseRoots) would have young
// referents nobody remembers; they are therefore treated as made while the game data
// loaded: generation 4, rooted by the global object in generation 4's set, and collected
// only by full collections. New objects stored into them pass the barrier as usual.
void GC_ResetGenerations() {
  GC_FinishSweepInProgress();
  FinishOutstandingBatch();
  g_GCCollector.state = GC_PASS_IDLE;
  g_GCMarkingInProgress = false;
  g_GCCollector.target = 0;
  g_GCCollector.collectionFrame = 0;
  for (int32_t g = 0; g < GC_GENERATIONS; ++g) GCGeneration_Reset(GC_Generation(g));
  GCGeneration& oldest = GC_Generation(GC_GENERATIONS - 1);
  const int32_t capacity = GCObjectTable_Capacity();
  for (int32_t i = 0; i < capacity; ++i) {
    BkObjectBase* object = GCObjectTable_Get(i);
    if (!object) continue;
    object->flags &= ~(OBJECT_FLAG_REMEMBERED | OBJECT_FLAG_REMEMBERED_BETWEEN);
    object->generation = GC_GENERATIONS - 1;
    MinMaxRange_Include(oldest, i);
  }
  if (g_GlobalObject) GCGeneration_RememberHolder(oldest, g_GlobalObject);
}

GCPassState GC_GetPassState() { return g_GCCollector.state; }
