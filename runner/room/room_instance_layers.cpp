// Instances on layers: every instance in a room sits on one layer through an instance
// element, and its depth follows the layer's depth.
#include <algorithm>
#include <cmath>

#include "runner/instance/instance.h"
#include "runner/room/room.h"
#include "runner/base/console.h"
#include "runner/base/runtime_error.h"

namespace {

// An instance on a UI layer belongs to collision space 1; on a GUI-space layer also to 2.
void BindElement(LayerElement& element, const RoomLayer& layer, CObjInstance* instance) {
  element.runtimeBuilt = true;  // for an instance element: it holds its instance
  element.instanceId = instance->instanceId;
  instance->instanceFlags |= INSTANCE_FLAG_ON_LAYER;
  instance->state.layerId = layer.id;
  instance->SetCollisionSpaceFlags((layer.kind != 1 ? INSTANCE_FLAG_COLLISION_SPACE_1 : 0u) |
                                   (layer.kind == 4 ? INSTANCE_FLAG_COLLISION_SPACE_2 : 0u));
}

int32_t TruncatedDepth(const CObjInstance* instance) { return static_cast<int32_t>(instance->state.depth); }

void MoveElementToEnd(RoomLayer& layer, const LayerElement* element) {
  auto position = layer.elements.Locate(element);
  if (position != layer.elements.end()) layer.elements.move(layer.elements.end(), position);
}

bool HoldsDeactivatedInstance(const LayerElement& element) {
  if (element.type != LAYER_ELEMENT_INSTANCE) return false;
  const CObjInstance* instance = Instance_FindById(element.instanceId);
  return instance && (instance->instanceFlags & INSTANCE_FLAG_DEACTIVATED);
}

}  // namespace

void CRoom::AddInstanceToLayer(RoomLayer* layer, CObjInstance* instance, int32_t orderKey) {
  if (!layer || !instance || (instance->instanceFlags & INSTANCE_FLAG_ON_LAYER)) return;
  RoomLayer* placedLayer = nullptr;
  if (LayerElement* placed = FindInstanceElement(instance->instanceId, &placedLayer)) {
    if (placed->runtimeBuilt) {
      ReportScriptWarning("Attempting to add instance %d multiple times to a layer\n", instance->instanceId);
      return;
    }
    // The room data placed it: the element stays where the data put it.
    BindElement(*placed, *placedLayer, instance);
    instance->state.depth = static_cast<float>(placedLayer->depth);
    const bool deactivated = instance->instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST;
    if (deactivated && placedLayer->kind == 1)
      MoveElementToEnd(*placedLayer, placed);
    return;
  }
  LayerElement element;
  element.type = LAYER_ELEMENT_INSTANCE;
  element.id = ElementIds_Next();
  element.orderKey = orderKey;
  BindElement(element, *layer, instance);
  instance->state.depth = static_cast<float>(layer->depth);
  InsertElement(*layer, element, (instance->instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST) != 0);
}

void CRoom::PlaceInstanceOnLayer(CObjInstance* instance) {
  if (!instance || (instance->instanceFlags & INSTANCE_FLAG_ON_LAYER)) return;
  RoomLayer* layer = instance->state.layerId != -1 ? FindLayerById(instance->state.layerId) : nullptr;
  if (!layer) {
    const int32_t depth = TruncatedDepth(instance);
    layer = FindLayerAtDepth(depth, true);
    if (!layer) layer = CreateDynamicLayer(depth);
  }
  AddInstanceToLayer(layer, instance, 0);
}

void CRoom::RemoveInstanceFromLayer(CObjInstance* instance) {
  // An instance on no layer has no element to look for.
  if (!instance || !(instance->instanceFlags & INSTANCE_FLAG_ON_LAYER)) return;
  if (RoomLayer* layer = FindLayerById(instance->state.layerId)) return DetachInstanceElement(layer, instance);
  // Its layer went without it: only its own record of the layer is left to clear.
  instance->state.layerId = -1;
  instance->instanceFlags &= ~INSTANCE_FLAG_ON_LAYER;
  instance->SetCollisionSpaceFlags(0);
}

