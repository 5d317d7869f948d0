// Collector bookkeeping: generations, the write barrier's remembered sets, the
// dropped-reference mark and the registration of new objects.
//
// No marking or sweeping pass runs yet; what is here is what every store and every
// new object already needs, so the pass can be added without touching its callers.
#include "runner/value/gc.h"

#include "runner/value/gc_classes.h"

int32_t g_GCPassNumber = 1;

namespace {

constexpr int32_t kRememberedSetCapacity = 16;
constexpr int32_t kLoadingGeneration = GC_GENERATIONS - 1;

bool g_LoadingGameData = false;
int32_t g_DroppedReferenceMark = -1;
GCGeneration g_Generations[GC_GENERATIONS];

// Remembered sets are made on first use: the memory manager is not ready at static
// initialisation.
HashMap& RememberedSet(GCGeneration& record) {
  if (!record.rememberedSet.entries) HashMap_Create(record.rememberedSet, kRememberedSetCapacity, HashKeyKind::Pointer);
  return record.rememberedSet;
}

}  // namespace

int32_t GC_GetNewObjectGeneration() { return g_LoadingGameData ? kLoadingGeneration : 0; }

void GC_SetLoadingGameData(bool loading) { g_LoadingGameData = loading; }

GCGeneration& GC_Generation(int32_t generation) { return g_Generations[generation]; }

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
  const auto key = reinterpret_cast<uintptr_t>(object);
  HashMap_Insert(RememberedSet(record), key, key);
}

void GCGeneration_RememberHolder(GCGeneration& record, BkObjectBase* object) {
  if (!object) return;
  object->flags |= OBJECT_FLAG_REMEMBERED | OBJECT_FLAG_REMEMBERED_BETWEEN;
  GCGeneration_Remember(record, object);
}

bool GC_IsRemembered(int32_t generation, BkObjectBase* object) {
  const HashMap& set = g_Generations[generation].rememberedSet;
  return set.entries && HashMap_Find(set, reinterpret_cast<uintptr_t>(object)) != nullptr;
}

// The slow half of the barrier: the container is older than what it now holds. A pass
// over the stored object's generation must see it as a root, and a pass over any
// generation strictly between the two must scan the holder.
void GC_RememberSlow(BkObjectBase* container, BkObjectBase* stored) {
  stored->flags |= OBJECT_FLAG_REMEMBERED;
  GCGeneration_Remember(g_Generations[stored->generation], stored);
  for (int32_t g = stored->generation + 1; g < container->generation; ++g) {
    container->flags |= OBJECT_FLAG_REMEMBERED | OBJECT_FLAG_REMEMBERED_BETWEEN;
    GCGeneration_Remember(g_Generations[g], container);
  }
}

void GC_NoteDroppedReference(BkObjectBase* object) {
  if (object && object->generation > g_DroppedReferenceMark) g_DroppedReferenceMark = object->generation;
}

int32_t GC_HighestDroppedGeneration() { return g_DroppedReferenceMark; }

void GC_ClearDroppedReferenceMark() { g_DroppedReferenceMark = -1; }

// Teardown: every object is gone, so the sets and ranges describe nothing.
void GC_ResetGenerationRecords() {
  for (GCGeneration& record : g_Generations) {
    HashMap_Destroy(record.rememberedSet);
    record.rememberedSet = HashMap{};
    record.lowestIndex = INT32_MAX;
    record.highestIndex = -1;
  }
  g_DroppedReferenceMark = -1;
}
