// Layer builtins on elements of any kind: listing a layer's elements, an element's layer
// and kind, and moving an element to another layer.
#include <algorithm>
#include <vector>

#include "runner/room/resource_args.h"
#include "runner/instance/instance.h"
#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_builtins.h"
#include "runner/room/room.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"

namespace {

// An instance element whose instance is dead or waiting for its deferred destruction is
// on its way out and is not listed.
bool IsLeaving(const LayerElement& element) {
  if (element.type != LAYER_ELEMENT_INSTANCE || !element.runtimeBuilt) return false;
  const CObjInstance* instance = Instance_FindById(element.instanceId);
  return instance && instance->IsGone();
}

// On a room layer an instance element stands among the active instances at the front or
// among the deactivated ones at the back.
void PlaceByActivation(RoomLayer& layer, int32_t elementId, const CObjInstance& instance) {
  if (layer.kind != 1) return;
  auto& list = layer.elements;
  auto found = list.FindById(elementId);
  if (found == list.end()) return;
  list.move((instance.instanceFlags & INSTANCE_FLAG_DEACTIVATED) ? list.end() : list.begin(), found);
}

}  // namespace

ZV_LAYER_BUILTIN_IMPL(layer_get_all_elements) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 1, "layer_get_all_elements() - takes one argument")) return;
  CRoom* room = Room_GetLayerTarget();
  if (!room) return;
  const RoomLayer* layer = LayerArg_Find(room, args, 0);
  if (!layer) {
    ReportScriptWarning("%s", "layer_get_all_elements() - can't find specified layer\n");
    return;
  }
  std::vector<int32_t> ids;
  for (const LayerElement& element : layer->elements)
    if (!IsLeaving(element)) ids.push_back(element.id);
  Result_SetEmptyArray(result);
  if (ids.empty()) return;
  ValueArray_EnsureLength(result.arr, static_cast<int32_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) {
    BkValue* element = ValueArray_At(result.arr, static_cast<int32_t>(i));
    element->flags = 0;
    BkValue_ConstructInt(*element, ids[i]);
  }
}

ZV_LAYER_BUILTIN_IMPL(layer_get_element_layer) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 1, "layer_get_element_layer() - takes a single parameter")) return;
  CRoom* room = Room_GetLayerTarget();
  if (!room) {
    ReportScriptWarning("%s", "layer_get_element_layer() - room is invalid\n");
    return;
  }
  RoomLayer* layer = nullptr;
  if (!ElementArg_Find(room, args, 0, &layer)) {
    ReportScriptWarning("%s", "layer_get_element_layer() - can't find specified element\n");
    return;
  }
  // Every element this room finds lies on one of its layers.
  BkValue_AssignReal(result, layer->id);
}

ZV_LAYER_BUILTIN_IMPL(layer_get_element_type) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 1, "layer_get_element_type() - takes a single parameter")) return;
  CRoom* room = Room_GetLayerTarget();
  if (!room) {
    ReportScriptWarning("%s", "layer_get_element_type() - room is invalid\n");
    return;
  }
  const LayerElement* element = ElementArg_Find(room, args, 0);
  if (!element) {
    ReportScriptWarning("%s", "layer_get_element_type() - can't find specified element\n");
    return;
  }
  BkValue_AssignReal(result, element->type);
}

ZV_LAYER_BUILTIN_IMPL(layer_element_move) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 2, "layer_element_move() - takes two parameters")) return;
  CRoom* room = Room_GetLayerTarget();
  if (!room) {
    ReportScriptWarning("%s", "layer_element_move() - room is invalid\n");
    return;
  }
  RoomLayer* from = nullptr;
  LayerElement* found = ElementArg_Find(room, args, 0, &from);
  if (!found) {
    ReportScriptWarning("%s", "layer_element_move() - can't find specified element\n");
    return;
  }
  RoomLayer* to = LayerArg_Find(room, args, 1);
  if (!to) {
    ReportScriptWarning("%s", "layer_element_move() - can't find target layer\n");
    return;
  }
  if (to == from) return;
  // The old layer stays even when the move empties it.
  const LayerElement element = *found;
  from->elements.erase(from->elements.Locate(found));
  CObjInstance* instance =
      element.type == LAYER_ELEMENT_INSTANCE && element.runtimeBuilt ? Instance_FindById(element.instanceId) : nullptr;
  if (instance) {
    instance->state.layerId = to->id;
    instance->instanceFlags |= INSTANCE_FLAG_ON_LAYER;
    instance->SetCollisionSpaceFlags((to->kind != 1 ? INSTANCE_FLAG_COLLISION_SPACE_1 : 0u) |
                                     (to->kind == 4 ? INSTANCE_FLAG_COLLISION_SPACE_2 : 0u));
  }
  room->InsertElement(*to, element, false);
  if (instance) PlaceByActivation(*to, element.id, *instance);
}
