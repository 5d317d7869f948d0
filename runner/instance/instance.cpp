// Instance records: creation, the id map, teardown.
#include "runner/instance/instance.h"

#include <vector>

#include "runner/instance/instance_collections.h"
#include "runner/instance/instance_id_map.h"
#include "runner/instance/instance_list.h"
#include "runner/instance/instance_services.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/instance/step_passes.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/instance_id.h"

int32_t LastInstanceId = INSTANCE_ID_BASE - 1;

namespace {

// Never destroyed: instances still listed at exit stay reachable.
InstanceIdMap& IdMap() {
  static auto* map = new InstanceIdMap;
  return *map;
}

// The layers below reach instances only through what this layer lends them; lent as soon
// as instances can exist.
[[maybe_unused]] const bool g_ServicesInstalled = (InstanceServices_Install(), true);

}  // namespace

void InstanceIdMap_Add(CObjInstance* instance) { IdMap().Insert(instance->instanceId, instance); }

void InstanceIdMap_Remove(CObjInstance* instance) {
  IdMap().Remove(instance->instanceId, instance);
}

CObjInstance::CObjInstance(float x_, float y_, int32_t id, int32_t index, bool link) : x(x_), y(y_) {
  state.xstart = state.xprevious = x_;
  state.ystart = state.yprevious = y_;
  state.creationPassStamp = EventPass_CurrentStamp();
  instanceFlags = INSTANCE_FLAG_DRAWN_BY_SEQUENCE;
  objectKind = OBJECT_KIND_INSTANCE;
  defaultSlotKind = KIND_UNSET;
  instanceId = id;
  prototype = InstancePrototype_Get();
  GC_RegisterNewObject(this);
  GC_WriteBarrier(this, prototype);
  SetObjectIndex(index, link);
  UpdateSimpleDrawFlag();
}

CObjInstance::~CObjInstance() {
  if (!preFreed_) PreFree();
  delete state.pathTimeline;
  state.pathTimeline = nullptr;
  if (tableIndex >= 0) GCObjectTable_Remove(this);
}

void CObjInstance::PreFree() {
  preFreed_ = true;
  Instance_RemoveFromGlobalLists(this);
  InstanceIdMap_Remove(this);
  if (object) {
    Object_RemoveInstance(object, this);
    object = nullptr;
  }
  // A pending change has already left `object`'s lists but is still in the old one's.
  if (state.pendingOldObject >= 0) {
    Object_RemoveInstance(Object_GetRecord(state.pendingOldObject), this);
    state.pendingOldObject = -1;
  }
  // Whatever list still holds it (a room that is not the current one, the list of an
  // ancestor an object lost since) must not keep a freed instance.
  InstanceLinks_LeaveAll(this);
}

void CObjInstance::DetachWeakRefs() {
  PreFree();
  BkObjectBase::DetachWeakRefs();
}

void CObjInstance::Free(bool keepSmallTable) {
  BkObjectBase::Free(keepSmallTable);
  delete this;
}

void CObjInstance::FreeOnCollectorThread(bool keepSmallTable, ReleaseBatch* batch) {
  FreePropertiesDeferred(keepSmallTable, batch);
  delete this;
}


CObjInstance* Instance_NewInRoom(int32_t objectIndex, float x, float y) {
  const int32_t id = ++LastInstanceId;
  auto* instance = new CObjInstance(x, y, id, objectIndex, true);
  IdMap().Insert(id, instance);
  if (RoomInstanceList* room = Room_GetActiveInstances()) room->instances.push_back(instance);
  GC_AddRootObject(instance);
  return instance;
}

CObjInstance* Instance_Create(int32_t objectIndex, float x, float y) {
  CObjInstance* instance = Instance_NewInRoom(objectIndex, x, y);
  instance->instanceFlags |= INSTANCE_FLAG_CREATED;
  return instance;
}

CObjInstance* Instance_FindById(int32_t id) {
  return IdMap().Find(id);
}

void Instance_RemoveFromGlobalLists(CObjInstance* instance) {
  InstanceCollections& collections = Instance_Collections();
  collections.set.Remove(instance);
  // The room's list must never hold a freed instance, whatever the set held.
  if (RoomInstanceList* room = Room_GetActiveInstances()) room->Remove(instance);
  DepthChangedList_Remove(instance);
  collections.array.Remove(instance);
}

void Instance_RemoveFromRoom(CObjInstance* instance) {
  Instance_RemoveFromGlobalLists(instance);
  instance->RemoveFromCollisionTree();
  if (instance->object) {
    Object_RemoveInstance(instance->object, instance);
    instance->object = nullptr;
  }
}

void Instance_DestroyAll() {
  const std::vector<CObjInstance*> instances = IdMap().Instances();
  for (CObjInstance* instance : instances) {
    GC_RemoveRootObject(instance);
    instance->Free(false);
  }
  IdMap().Clear();
}
