// Instances on layers: every instance in a room sits on one layer through an instance
// element, and its depth follows the layer's depth.
#include <algorithm>
#include <cmath>

#include "runner/instance/instance.h"
#include "runner/room/room.h"
#include "runner/script/runtime.h"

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

bool HoldsInstance(const LayerElement& element, int32_t instanceId) {
  return element.type == LAYER_ELEMENT_INSTANCE && element.runtimeBuilt && element.instanceId == instanceId;
}

// The element that holds this instance (bound), null when none. The layer the instance
// names is searched first: it is where the element is unless a layer change lost track.
LayerElement* BoundElementOf(CRoom& room, const CObjInstance* instance, RoomLayer** layerOut) {
  RoomLayer* named = room.FindLayerById(instance->state.layerId);
  for (RoomLayer* layer = named; layer; layer = nullptr)
    for (LayerElement& element : layer->elements)
      if (HoldsInstance(element, instance->instanceId)) {
        if (layerOut) *layerOut = layer;
        return &element;
      }
  for (RoomLayer& layer : room.layers) {
    if (&layer == named) continue;
    for (LayerElement& element : layer.elements)
      if (HoldsInstance(element, instance->instanceId)) {
        if (layerOut) *layerOut = &layer;
        return &element;
      }
  }
  return nullptr;
}

// A set of instance ids as bits over the span of the ids it holds: one test per element
// when a layer is swept.
class InstanceIdSet {
 public:
  explicit InstanceIdSet(const std::vector<CObjInstance*>& instances) {
    if (instances.empty()) return;
    first_ = last_ = instances.front()->instanceId;
    for (const CObjInstance* instance : instances) {
      first_ = std::min(first_, instance->instanceId);
      last_ = std::max(last_, instance->instanceId);
    }
    bits_.assign(static_cast<size_t>(last_ - first_) + 1, false);
    for (const CObjInstance* instance : instances) bits_[static_cast<size_t>(instance->instanceId - first_)] = true;
  }
  bool Contains(int32_t id) const {
    return !bits_.empty() && id >= first_ && id <= last_ && bits_[static_cast<size_t>(id - first_)];
  }

 private:
  int32_t first_ = 0, last_ = -1;
  std::vector<bool> bits_;
};

void MoveElementToEnd(RoomLayer& layer, size_t index) {
  std::rotate(layer.elements.begin() + static_cast<std::ptrdiff_t>(index),
              layer.elements.begin() + static_cast<std::ptrdiff_t>(index) + 1, layer.elements.end());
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
      MoveElementToEnd(*placedLayer, static_cast<size_t>(placed - placedLayer->elements.data()));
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
  RoomLayer* layer = nullptr;
  if (LayerElement* element = BoundElementOf(*this, instance, &layer)) RemoveElement(element->id);
  instance->instanceFlags &= ~INSTANCE_FLAG_ON_LAYER;
  instance->SetCollisionSpaceFlags(0);
}

void CRoom::RemoveInstancesFromLayers(const std::vector<CObjInstance*>& instances) {
  std::vector<CObjInstance*> onLayers;
  std::vector<int32_t> layerIds;
  for (CObjInstance* instance : instances) {
    if (!instance || !(instance->instanceFlags & INSTANCE_FLAG_ON_LAYER)) continue;
    onLayers.push_back(instance);
    if (std::find(layerIds.begin(), layerIds.end(), instance->state.layerId) == layerIds.end())
      layerIds.push_back(instance->state.layerId);
  }
  if (onLayers.empty()) return;
  const InstanceIdSet leaving(onLayers);
  size_t found = 0;
  std::vector<int32_t> emptied;  // dynamic layers this sweep left without elements
  auto sweep = [&](RoomLayer& layer) {
    const size_t before = layer.elements.size();
    std::erase_if(layer.elements, [&](const LayerElement& element) {
      return element.type == LAYER_ELEMENT_INSTANCE && element.runtimeBuilt && leaving.Contains(element.instanceId);
    });
    found += before - layer.elements.size();
    if (layer.dynamic && before > 0 && layer.elements.empty()) emptied.push_back(layer.id);
  };
  // The layers the instances name, then, should some element be elsewhere, every layer.
  for (int32_t id : layerIds)
    if (RoomLayer* layer = FindLayerById(id)) sweep(*layer);
  if (found < onLayers.size())
    for (RoomLayer& layer : layers)
      if (std::find(layerIds.begin(), layerIds.end(), layer.id) == layerIds.end()) sweep(layer);
  for (CObjInstance* instance : onLayers) {
    instance->instanceFlags &= ~INSTANCE_FLAG_ON_LAYER;
    instance->SetCollisionSpaceFlags(0);
  }
  // As the removal of one element does, a dynamic layer left empty goes.
  for (int32_t id : emptied) RemoveLayer(id);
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
    std::stable_partition(layer.elements.begin(), layer.elements.end(), [](const LayerElement& element) {
      if (element.type != LAYER_ELEMENT_INSTANCE) return true;
      const CObjInstance* instance = Instance_FindById(element.instanceId);
      return !instance || !(instance->instanceFlags & INSTANCE_FLAG_DEACTIVATED);
    });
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
    if (layer->elements[0].type == LAYER_ELEMENT_INSTANCE && layer->elements[0].instanceId == instance->instanceId)
      SetLayerDepth(layer->id, depth, true);
    return;
  }
  RemoveInstanceFromLayer(instance);
  instance->state.layerId = -1;
  PlaceInstanceOnLayer(instance);
}

