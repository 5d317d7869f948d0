// Generations and the write barrier: the generation records, their remembered sets and
// instance lists, the dropped-reference mark and the registration of new objects.
#include "runner/value/gc.h"

#include "runner/value/gc_classes.h"
#include "runner/value/gc_internal.h"
#include "runner/value/memory.h"

int32_t g_GCPassNumber = 1;
bool g_GCMarkingInProgress = false;
bool g_GCCompactionInProgress = false;

namespace {

constexpr int32_t kRememberedSetCapacity = 16;
constexpr int32_t kLoadingGeneration = GC_GENERATIONS - 1;
constexpr char kBarrierOffMainThread[] = "You are copying a struct/array to another struct/array or a data structure on a thread";

bool g_LoadingGameData = false;
int32_t g_DroppedReferenceMark = -1;
GCGeneration g_Generations[GC_GENERATIONS];

uintptr_t KeyOf(BkObjectBase* object) { return reinterpret_cast<uintptr_t>(object); }

bool MarkedOrQueuedNeeded(const BkObjectBase* stored) {
  // Worth queuing: existed before the pass, not marked by it, and within its generations.
  return stored->creationPass != g_GCPassNumber && stored->markStamp < g_GCPassNumber &&
         stored->generation <= g_GCPass.generation;
}

}  // namespace

int32_t GC_GetNewObjectGeneration() { return g_LoadingGameData ? kLoadingGeneration : 0; }

void GC_SetLoadingGameData(bool loading) { g_LoadingGameData = loading; }

GCGeneration& GC_Generation(int32_t generation) { return g_Generations[generation]; }

HashMap& GC_RememberedSet(GCGeneration& record) {
  if (!record.rememberedSet.entries) HashMap_Create(record.rememberedSet, kRememberedSetCapacity, HashKeyKind::Pointer);
  return record.rememberedSet;
}

void MinMaxRange_Include(GCGeneration& record, int32_t index) {
  if (index < record.lowestIndex) record.lowestIndex = index;
  if (index > record.highestIndex) record.highestIndex = index;
}

void GC_RegisterNewObject(BkObjectBase* object) {
  GCObjectTable_Add(object);
  object->generation = GC_GetNewObjectGeneration();
  object->creationPass = g_GCPassNumber;
  MinMaxRange_Include(g_Generations[object->generation], object->tableIndex);
}

void GCGeneration_Remember(GCGeneration& record, BkObjectBase* object) {
  HashMap_Insert(GC_RememberedSet(record), KeyOf(object), KeyOf(object));
}

void GCGeneration_RememberHolder(GCGeneration& record, BkObjectBase* object) {
  if (!object) return;
  object->flags |= OBJECT_FLAG_REMEMBERED | OBJECT_FLAG_REMEMBERED_BETWEEN;
  GCGeneration_Remember(record, object);
}

void GCGeneration_AddInstance(GCGeneration& record, BkObjectBase* instance, bool force) {
  if (!instance) return;
  if (!force && instance->generation != record.ownerGeneration) return;
  if (record.instanceCount == record.instanceCapacity) {
    record.instanceCapacity = record.instanceCapacity == 0 ? 1 : record.instanceCapacity * 2;
    record.instances = static_cast<BkObjectBase**>(
        ZV_REALLOC(record.instances, sizeof(BkObjectBase*) * static_cast<size_t>(record.instanceCapacity)));
  }
  record.instances[record.instanceCount++] = instance;
}

void GCGeneration_Reset(GCGeneration& record) {
  record.instanceCount = 0;
  if (record.rememberedSet.entries) HashMap_Clear(record.rememberedSet);
  record.lowestIndex = INT32_MAX;
  record.highestIndex = -1;
  record.lastCollectedFrame = -1;
  record.baselineTouched = record.baselineCollected = 0;
  record.touched = record.collected = 0;
  record.baselineYield = 4096.0f;
  record.baselineAge = record.age = record.baselineGeneration = 0;
}

