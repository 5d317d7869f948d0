// Instance records: creation, the id map, teardown.
#include "runner/instance/instance.h"

#include <unordered_map>
#include <vector>

#include "runner/instance/instance_collections.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/instance_id.h"

int32_t LastInstanceId = INSTANCE_ID_BASE - 1;

namespace {

// Never destroyed: instances still listed at exit stay reachable.
std::unordered_map<int32_t, CObjInstance*>& InstanceIdMap() {
  static auto* map = new std::unordered_map<int32_t, CObjInstance*>;
  return *map;
}

void InstanceIdMap_Remove(CObjInstance* instance) {
  auto& map = InstanceIdMap();
  auto it = map.find(instance->instanceId);
  if (it != map.end() && it->second == instance) map.erase(it);
}

}  // namespace

CObjInstance::CObjInstance(float x_, float y_, int32_t id, int32_t index, bool flag) : x(x_), y(y_) {
  state.xstart = state.xprevious = x_;
  state.ystart = state.yprevious = y_;
  instanceFlags |= INSTANCE_FLAG_DRAWN_BY_SEQUENCE;
  objectKind = OBJECT_KIND_INSTANCE;
  defaultSlotKind = KIND_UNSET;
  instanceId = id;
  prototype = InstancePrototype_Get();
  GC_RegisterNewObject(this);
  GC_WriteBarrier(this, prototype);
  SetObjectIndex(index, flag);
  UpdateSimpleDrawFlag();
}

CObjInstance::~CObjInstance() {
  if (!preFreed_) PreFree();
  delete state.pathTimeline;
  state.pathTimeline = nullptr;
  if (tableIndex >= 0) GCObjectTable_Remove(this);
}

void CObjInstance::SetObjectIndex(int32_t index, bool /*flag*/) {
  objectIndex = index;
  object = Object_GetRecord(index);
  if (!object) return;
  object->instances.push_back(this);
  // The object's template: mask, solidity, visibility, persistence, sprite, management.
  state.maskIndex = object->maskIndex;
  SetFlag(INSTANCE_FLAG_SOLID, (object->flags & OBJECT_RECORD_SOLID) != 0);
  SetFlag(INSTANCE_FLAG_VISIBLE, (object->flags & OBJECT_RECORD_VISIBLE) != 0);
  SetFlag(INSTANCE_FLAG_PERSISTENT, (object->flags & OBJECT_RECORD_PERSISTENT) != 0);
  SetSpriteIndex(object->spriteIndex);
  SetFlag(INSTANCE_FLAG_ROLLBACK_MANAGED, object->managed);
  MarkBoundsDirty();
}

void CObjInstance::PreFree() {
  preFreed_ = true;
  Instance_RemoveFromGlobalLists(this);
  InstanceIdMap_Remove(this);
  if (object) {
    Object_RemoveInstance(object, this);
    object = nullptr;
  }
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

int32_t Instance_GetId(const BkObjectBase* instance) {
  return static_cast<const CObjInstance*>(instance)->instanceId;
}

CObjInstance* Instance_Create(int32_t objectIndex) {
  const int32_t id = ++LastInstanceId;
  auto* instance = new CObjInstance(0.0f, 0.0f, id, objectIndex, false);
  InstanceIdMap()[id] = instance;
  if (RoomInstanceList* room = Room_GetActiveInstances()) room->instances.push_back(instance);
  GC_AddRootObject(instance);
  return instance;
}

CObjInstance* Instance_FindById(int32_t id) {
  const auto& map = InstanceIdMap();
  auto it = map.find(id);
  return it == map.end() ? nullptr : it->second;
}

void Instance_RemoveFromGlobalLists(CObjInstance* instance) {
  if (RoomInstanceList* room = Room_GetActiveInstances()) room->Remove(instance);
  InstanceCollections_Remove(instance);
  DepthChangedList_Remove(instance);
}

void Instance_DestroyAll() {
  std::vector<CObjInstance*> instances;
  for (const auto& [id, instance] : InstanceIdMap()) instances.push_back(instance);
  for (CObjInstance* instance : instances) {
    GC_RemoveRootObject(instance);
    instance->Free(false);
  }
  InstanceIdMap().clear();
}
