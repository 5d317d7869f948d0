// Layer builtins on the instances of a layer: add, test, destroy, activate, deactivate.
#include <algorithm>
#include <vector>

#include "runner/room/resource_args.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/object_table.h"
#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_builtins.h"
#include "runner/room/room.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"

namespace {

constexpr int32_t kFirstInstanceId = 100000;

// The instance an element holds in the room in play, null for other elements and for
// elements that only name an id (a room not entered yet).
CObjInstance* BoundInstance(const LayerElement& element) {
  if (element.type != LAYER_ELEMENT_INSTANCE || !element.runtimeBuilt) return nullptr;
  return Instance_FindById(element.instanceId);
}

// Another room than the current one holds ids only: its instance element for the id
// moves to the layer, and the room binds it to the instance when it is entered.
void AddInstanceIdToRoom(CRoom& room, int32_t layerId, int32_t instanceId) {
  if (LayerElement* old = room.FindInstanceElement(instanceId)) room.RemoveElement(old->id);
  RoomLayer* layer = room.FindLayerById(layerId);
  if (!layer) return;  // the old element emptied and took a dynamic target layer with it
  LayerElement element;
  element.type = LAYER_ELEMENT_INSTANCE;
  element.instanceId = instanceId;
  element.id = ElementIds_Next();
  room.InsertElement(*layer, element, false);
}

// Sets or clears deactivated on the instances of a layer, from the head (deactivating) or
// from the tail (activating), stopping at the first one already in the wanted state: on a
// room layer the active instances lead and the deactivated ones trail.
void SetLayerInstancesDeactivated(const RoomLayer& layer, bool deactivate) {
  std::vector<int32_t> ids;
  for (const LayerElement& element : layer.elements)
    if (element.type == LAYER_ELEMENT_INSTANCE && element.runtimeBuilt) ids.push_back(element.instanceId);
  if (!deactivate) std::reverse(ids.begin(), ids.end());
  for (int32_t id : ids) {
    CObjInstance* instance = Instance_FindById(id);
    if (!instance) continue;
    const bool deactivated = (instance->instanceFlags & INSTANCE_FLAG_DEACTIVATED) != 0;
    if (deactivated == deactivate) return;
    instance->SetDeactivated(deactivate);
    InstanceCollections_AddToSet(instance);
  }
}

}  // namespace

ZV_LAYER_BUILTIN_IMPL(layer_add_instance) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 2, "layer_add_instance() - wrong number of arguments")) return;
  CRoom* room = Room_GetLayerTarget();
  RoomLayer* layer = LayerArg_Find(room, args, 0);
  if (!layer) {
    ShowRuntimeError("layer_add_instance() - could not find specified layer in current room");
    return;
  }
  const int32_t layerId = layer->id;
  const int32_t instanceId = BkGI32(args, 1);
  if (room != Room_Current().record) {
    AddInstanceIdToRoom(*room, layerId, instanceId);
    return;
  }
  CObjInstance* instance = Instance_FindById(instanceId);
  if (!instance) {
    ShowRuntimeError("layer_add_instance() - could not find specified instance");
    return;
  }
  // Already there: taking it off could empty and destroy the very layer it goes back to.
  if ((instance->instanceFlags & INSTANCE_FLAG_ON_LAYER) && instance->state.layerId == layerId) return;
  room->RemoveInstanceFromLayer(instance);
  instance->state.layerId = -1;
  room->AddInstanceToLayer(room->FindLayerById(layerId), instance, 0);
}

ZV_LAYER_BUILTIN_IMPL(layer_has_instance) {
  BkValue_AssignBool(result, false);
  if (!LayerArgs_CheckCount(argc, 2, "layer_has_instance() - wrong number of arguments")) return;
  RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0);
  if (!layer) {
    ReportScriptWarning("%s", "layer_has_instance() - could not find specified layer in current room\n");
    return;
  }
  const int32_t layerId = layer->id;
  const int32_t value = BkGI32(args, 1);
  if (value >= kFirstInstanceId) {
    const CObjInstance* instance = Instance_FindById(value);
    if (!instance) {
      ReportScriptWarning("%s", "layer_has_instance() - could not find specified instance\n");
      return;
    }
    if ((instance->instanceFlags & INSTANCE_FLAG_ON_LAYER) && instance->state.layerId == layerId)
      BkValue_AssignBool(result, true);
    return;
  }
  // An object index: any instance on the layer of that object or of a descendant.
  for (const LayerElement& element : layer->elements) {
    const CObjInstance* instance = BoundInstance(element);
    if (instance && Object_IsOrDescendsFrom(instance->objectIndex, value)) {
      BkValue_AssignBool(result, true);
      return;
    }
  }
}

ZV_LAYER_BUILTIN_IMPL(layer_instance_get_instance) {
  Result_SetRef(result, REFTYPE_INSTANCE, -4);
  if (!LayerArgs_CheckCount(argc, 1, "layer_instance_get_instance() - wrong number of arguments")) return;
  const LayerElement* element = ElementArg_Find(Room_GetLayerTarget(), args, 0);
  if (element && element->type == LAYER_ELEMENT_INSTANCE) Result_SetRef(result, REFTYPE_INSTANCE, element->instanceId);
}

ZV_LAYER_BUILTIN_IMPL(layer_destroy_instances) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 1, "layer_destroy_instances() - takes one argument")) return;
  CRoom* room = Room_GetLayerTarget();
  if (!room) return;
  RoomLayer* layer = LayerArg_Find(room, args, 0);
  if (!layer) {
    ReportScriptWarning("%s", "layer_destroy_instances() - can't find specified layer\n");
    return;
  }
  std::vector<int32_t> elementIds;
  for (const LayerElement& element : layer->elements)
    if (element.type == LAYER_ELEMENT_INSTANCE) elementIds.push_back(element.id);
  // Destroy events may change the room's layers: each element is looked up again, and
  // the layer stays even when it is dynamic and left empty.
  for (int32_t elementId : elementIds) {
    const LayerElement* element = room->FindElementById(elementId);
    if (!element) continue;
    CObjInstance* instance = BoundInstance(*element);
    room->RemoveElement(elementId, false);
    if (!instance) continue;
    instance->instanceFlags &= ~INSTANCE_FLAG_ON_LAYER;
    instance->SetCollisionSpaceFlags(0);
    instance->state.layerId = -1;
    CObjInstance::DestroyWithEvents(instance);
  }
}

ZV_LAYER_BUILTIN_IMPL(instance_activate_layer) {
  BkValue_AssignReal(result, 0);
  if (!LayerArgs_CheckCount(argc, 1, "instance_activate_layer() - wrong number of arguments")) return;
  if (const RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0)) SetLayerInstancesDeactivated(*layer, false);
}

ZV_LAYER_BUILTIN_IMPL(instance_deactivate_layer) {
  BkValue_AssignReal(result, 0);
  if (!LayerArgs_CheckCount(argc, 1, "instance_deactivate_layer() - wrong number of arguments")) return;
  if (const RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0)) SetLayerInstancesDeactivated(*layer, true);
}