bool GC_IsRemembered(int32_t generation, BkObjectBase* object) {
  const HashMap& set = g_Generations[generation].rememberedSet;
  return set.entries && HashMap_Find(set, KeyOf(object)) != nullptr;
}

// Every record is looked at, not only those up to the object's own: an object made while
// a deep pass ran keeps an entry one record above its generation (see the compaction).
void GC_ForgetObject(BkObjectBase* object) {
  if (!object) return;
  for (int32_t g = 0; g < GC_GENERATIONS; ++g)
    if (g_Generations[g].rememberedSet.entries) HashMap_Remove(g_Generations[g].rememberedSet, KeyOf(object));
  object->flags &= ~(OBJECT_FLAG_REMEMBERED | OBJECT_FLAG_REMEMBERED_BETWEEN);
}

// The slow half of the barrier: a pass is marking, or the holder is older than what it
// now holds. In the second case a pass over the stored object's generation must see it as
// a root, and a pass over any generation strictly between the two must scan the holder.
void GC_WriteBarrierSlow(BkObjectBase* holder, BkObjectBase* stored) {
  GC_WarnIfNotMainThread(kBarrierOffMainThread);
  bool queued = false;
  if (g_GCMarkingInProgress && MarkedOrQueuedNeeded(stored)) {
    const bool holderScanned = holder->markStamp >= g_GCPassNumber || holder->creationPass == g_GCPassNumber;
    if (holderScanned) {
      BkObjectBase::PushToMarkList(stored, true);
      queued = true;
    }
  }
  // During a compaction walk the remembered sets are already those of the generations
  // the walk gives, and so are the generations compared here.
  const int32_t holderGeneration = g_GCCompactionInProgress ? GCPass_GenerationAfterCompaction(holder) : holder->generation;
  const int32_t storedGeneration = g_GCCompactionInProgress ? GCPass_GenerationAfterCompaction(stored) : stored->generation;
  if (holderGeneration <= storedGeneration) return;
  stored->flags |= OBJECT_FLAG_REMEMBERED;
  GCGeneration_Remember(g_Generations[storedGeneration], stored);
  if (g_GCMarkingInProgress && !queued && MarkedOrQueuedNeeded(stored)) BkObjectBase::PushToMarkList(stored, true);
  for (int32_t g = storedGeneration + 1; g < holderGeneration; ++g) {
    holder->flags |= OBJECT_FLAG_REMEMBERED | OBJECT_FLAG_REMEMBERED_BETWEEN;
    GCGeneration_Remember(g_Generations[g], holder);
  }
}

void GC_NoteDroppedReference(BkObjectBase* object) {
  if (object && object->generation > g_DroppedReferenceMark) g_DroppedReferenceMark = object->generation;
}

int32_t GC_HighestDroppedGeneration() { return g_DroppedReferenceMark; }

void GC_ClearDroppedReferenceMark() { g_DroppedReferenceMark = -1; }

// Teardown: every object is gone, so the sets, lists and ranges describe nothing and the
// statistics describe a game that no longer runs.
void GC_ResetGenerationRecords() {
  for (int32_t g = 0; g < GC_GENERATIONS; ++g) {
    GCGeneration& record = g_Generations[g];
    HashMap_Destroy(record.rememberedSet);
    ZV_FREE(record.instances);
    const int32_t owner = record.ownerGeneration;
    record = GCGeneration{};
    record.ownerGeneration = owner;
  }
  g_DroppedReferenceMark = -1;
  GCPass_Reset();
  g_GCCollector.state = GC_PASS_IDLE;
  g_GCCollector.target = 0;
  g_GCCollector.generationCollected = -1;
  g_GCCollector.collectionFrame = 0;
  g_GCCollector.forcedPending = false;
  g_GCCollector.lastStepCompleted = false;
}
