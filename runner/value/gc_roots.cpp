// The collector's roots and its teardown.
//
// The global object is remembered by the oldest generation, and it holds the root
// container under "@@ObjectContainer@@"; every object in that container lives as long
// as it stays there (instances, shared prototypes, cached method values).
#include <cstdint>

#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/gc_internal.h"
#include "runner/value/memory.h"
#include "runner/value/struct_runtime.h"

BkObjectBase* g_GlobalObject = nullptr;
GCObjectContainer* g_RootContainer = nullptr;
void (*g_GCRemoveRootInstanceHook)(BkObjectBase* instance) = nullptr;

namespace {

constexpr int32_t kRootContainerMinimumCapacity = 8;

using ForgetHook = void (*)();
// Owners register once per object they make; the list outlives every teardown.
ForgetHook* g_ReleaseHooks = nullptr;
int32_t g_ReleaseHookCount = 0;

// Getters of the runner's auxiliary instances; registered once per owner.
GCInstanceSource* g_AuxiliarySources = nullptr;
int32_t g_AuxiliarySourceCount = 0;
// Constant-initialised: the instance layer may register during static initialisation.
GCRoomCurrentQuery g_RoomCurrentQuery = nullptr;

// Shared prototypes of native classes are kept in holders that SetupNativeClass fills;
// teardown empties them so the next use makes a fresh prototype.
BkObjectBase*** g_NativePrototypeHolders = nullptr;
int32_t g_NativePrototypeHolderCount = 0;

template <typename F>
void ForEachRegistered(F&& f) {
  const int32_t capacity = GCObjectTable_Capacity();
  for (int32_t i = 0; i < capacity; ++i)
    if (BkObjectBase* object = GCObjectTable_Get(i)) f(object);
}

}  // namespace

void GC_NoteNativePrototypeHolder(BkObjectBase** holder) {
  for (int32_t i = 0; i < g_NativePrototypeHolderCount; ++i)
    if (g_NativePrototypeHolders[i] == holder) return;
  g_NativePrototypeHolders = static_cast<BkObjectBase***>(
      ZV_REALLOC(g_NativePrototypeHolders, sizeof(BkObjectBase**) * static_cast<size_t>(g_NativePrototypeHolderCount + 1)));
  g_NativePrototypeHolders[g_NativePrototypeHolderCount++] = holder;
}

void GC_AddReleaseRootsHook(void (*forget)()) {
  for (int32_t i = 0; i < g_ReleaseHookCount; ++i)
    if (g_ReleaseHooks[i] == forget) return;
  g_ReleaseHooks = static_cast<ForgetHook*>(ZV_REALLOC(g_ReleaseHooks, sizeof(ForgetHook) * static_cast<size_t>(g_ReleaseHookCount + 1)));
  g_ReleaseHooks[g_ReleaseHookCount++] = forget;
}

void GC_InitRoots() {
  if (g_GlobalObject) return;
  // Made while the game data loads: both start in the oldest generation.
  const int32_t saved = GC_GetNewObjectGeneration();
  GC_SetLoadingGameData(true);
  g_GlobalObject = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  BkObjectBase* base = StructPrototype_GetBase();
  if (!base) base = StructPrototype_CreateBase();
  g_GlobalObject->prototype = base;
  GC_WriteBarrier(g_GlobalObject, base);
  g_RootContainer = new GCObjectContainer();
  g_GlobalObject->SetMemberObject("@@ObjectContainer@@", g_RootContainer, 0);
  GC_SetLoadingGameData(saved != 0);
  GCGeneration_RememberHolder(GC_Generation(GC_GENERATIONS - 1), g_GlobalObject);
  for (int32_t g = 0; g < GC_GENERATIONS; ++g) GC_Generation(g).ownerGeneration = g;
  GC_StartThread();
}

void GC_AddAuxiliaryInstanceSource(GCInstanceSource source) {
  for (int32_t i = 0; i < g_AuxiliarySourceCount; ++i)
    if (g_AuxiliarySources[i] == source) return;
  g_AuxiliarySources = static_cast<GCInstanceSource*>(
      ZV_REALLOC(g_AuxiliarySources, sizeof(GCInstanceSource) * static_cast<size_t>(g_AuxiliarySourceCount + 1)));
  g_AuxiliarySources[g_AuxiliarySourceCount++] = source;
}

