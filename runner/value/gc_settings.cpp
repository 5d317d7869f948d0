// The collector's switches and statistics: what the gc_* builtins and `debug_event` read
// and set, and what the frame loop and start-up tell it. Main thread only.
#include "runner/value/gc.h"
#include "runner/value/gc_internal.h"

void GC_SetEnabled(bool enabled) { g_GCCollector.enabled = enabled; }

bool GC_IsEnabled() { return g_GCCollector.enabled; }

void GC_RequestCollection() {
  g_GCCollector.forcedPending = true;
  g_GCCollector.target = 3;
}

void GC_SetTargetFrameTime(int64_t microseconds) { g_GCCollector.budget = microseconds; }

int64_t GC_GetTargetFrameTime() { return g_GCCollector.budget; }

void GC_SetThreadWanted(bool wanted) { g_GCCollector.threadWanted = wanted; }

bool GC_IsThreadWanted() { return g_GCCollector.threadWanted; }

void GC_SetHeadless(bool headless) { g_GCCollector.headless = headless; }

int32_t GC_GetTargetGeneration() { return g_GCCollector.target; }

GCStats GC_GetStats() {
  GCStats stats{};
  const int32_t generation = g_GCCollector.generationCollected;
  if (generation >= 0 && generation < GC_GENERATIONS) {
    const GCGeneration& record = GC_Generation(generation);
    stats.objectsTouched = record.touched;
    stats.objectsCollected = record.collected;
    stats.traversalTime = record.traversalTime < 0 ? 0 : record.traversalTime;
  }
  stats.collectionTime = GC_CollectionTime();
  stats.gcFrame = g_GCCollector.collectionFrame;
  stats.generationCollected = generation;
  stats.lastStepCompleted = g_GCCollector.lastStepCompleted;
  stats.lastStepDuration = g_GCPass.lastStepDuration;
  return stats;
}

void GC_CountObjectsPerGeneration(int32_t counts[GC_GENERATIONS]) {
  for (int32_t g = 0; g < GC_GENERATIONS; ++g) counts[g] = 0;
  const int32_t capacity = GCObjectTable_Capacity();
  for (int32_t i = 0; i < capacity; ++i) {
    const BkObjectBase* object = GCObjectTable_Get(i);
    if (object && object->generation >= 0 && object->generation < GC_GENERATIONS) ++counts[object->generation];
  }
}
