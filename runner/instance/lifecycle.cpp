// Creating, changing and destroying instances with their events.
//
// Order of events: created by a command, PreCreate, the variable struct, the created
// flag, Create; changed with events, Destroy, Clean Up, the change, PreCreate, Create;
// destroyed, Destroy, Clean Up, then the dead flag. The destroy-started flag is set
// before Destroy runs, so a Destroy handler that destroys or changes its own instance
// does not start the sequence again.
#include "runner/instance/lifecycle.h"

#include <strings.h>

#include "runner/instance/event_dispatch.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/instance_list.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/room/room.h"
#include "runner/value/gc_context.h"
#include "runner/room/room_state.h"
#include "runner/base/runtime_error.h"
#include "runner/value/array.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"

namespace {

bool Dispatch(CObjInstance* instance, int32_t type) { return Instance_PerformEventSafe(instance, instance, type, 0); }

// A copy of a method value's method, bound to `self`.
CScriptRef* CopyMethodBoundTo(const CScriptRef* from, BkObjectBase* self) {
  CScriptRef* to = ScriptRef_CopyUnbound(from);
  to->className = from->className;
  BkValue_ConstructStruct(to->boundSelf, self);
  GC_WriteBarrier(to, self);
  return to;
}

void Rebind(CScriptRef* method, BkObjectBase* self) {
  BkValue_Free(method->boundSelf);
  BkValue_ConstructStruct(method->boundSelf, self);
  GC_WriteBarrier(method, self);
}

CScriptRef* MethodBoundTo(const BkValue& value, const BkObjectBase* self) {
  if (BkValue_Kind(value) != KIND_STRUCT || !Object_IsMethod(value.obj)) return nullptr;
  auto* method = static_cast<CScriptRef*>(value.obj);
  const bool bound = BkValue_Kind(method->boundSelf) == KIND_STRUCT && method->boundSelf.obj == self;
  return bound ? method : nullptr;
}

// Steps 4 to 9 of creation, shared by the depth and layer forms. The layer forms give
// the struct and Create only to an instance whose PreCreate was dispatched.
CObjInstance* FinishCreation(CObjInstance* instance, BkObjectBase* sequenceInstance, BkObjectBase* variables,
                             bool createNeedsPreCreate) {
  if (sequenceInstance) {
    instance->instanceFlags |= INSTANCE_SEQUENCE_OWNED_MASK;
    instance->state.sequenceInstance = sequenceInstance;
    GC_WriteBarrier(instance, sequenceInstance);
  }
  const bool preCreated = Dispatch(instance, EVENT_PRE_CREATE);
  if (createNeedsPreCreate && !preCreated) return instance;
  Instance_ApplyVariableStruct(instance, variables);
  instance->instanceFlags |= INSTANCE_FLAG_CREATED;
  Dispatch(instance, EVENT_CREATE);
  return instance;
}

bool ObjectMissing(int32_t objectIndex, const char* message) {
  if (Object_Exists(objectIndex)) return false;
  ShowRuntimeError("%s%d", message, objectIndex);
  return true;
}

CObjInstance* CreateOnLayer(int32_t objectIndex, float x, float y, RoomLayer* layer, BkObjectBase* sequenceInstance,
                            BkObjectBase* variables) {
  CObjInstance* instance = Instance_NewInRoom(objectIndex, x, y);
  instance->state.depth = static_cast<float>(layer->depth);
  CurrentRoom_Get()->AddInstanceToLayer(layer, instance, 0);
  return FinishCreation(instance, sequenceInstance, variables, true);
}

// The precise point test: the instance's mask (turned box, ellipse or box) covers the
// point. Dead instances and instances waiting for a deferred destroy never match, nor do
// instances without a sprite or mask.
bool CoversPoint(CObjInstance* instance, float x, float y) { return instance->CollidesWithPoint(x, y, true); }

// Walks the current room's active list, reading each instance's successor before the
// action runs; the cursor keeps that successor valid whatever the action's events do.
template <typename F>
void ForEachCoveringPoint(float x, float y, F&& action) {
  RoomInstanceList* room = Room_GetActiveInstances();
  if (!room) return;
  InstanceListCursor cursor(&room->instances);
  while (CObjInstance* instance = cursor.Take())
    if (CoversPoint(instance, x, y)) action(instance);
}

}  // namespace

LifecycleState& Lifecycle_State() {
  static LifecycleState state;
  return state;
}

// [SECTION] Creation

CObjInstance* Instance_CreateAtDepth(int32_t objectIndex, float x, float y, int32_t depth,
                                     BkObjectBase* sequenceInstance, BkObjectBase* variables) {
  if (!Room_GetActiveInstances()) return nullptr;
  if (ObjectMissing(objectIndex, "Creating instance for non-existing object: ")) return nullptr;
  CObjInstance* instance = Instance_NewInRoom(objectIndex, x, y);
  instance->state.depth = static_cast<float>(depth);
  // Every instance of a room sits on a layer: the layer builtins find it there, and a
  // later change of its depth moves it between layers.
  if (CRoom* room = CurrentRoom_Get()) room->PlaceInstanceOnLayer(instance);
  return FinishCreation(instance, sequenceInstance, variables, false);
}