void CRoom::DetachInstanceElement(RoomLayer* layer, CObjInstance* instance) {
  if (!layer || !instance || !(instance->instanceFlags & INSTANCE_FLAG_ON_LAYER)) return;
  LayerElement* element = FindInstanceElement(instance->instanceId);
  if (!element || !element->Layer()) return;
  if (element->Layer() != layer) {
    // The id may be held twice (an element the room data placed for the instance still
    // waits elsewhere): the layer's own element is the one to take.
    auto own = layer->elements.FindInstance(instance->instanceId);
    if (own == layer->elements.end()) {
      DebugConsole_Printf("Layer system integrity compromised, instance %d not on layer %d\n", instance->instanceId,
                          layer->id);
      return;
    }
    element = &*own;
  }
  // Out of the maps and the list, back to the instance-element pool.
  layer->elements.erase(layer->elements.Locate(element));
  instance->instanceFlags &= ~INSTANCE_FLAG_ON_LAYER;
  instance->SetCollisionSpaceFlags(0);
  instance->state.layerId = -1;
  if (layer->dynamic && layer->elements.empty()) DestroyLayer(layer->id);
}

void CRoom::StartLayers() {
  // Elements the room data placed find their instances by id; an instance already on a
  // layer leaves that layer's element for the placed one.
  std::vector<int32_t> placedIds;
  for (const RoomLayer& layer : layers)
    for (const LayerElement& element : layer.elements)
      if (element.type == LAYER_ELEMENT_INSTANCE && !element.runtimeBuilt && element.instanceId >= 0)
        placedIds.push_back(element.instanceId);
  for (int32_t id : placedIds) {
    CObjInstance* instance = Instance_FindById(id);
    if (!instance) continue;
    if (instance->instanceFlags & INSTANCE_FLAG_ON_LAYER) RemoveInstanceFromLayer(instance);
    RoomLayer* layer = nullptr;
    if (LayerElement* element = FindInstanceElement(id, &layer)) BindElement(*element, *layer, instance);
  }
  for (InstanceList* list : {&instanceLists.instances, &instanceLists.deactivated})
    for (CObjInstance* instance : list->ToVector()) PlaceInstanceOnLayer(instance);

  // Placed elements whose instance never came are dropped.
  std::vector<int32_t> unbound;
  for (const RoomLayer& layer : layers)
    for (const LayerElement& element : layer.elements)
      if (element.type == LAYER_ELEMENT_INSTANCE && !element.runtimeBuilt) unbound.push_back(element.id);
  for (int32_t id : unbound) RemoveElement(id);
  // On room layers the elements of deactivated instances go to the end, keeping their order.
  for (RoomLayer& layer : layers) {
    if (layer.kind != 1) continue;
    std::vector<LayerElementList::iterator> asleep;
    for (auto element = layer.elements.begin(); element != layer.elements.end(); ++element)
      if (HoldsDeactivatedInstance(*element)) asleep.push_back(element);
    for (auto element : asleep) layer.elements.move(layer.elements.end(), element);
  }
}

void CRoom::UpdateInstanceDepth(CObjInstance* instance) {
  if (!instance || !(instance->instanceFlags & INSTANCE_FLAG_ON_LAYER)) return;
  RoomLayer* layer = FindLayerById(instance->state.layerId);
  if (!layer) return;
  const int32_t depth = TruncatedDepth(instance);
  if (layer->depth == depth) return;
  // A single instance moving a little takes its dynamic layer along, so that a moving
  // instance does not make and destroy layers every step.
  if (std::fabs(instance->state.depth - static_cast<float>(layer->depth)) < 20.0f && layer->dynamic &&
      layer->elements.size() == 1) {
    if (layer->elements.front().type == LAYER_ELEMENT_INSTANCE && layer->elements.front().instanceId == instance->instanceId)
      SetLayerDepth(layer->id, depth, true);
    return;
  }
  RemoveInstanceFromLayer(instance);
  instance->state.layerId = -1;
  PlaceInstanceOnLayer(instance);
}

