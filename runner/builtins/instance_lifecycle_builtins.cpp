// Creating, copying, changing and destroying instances from scripts: instance_copy,
// instance_create_depth, instance_create_layer, instance_destroy, instance_change,
// position_change, position_destroy.
#include "runner/builtins/collision_builtin_support.h"
#include "runner/builtins/collision_builtins.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_types.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_iterator.h"
#include "runner/instance/instance_queries.h"
#include "runner/instance/lifecycle.h"
#include "runner/instance/room_instances.h"
#include "runner/room/room.h"
#include "runner/room/room_state.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/object.h"
#include "runner/value/value_holder.h"

bool& Options_AllowDeprecatedFunctions() {
  static bool allowed = true;
  return allowed;
}

void F_instance_copy(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  BkValue_AssignReal(result, -1.0);
  FixedArguments<1> a(argc, args);
  const bool performEvents = BkGB(a.data(), 0);
  CObjInstance* source = Instance_Cast(self);
  if (!Room_GetActiveInstances()) return;
  if (!source) {
    ShowRuntimeError("instance_copy : source is not an instance");
    return;
  }
  CObjInstance* copy = Instance_NewInRoom(source->objectIndex, source->x, source->y);
  const int32_t id = copy->instanceId;
  copy->CopyFrom(source, true);
  copy->instanceId = id;
  // The copy is on no layer, in no tree and in no deactivated list yet, whatever the
  // source's flags said: the room and the trees enter it themselves.
  copy->instanceFlags &= ~(INSTANCE_FLAG_ON_LAYER | INSTANCE_FLAG_IN_COLLISION_TREE | INSTANCE_FLAG_IN_DEACTIVATED_LIST);
  copy->MarkBoundsDirty();
  copy->RefreshSpatialEntry();
  if (CRoom* room = CurrentRoom_Get()) room->PlaceInstanceOnLayer(copy);
  if (performEvents) {
    Instance_PerformEventSafe(copy, copy, EVENT_PRE_CREATE, 0);
    copy->instanceFlags |= INSTANCE_FLAG_CREATED;
    Instance_PerformEventSafe(copy, copy, EVENT_CREATE, 0);
  }
  CollisionResult_SetInstance(result, copy);
}

namespace {

// The fifth argument of the create builtins: a struct of variables, or nothing.
BkObjectBase* VariablesArgument(int argc, BkValue* args) {
  if (argc < 5) return nullptr;
  const BkValue& v = args[4];
  if (BkValue_Kind(v) == KIND_STRUCT && v.obj) return v.obj;
  if (BkValue_Kind(v) != KIND_UNDEFINED) ShowRuntimeError("argument 5 needs to be a struct");
  return nullptr;
}

}  // namespace

void F_instance_create_depth(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_Free(result);
  BkValue_ConstructRef(result, REFTYPE_INSTANCE, -1);
  if (argc < 4 || !args) {
    ShowRuntimeError("Insufficient arguments for instance_create_depth");
    return;
  }
  BkObjectBase* variables = VariablesArgument(argc, args);
  const float x = BkGF(args, 0), y = BkGF(args, 1);
  const int32_t depth = BkGI32(args, 2), objectIndex = BkGI32(args, 3);
  if (CObjInstance* instance = Instance_CreateAtDepth(objectIndex, x, y, depth, nullptr, variables))
    CollisionResult_SetInstance(result, instance);
}

void F_instance_create_layer(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  BkValue_Free(result);
  BkValue_ConstructRef(result, REFTYPE_INSTANCE, -1);
  if (argc < 4 || !args) {
    ShowRuntimeError("Insufficient arguments for instance_create_layer");
    return;
  }
  BkObjectBase* variables = VariablesArgument(argc, args);
  const float x = BkGF(args, 0), y = BkGF(args, 1);
  const int32_t objectIndex = BkGI32(args, 3);
  CObjInstance* instance =
      BkValue_Kind(args[2]) == KIND_STRING
          ? Instance_CreateOnLayerName(objectIndex, x, y, BkGS(args, 2), nullptr, variables)
          : Instance_CreateOnLayerId(objectIndex, x, y, BkGI32(args, 2), nullptr, variables);
  CollisionResult_SetInstance(result, instance);  // noone when nothing was made
}

void Instance_DestroyById(BkObjectBase* self, BkObjectBase* other, int32_t id, bool executeEvent,
                          bool /*deferAllowedOff*/) {
  // No rollback session exists, so nothing is ever deferred. Destroying runs events that
  // may create or destroy instances: collect first.
  std::vector<CObjInstance*> targets;
  InstanceIterator it;
  it.Start(id, self, other);
  for (; BkObjectBase* current = it.Current(); it.Advance())
    if (CObjInstance* instance = Instance_Cast(current)) targets.push_back(instance);
  for (CObjInstance* instance : targets) {
    if (instance->instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED)) continue;
    if (executeEvent) {
      CObjInstance::DestroyWithEvents(instance);
    } else if (!(instance->instanceFlags & INSTANCE_FLAG_DESTROY_STARTED)) {
      instance->instanceFlags |= INSTANCE_FLAG_DESTROY_STARTED;
      Instance_PerformEventSafe(instance, instance, EVENT_CLEAN_UP, 0);
      instance->instanceFlags |= INSTANCE_FLAG_DESTROYED;
      ++Lifecycle_State().deadCount;
      InstanceLists_Changed().activeChanged = true;
    }
  }
}

void Instance_DestroyFromArgs(BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  if (argc <= 0 || !args) {
    Instance_DestroyById(self, other, -1, true, false);
    return;
  }
  const bool executeEvent = argc >= 2 ? BkGB(args, 1) : true;
  const BkValue& target = args[0];
  const CObjInstance* instance = BkValue_Kind(target) == KIND_STRUCT ? Instance_Cast(target.obj) : nullptr;
  const int32_t id = instance ? instance->instanceId : BkGI32(args, 0);
  Instance_DestroyById(self, other, id, executeEvent, false);
}

void F_instance_destroy(BkValue&, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  Instance_DestroyFromArgs(self, other, argc, args);
}

void F_instance_change(BkValue&, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  if (!Options_AllowDeprecatedFunctions()) {
    ShowRuntimeError("Calling instance_change when it is marked as deprecated");
    return;
  }
  if (!Instance_Cast(self)) {
    ShowRuntimeError("instance_change() can only be called from an instance\n");
    return;
  }
  const int32_t objectIndex = BkGI32(a.data(), 0);
  const bool performEvents = BkGB(a.data(), 1);
  CObjInstance::ChangeWithEvents(self, objectIndex, performEvents);
}

void F_position_change(BkValue&, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<4> a(argc, args);
  if (!Options_AllowDeprecatedFunctions()) {
    ShowRuntimeError("Calling position_change when it is marked as deprecated");
    return;
  }
  const float x = BkGF(a.data(), 0), y = BkGF(a.data(), 1);
  const int32_t objectIndex = BkGI32(a.data(), 2);
  Instance_ChangeAtPoint(x, y, objectIndex, BkGB(a.data(), 3));
}

void F_position_destroy(BkValue&, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const float x = BkGF(a.data(), 0), y = BkGF(a.data(), 1);
  Instance_DestroyAtPoint(x, y);
}