CObjInstance* Instance_CreateOnLayerId(int32_t objectIndex, float x, float y, int32_t layerId,
                                       BkObjectBase* sequenceInstance, BkObjectBase* variables) {
  CRoom* room = CurrentRoom_Get();
  if (!room || !Room_GetActiveInstances()) return nullptr;
  if (ObjectMissing(objectIndex, "Creating instance for non-existing object: ")) return nullptr;
  RoomLayer* layer = room->FindLayerById(layerId);
  if (!layer) {
    ShowRuntimeError("instance_create_layer :: specified layer (%d) does not exist", layerId);
    return nullptr;
  }
  return CreateOnLayer(objectIndex, x, y, layer, sequenceInstance, variables);
}

CObjInstance* Instance_CreateOnLayerName(int32_t objectIndex, float x, float y, const char* layerName,
                                         BkObjectBase* sequenceInstance, BkObjectBase* variables) {
  CRoom* room = CurrentRoom_Get();
  if (!room || !Room_GetActiveInstances()) return nullptr;
  if (ObjectMissing(objectIndex, "Creating instance for non-existing object: ")) return nullptr;
  RoomLayer* layer = nullptr;
  for (RoomLayer& candidate : room->layers)
    if (layerName && strcasecmp(candidate.name.c_str(), layerName) == 0) {
      layer = &candidate;
      break;
    }
  if (!layer) {
    ShowRuntimeError("instance_create_layer :: specified layer \"%s\" does not exist", layerName ? layerName : "");
    return nullptr;
  }
  return CreateOnLayer(objectIndex, x, y, layer, sequenceInstance, variables);
}

void Instance_ApplyVariableStruct(CObjInstance* instance, BkObjectBase* variables) {
  if (!variables || !variables->properties) return;
  GCContextScope scope(instance);
  // Entries are read afresh each step: a write may grow the instance, never the struct.
  for (int32_t i = 0; variables->properties && i < variables->properties->capacity; ++i) {
    const PropertyEntry entry = variables->properties->entries[i];
    if (entry.hash == 0) continue;
    const int32_t slotId = PropertyEntry_SlotId(entry);
    BkValue* member = entry.value;
    if (!instance->SetVariable(slotId, ARRAY_INDEX_NONE, *member)) continue;
    CScriptRef* shared = MethodBoundTo(*member, variables);
    if (!shared) continue;
    BkValue own;
    BkValue_ConstructStruct(own, CopyMethodBoundTo(shared, instance));
    instance->SetVariable(slotId, ARRAY_INDEX_NONE, own);
    Rebind(shared, instance);
  }
}

// [SECTION] Change of object

void CObjInstance::ChangeWithEvents(BkObjectBase* self, int32_t objectIndex, bool runEvents) {
  if (ObjectMissing(objectIndex, "Asking to change into non-existing object: ")) return;
  CObjInstance* instance = Instance_Cast(self);
  if (instance && instance->objectIndex == objectIndex) return;
  if (!instance) {
    ShowRuntimeError("not an instance");
    return;
  }
  if (!runEvents) {
    instance->ChangeObjectPending(objectIndex);
    return;
  }
  if (!(instance->instanceFlags & INSTANCE_FLAG_DESTROY_STARTED)) {
    Dispatch(instance, EVENT_DESTROY);
    Dispatch(instance, EVENT_CLEAN_UP);
  }
  instance->ChangeObjectPending(objectIndex);
  Dispatch(instance, EVENT_PRE_CREATE);
  Dispatch(instance, EVENT_CREATE);
}

void Instance_ChangeAtPoint(float x, float y, int32_t objectIndex, bool runEvents) {
  if (ObjectMissing(objectIndex, "Asking to change into non-existing object: ")) return;
  ForEachCoveringPoint(x, y, [&](CObjInstance* instance) { CObjInstance::ChangeWithEvents(instance, objectIndex, runEvents); });
}

// [SECTION] Destruction

void CObjInstance::DestroyWithEvents(BkObjectBase* self) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) {
    ShowRuntimeError("not an instance");
    return;
  }
  if (instance->instanceFlags & INSTANCE_FLAG_DESTROY_STARTED) return;
  instance->instanceFlags |= INSTANCE_FLAG_DESTROY_STARTED;
  Dispatch(instance, EVENT_DESTROY);
  Dispatch(instance, EVENT_CLEAN_UP);
  instance->instanceFlags |= INSTANCE_FLAG_DESTROYED;
  ++Lifecycle_State().deadCount;
  InstanceListMarks& marks = InstanceLists_Changed();
  if (instance->instanceFlags & INSTANCE_FLAG_DEACTIVATED)
    marks.deactivatedChanged = true;
  else
    marks.activeChanged = true;
}

void Instance_DestroyAtPoint(float x, float y) {
  ForEachCoveringPoint(x, y, [](CObjInstance* instance) { CObjInstance::DestroyWithEvents(instance); });
}