void CRoom::SetLayerDepth(int32_t layerId, int32_t depth, bool merge) {
  auto found = std::find_if(layers.begin(), layers.end(), [&](const RoomLayer& layer) { return layer.id == layerId; });
  if (found == layers.end() || found->depth == depth) return;
  const size_t index = static_cast<size_t>(found - layers.begin());
  const bool canMerge = merge && found->dynamic;
  const int32_t kind = found->kind;
  const bool shallower = depth < found->depth;
  found->depth = depth;
  // Shallower: before the layers of the new depth; deeper: after them. The walk stops at a
  // layer of another kind, so room layers never pass UI layers; a dynamic layer met at
  // exactly the new depth takes the moving layer in when merging.
  size_t at = index;
  if (shallower) {
    while (at > 0 && layers[at - 1].kind == kind && layers[at - 1].depth >= depth) {
      if (canMerge && layers[at - 1].depth == depth && layers[at - 1].dynamic) return MergeLayerInto(index, at - 1);
      --at;
    }
  } else {
    while (at + 1 < layers.size() && layers[at + 1].kind == kind && layers[at + 1].depth <= depth) {
      if (canMerge && layers[at + 1].depth == depth && layers[at + 1].dynamic) return MergeLayerInto(index, at + 1);
      ++at;
    }
  }
  RoomLayer moved = std::move(layers[index]);
  layers.erase(layers.begin() + static_cast<std::ptrdiff_t>(index));
  RoomLayer* placed = &*layers.insert(layers.begin() + static_cast<std::ptrdiff_t>(at), std::move(moved));
  for (LayerElement& element : placed->elements)
    if (element.type == LAYER_ELEMENT_INSTANCE)
      if (CObjInstance* instance = Instance_FindById(element.instanceId)) instance->state.depth = static_cast<float>(depth);
}

void CRoom::MergeLayerInto(size_t sourceIndex, size_t targetIndex) {
  RoomLayer& source = layers[sourceIndex];
  RoomLayer& target = layers[targetIndex];
  std::vector<LayerElement> active, others, asleep;
  for (LayerElement& element : source.elements) {
    if (element.type != LAYER_ELEMENT_INSTANCE) {
      others.push_back(element);
      continue;
    }
    CObjInstance* instance = Instance_FindById(element.instanceId);
    if (instance) {
      instance->state.layerId = target.id;
      instance->state.depth = static_cast<float>(target.depth);
    }
    (instance && (instance->instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST) ? asleep : active).push_back(element);
  }
  // The room-layer order holds: active instances, other elements, deactivated instances.
  std::vector<LayerElement>& list = target.elements;
  auto isActiveInstance = [](const LayerElement& element) {
    if (element.type != LAYER_ELEMENT_INSTANCE) return false;
    const CObjInstance* instance = Instance_FindById(element.instanceId);
    return !instance || !(instance->instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST);
  };
  auto leadEnd = std::find_if_not(list.begin(), list.end(), isActiveInstance);
  list.insert(leadEnd, others.begin(), others.end());
  list.insert(list.begin(), active.begin(), active.end());
  auto firstAsleep = std::find_if(list.begin(), list.end(), [&](const LayerElement& element) {
    return element.type == LAYER_ELEMENT_INSTANCE && !isActiveInstance(element);
  });
  list.insert(firstAsleep, asleep.begin(), asleep.end());
  layers.erase(layers.begin() + static_cast<std::ptrdiff_t>(sourceIndex));
}
