// The instances of the running room: leaving the room one at a time or all at once, the
// sweep of dead instances and the moves between the active and deactivated lists.
//
// The room never deletes an instance: it takes it out of its lists and off the
// collector's roots, and the collector frees it.
#include <algorithm>

#include "runner/instance/collision_tree.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_types.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/lifecycle.h"
#include "runner/instance/object_table.h"
#include "runner/room/room.h"
#include "runner/value/gc.h"

namespace {

constexpr int32_t kEventCleanUp = 12;
constexpr int32_t kDeadCountForTreeRebuild = 250;

// Out of the room: off its layer, no longer found by id, out of the room-wide lists,
// unlinked, not a root.
void TakeOut(CRoom& room, CObjInstance* instance, bool unregister, bool offLayer) {
  if (offLayer) room.RemoveInstanceFromLayer(instance);
  InstanceIdMap_Remove(instance);
  Instance_RemoveFromRoom(instance);
  room.instanceLists.Remove(instance);
  if (unregister) GC_RemoveRootObject(instance);
}

// Up to `deadCount` dead instances of the active, then the deactivated list, in list
// order: the order in which the sweep takes them out.
std::vector<CObjInstance*> DeadInstances(const RoomInstanceList& lists, int32_t deadCount) {
  std::vector<CObjInstance*> dead;
  for (const InstanceList* list : {&lists.instances, &lists.deactivated})
    for (CObjInstance* instance : *list) {
      if (static_cast<int32_t>(dead.size()) >= deadCount) return dead;
      if (instance->instanceFlags & INSTANCE_FLAG_DESTROYED) dead.push_back(instance);
    }
  return dead;
}

void RemoveAll(CRoom& room, InstanceList& list, bool keepUi) {
  InstanceListCursor cursor(&list);
  while (CObjInstance* instance = cursor.Take()) {
    if (keepUi && (instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_1)) continue;
    TakeOut(room, instance, true, true);
  }
}

}  // namespace

void CRoom::DeleteInstance(CObjInstance* instance, bool unregister, bool offLayer) {
  if (!instance) return;
  TakeOut(*this, instance, unregister, offLayer || unregister);
}

void CRoom::RemoveActiveInstances(bool keepUi) { RemoveAll(*this, instanceLists.instances, keepUi); }
void CRoom::RemoveDeactivatedInstances(bool keepUi) { RemoveAll(*this, instanceLists.deactivated, keepUi); }

void CRoom::RemoveAllInstances(bool (*movesOn)(const CObjInstance*)) {
  // The lists are emptied at once instead of instance by instance (taken first, so that
  // nothing below can change the list being walked).
  for (InstanceList* list : {&instanceLists.instances, &instanceLists.deactivated}) {
    const std::vector<CObjInstance*> taken = list->ToVector();
    list->Clear();
    for (CObjInstance* instance : taken) {
      if (movesOn && movesOn(instance)) {
        // It keeps its object and stays a root: it moves to the next room.
        if (!(instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_1)) RemoveInstanceFromLayer(instance);
        continue;
      }
      instance->instanceFlags |= INSTANCE_FLAG_DESTROYED;  // gone, though the collector frees it later
      InstanceIdMap_Remove(instance);
      Instance_RemoveFromRoom(instance);
      GC_RemoveRootObject(instance);
    }
  }
}

void CRoom::RunPersistentCleanUp() {
  for (CObjInstance* instance : instanceLists.instances.ToVector())
    if (instance->instanceFlags & INSTANCE_FLAG_PERSISTENT) Instance_PerformEventSafe(instance, instance, kEventCleanUp, 0);
}

void CRoom::RemoveDeadInstances(int64_t dueFrame) {
  LifecycleState& life = Lifecycle_State();
  if (life.deferredCount > 0) {
    for (CObjInstance* instance : instanceLists.instances.ToVector()) {
      if (!(instance->instanceFlags & INSTANCE_FLAG_DEFERRED_DESTROY) || instance->state.destroyFrame >= dueFrame)
        continue;
      instance->instanceFlags &= ~INSTANCE_FLAG_DEFERRED_DESTROY;
      if (instance->instanceFlags & INSTANCE_FLAG_DESTROY_WITH_EVENTS) {
        CObjInstance::DestroyWithEvents(instance);
      } else {
        Instance_PerformEventSafe(instance, instance, kEventCleanUp, 0);
        instance->instanceFlags |= INSTANCE_FLAG_DESTROYED;
        ++life.deadCount;
      }
      --life.deferredCount;
    }
  }
  // Many removals cost more one by one than one rebuild of the trees afterwards; trees
  // that hold nothing lose nothing by the removals and need no rebuild.
  const bool rebuildTrees = life.deadCount > kDeadCountForTreeRebuild && Collision_TreesHoldEntries();
  if (rebuildTrees) Collision_DestroyTrees();
  if (life.deadCount > 0) {
    // Found in one walk over both lists (an instance destroyed and deactivated in one step
    // already sits in the deactivated list). Each leaves its layer (found through the
    // layer's index by instance id) and the room, which runs no script.
    const std::vector<CObjInstance*> dead = DeadInstances(instanceLists, life.deadCount);
    for (CObjInstance* instance : dead) TakeOut(*this, instance, true, true);
  }
  if (rebuildTrees) Collision_RebuildTrees(false);
  life.deadCount = 0;
}

void CRoom::ApplyActivationChanges() {
  RoomInstanceList& lists = instanceLists;
  // Each walk reads the successor before the instance moves to the other list.
  InstanceListCursor waking(&lists.deactivated);
  while (CObjInstance* instance = waking.Take()) {
    if (instance->instanceFlags & INSTANCE_FLAG_DEACTIVATED) continue;
    lists.instances.PushBack(instance);  // leaves the deactivated list
    instance->instanceFlags &= ~INSTANCE_FLAG_IN_DEACTIVATED_LIST;
    if (instance->object) Object_AddInstance(instance->object, instance);
    RoomLayer* layer = nullptr;
    if (LayerElement* element = FindInstanceElement(instance->instanceId, &layer))
      layer->elements.move(layer->elements.begin(), layer->elements.Locate(element));
  }
  InstanceListCursor sleeping(&lists.instances);
  while (CObjInstance* instance = sleeping.Take()) {
    if (!(instance->instanceFlags & INSTANCE_FLAG_DEACTIVATED)) continue;
    lists.deactivated.PushBack(instance);  // leaves the active list
    if (instance->object) Object_RemoveInstance(instance->object, instance);
    instance->instanceFlags |= INSTANCE_FLAG_IN_DEACTIVATED_LIST;
    RoomLayer* layer = nullptr;
    if (LayerElement* element = FindInstanceElement(instance->instanceId, &layer))
      layer->elements.move(layer->elements.end(), layer->elements.Locate(element));
  }
  Instance_Collections().set.clear();
}
