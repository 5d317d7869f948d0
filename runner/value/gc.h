// Garbage collector interface.
//
// Objects live in an object table and in one of five generations (0 youngest, 4 oldest).
// A store of a reference into a container passes the write barrier, which records an
// older container that now points at a younger object in that generation's remembered
// set, so a collection of the young generations need not walk the old ones.
#pragma once

#include <climits>
#include <cstdint>

#include "runner/value/object.h"

constexpr int32_t GC_GENERATIONS = 5;

// The collector's pass number; new objects take it as their creation pass.
extern int32_t g_GCPassNumber;
// The generation new objects enter: 0 normally, 4 while the game data loads.
int32_t GC_GetNewObjectGeneration();
void GC_SetLoadingGameData(bool loading);

void GCObjectTable_Add(BkObjectBase* object);
void GCObjectTable_Remove(BkObjectBase* object);
int32_t GCObjectTable_LiveCount();
int32_t GCObjectTable_Capacity();
// The object registered at a table index, or null.
BkObjectBase* GCObjectTable_Get(int32_t index);
// Frees the table's storage once it is empty (teardown); the next Add starts afresh.
void GCObjectTable_FreeStorage();

// One record per generation. Only what the write barrier and registration need so far:
// the remembered set (object pointer -> object) and the range of table indices.
struct GCGeneration {
  HashMap rememberedSet;
  int32_t lowestIndex = INT32_MAX;
  int32_t highestIndex = -1;
};
GCGeneration& GC_Generation(int32_t generation);
void MinMaxRange_Include(GCGeneration& record, int32_t index);
void GCGeneration_Remember(GCGeneration& record, BkObjectBase* object);
// Remembers an older holder of younger objects: flags bits 5 and 6 set, then remembered.
void GCGeneration_RememberHolder(GCGeneration& record, BkObjectBase* object);
bool GC_IsRemembered(int32_t generation, BkObjectBase* object);
// Teardown: empties every remembered set and index range and the dropped-reference mark.
void GC_ResetGenerationRecords();

void GC_RememberSlow(BkObjectBase* container, BkObjectBase* stored);
// The write barrier: a container older than the object stored into it is remembered.
inline void GC_WriteBarrier(BkObjectBase* container, BkObjectBase* stored) {
  if (container && stored && container->generation > stored->generation) GC_RememberSlow(container, stored);
}
// An array or struct reference was overwritten by undefined.
void GC_NoteDroppedReference(BkObjectBase* object);
int32_t GC_HighestDroppedGeneration();
// The step that starts a pass consumes the mark: back to -1 (none).
void GC_ClearDroppedReferenceMark();

// The root container: objects added here live until removed.
void GC_AddRootObject(BkObjectBase* object);
void GC_RemoveRootObject(BkObjectBase* object);
bool GC_IsRoot(BkObjectBase* object);
// Makes the global object and the root container (start-up, while the game data loads).
void GC_InitRoots();
// Teardown (restart, game change, shutdown, tests): frees every registered object and
// the objects waiting on the free lists, forgets the roots and empties the collector's
// tables. Holders of process-wide objects (shared prototypes, caches) must forget them:
// native class prototype holders are cleared here; other owners register a hook.
void GC_ReleaseRoots();
// `forget` clears the owner's pointers to collectable objects; it must not free them.
void GC_AddReleaseRootsHook(void (*forget)());
// Records a native class's prototype holder, emptied by GC_ReleaseRoots.
void GC_NoteNativePrototypeHolder(BkObjectBase** holder);
// Instance root removal first drops the instance's physics body; the instance subsystem
// installs that step here.
extern void (*g_GCRemoveRootInstanceHook)(BkObjectBase* instance);
// The root container (null before GC_InitRoots and after GC_ReleaseRoots).
class GCObjectContainer;
extern GCObjectContainer* g_RootContainer;

// The global object: global variables are its members.
extern BkObjectBase* g_GlobalObject;

// ---- Marking support ------------------------------------------------------------------
// The state a pass sets before it asks objects to mark themselves: the highest generation
// it collects, the one-shot "mark regardless of generation" flag for forced roots, and
// the count of objects marked. The pass drains the mark list.
struct GCMarkEntry {
  BkObjectBase* object;
  bool force;
};
struct GCMarkState {
  int32_t collectGeneration = GC_GENERATIONS - 1;
  bool markRegardlessOfGeneration = false;
  int32_t markedCount = 0;
  GCMarkEntry* list = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};
extern GCMarkState g_GCMark;
// Takes the newest entry off the mark list (clearing its queued flag); false when empty.
bool GCMarkList_Pop(GCMarkEntry* out);
// Array values queue their holder, struct and accessor values their object.
void BkValue_MarkReferenced(const BkValue& value, BkObjectBase* holder);
// Slot id of "@@Dispose@@", -1 until the collection pass looks it up.
extern int32_t g_GCDisposeSlotId;