void CRoom::SetLayerDepth(int32_t layerId, int32_t depth, bool merge) {
  RoomLayer* found = FindLayerById(layerId);
  if (!found || found->depth == depth) return;
  const bool canMerge = merge && found->dynamic;
  const int32_t kind = found->kind;
  const bool shallower = depth < found->depth;
  found->depth = depth;
  // Shallower: before the layers of the new depth; deeper: after them. The walk stops at a
  // layer of another kind, so room layers never pass UI layers; a dynamic layer met at
  // exactly the new depth takes the moving layer in when merging.
  RoomLayer* before = found->link.next;  // the layer the moved one goes in front of
  if (shallower) {
    for (RoomLayer* other = found->link.prev; other && other->kind == kind && other->depth >= depth; other = other->link.prev) {
      if (canMerge && other->depth == depth && other->dynamic) return MergeLayerInto(found, other);
      before = other;
    }
  } else {
    for (RoomLayer* other = found->link.next; other && other->kind == kind && other->depth <= depth; other = other->link.next) {
      if (canMerge && other->depth == depth && other->dynamic) return MergeLayerInto(found, other);
      before = other->link.next;
    }
  }
  layers.Move(RoomLayerList::const_iterator{before, &layers}, found);
  for (LayerElement& element : found->elements)
    if (element.type == LAYER_ELEMENT_INSTANCE)
      if (CObjInstance* instance = Instance_FindById(element.instanceId)) instance->state.depth = static_cast<float>(depth);
}

void CRoom::MergeLayerInto(RoomLayer* sourceLayer, RoomLayer* targetLayer) {
  RoomLayer& source = *sourceLayer;
  RoomLayer& target = *targetLayer;
  auto inDeactivatedList = [](const LayerElement& element) {
    if (element.type != LAYER_ELEMENT_INSTANCE) return false;
    const CObjInstance* instance = Instance_FindById(element.instanceId);
    return instance && (instance->instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST);
  };
  auto isActiveInstance = [&](const LayerElement& element) {
    return element.type == LAYER_ELEMENT_INSTANCE && !inDeactivatedList(element);
  };
  for (LayerElement& element : source.elements) {
    if (element.type != LAYER_ELEMENT_INSTANCE) continue;
    if (CObjInstance* instance = Instance_FindById(element.instanceId)) {
      instance->state.layerId = target.id;
      instance->state.depth = static_cast<float>(target.depth);
    }
  }
  // The room-layer order holds: active instances, other elements, deactivated instances.
  // Positions in the target are taken before anything moves in, each group keeping its
  // own order.
  LayerElementList& list = target.elements;
  auto leadEnd = list.begin();
  while (leadEnd != list.end() && isActiveInstance(*leadEnd)) ++leadEnd;
  auto firstAsleep = leadEnd;
  while (firstAsleep != list.end() && !(firstAsleep->type == LAYER_ELEMENT_INSTANCE && inDeactivatedList(*firstAsleep)))
    ++firstAsleep;
  const auto front = list.begin();
  std::vector<LayerElementList::iterator> active, others, asleep;
  for (auto element = source.elements.begin(); element != source.elements.end(); ++element) {
    if (element->type != LAYER_ELEMENT_INSTANCE)
      others.push_back(element);
    else
      (inDeactivatedList(*element) ? asleep : active).push_back(element);
  }
  for (auto element : active) list.take(front, source.elements, element);
  for (auto element : others) list.take(leadEnd, source.elements, element);
  for (auto element : asleep) list.take(firstAsleep, source.elements, element);
  layers.erase(RoomLayerList::const_iterator{sourceLayer, &layers});
}