void GC_RemoveAuxiliaryInstanceSource(GCInstanceSource source) {
  for (int32_t i = 0; i < g_AuxiliarySourceCount; ++i) {
    if (g_AuxiliarySources[i] != source) continue;
    g_AuxiliarySources[i] = g_AuxiliarySources[--g_AuxiliarySourceCount];
    return;
  }
}

void GC_SetRoomCurrentQuery(GCRoomCurrentQuery query) { g_RoomCurrentQuery = query; }

bool GC_RoomIsCurrent() { return g_RoomCurrentQuery && g_RoomCurrentQuery(); }

void GC_AppendAuxiliaryInstances(GCGeneration& record) {
  for (int32_t i = 0; i < g_AuxiliarySourceCount; ++i) GCGeneration_AddInstance(record, g_AuxiliarySources[i](), true);
}

void GC_AddRootObject(BkObjectBase* object) {
  if (!g_RootContainer || !object) return;
  const auto key = reinterpret_cast<uintptr_t>(object);
  HashMap_Insert(g_RootContainer->objects, key, key);
  GC_WriteBarrier(g_RootContainer, object);
}

void GC_RemoveRootObject(BkObjectBase* object) {
  if (!object) return;
  if (Object_IsInstance(object) && g_GCRemoveRootInstanceHook) g_GCRemoveRootInstanceHook(object);
  if (!g_RootContainer) return;
  HashMap& roots = g_RootContainer->objects;
  HashMap_Remove(roots, reinterpret_cast<uintptr_t>(object));
  if (roots.count * 4 < roots.capacity) HashMap_Shrink(roots, kRootContainerMinimumCapacity);
}

bool GC_IsRoot(BkObjectBase* object) {
  return g_RootContainer && HashMap_Find(g_RootContainer->objects, reinterpret_cast<uintptr_t>(object)) != nullptr;
}

// Frees everything in three sweeps, because objects point at each other: first every
// weak reference is cut while all targets exist, then every member and element is
// released while every array record still exists (an array value's release touches its
// record), and only then are the records destroyed. The collector thread goes first:
// its batch is finished and the thread stopped, so nothing else touches the objects, and
// a pass in progress is dropped with its mark list.
void GC_ReleaseRoots() {
  GC_FinishSweepInProgress();
  if (GC_BatchOutstanding()) GC_FinishReleaseBatch();
  GC_StopThread();
  GC_DestroyPendingArrayHolders();
  GCPass_Reset();
  g_GCCollector.state = GC_PASS_IDLE;
  g_GlobalObject = nullptr;
  g_RootContainer = nullptr;
  for (int32_t i = 0; i < g_ReleaseHookCount; ++i) g_ReleaseHooks[i]();
  for (int32_t i = 0; i < g_NativePrototypeHolderCount; ++i) *g_NativePrototypeHolders[i] = nullptr;

  ForEachRegistered([](BkObjectBase* object) { object->DetachWeakRefs(); });
  ForEachRegistered([](BkObjectBase* object) {
    object->ReleaseMembers(false);
    if (object->objectKind == OBJECT_KIND_ARRAY_HOLDER) static_cast<GCArrayThing*>(object)->ReleaseElements();
  });
  ForEachRegistered([](BkObjectBase* object) {
    // The collector's sets and lists are reset below as a whole, not object by object.
    object->flags &= ~(OBJECT_FLAG_REMEMBERED | OBJECT_FLAG_REMEMBERED_BETWEEN | OBJECT_FLAG_ON_MARK_LIST);
    GCObjectTable_Remove(object);
    delete object;
  });

  StructObject_DrainFreeLists();
  SlotQuickList_Drain();
  GCObjectTable_FreeStorage();
  GC_ResetGenerationRecords();
  GC_FreeReleaseBatchStorage();
  ZV_FREE(g_NativePrototypeHolders);
  g_NativePrototypeHolders = nullptr;
  g_NativePrototypeHolderCount = 0;
}
