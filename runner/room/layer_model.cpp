// The layer order of a room, the element order within a layer, and layer and element ids.
#include <strings.h>

#include <algorithm>
#include <iterator>

#include "runner/instance/instance.h"
#include "runner/room/room.h"

namespace {

int32_t g_LayerIdCounter = 0;
int32_t g_LargestDataLayerId = 0;
int32_t g_ElementIdCounter = 0;

// Whether a new layer of `kind` at `depth` goes before `existing`: UI layers come before
// every room layer; within a group a smaller depth comes first, equal depths keep the
// order they were made in.
bool GoesBefore(int32_t kind, int32_t depth, const RoomLayer& existing) {
  const bool newIsRoomLayer = kind == 1;
  const bool existingIsRoomLayer = existing.kind == 1;
  if (newIsRoomLayer && !existingIsRoomLayer) return false;
  return depth < existing.depth || (!newIsRoomLayer && existingIsRoomLayer);
}

// An instance element whose instance sits in the room's deactivated list; an element
// without an instance does not.
bool HoldsDeactivatedInstance(const LayerElement& element) {
  if (element.type != LAYER_ELEMENT_INSTANCE) return false;
  const CObjInstance* instance = Instance_FindById(element.instanceId);
  return instance && (instance->instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST);
}

// Where an element goes in a layer when it is not appended: before the returned position.
LayerElementList::const_iterator InsertionPosition(const RoomLayer& layer, const LayerElement& element) {
  const LayerElementList& list = layer.elements;
  if (layer.kind == 1) {
    // Active instances lead (newest first), then the other elements (newest first), then
    // the deactivated instances.
    if (element.type == LAYER_ELEMENT_INSTANCE) return list.begin();
    auto position = list.begin();
    while (position != list.end() && position->type == LAYER_ELEMENT_INSTANCE && !HoldsDeactivatedInstance(*position))
      ++position;
    return position;
  }
  // UI layers: keys fall from front to back; a new element goes after equal keys.
  auto after = list.begin();
  for (auto position = list.begin(); position != list.end(); ++position)
    if (position->orderKey >= element.orderKey) after = std::next(position);
  return after;
}

}  // namespace

int32_t LayerIds_Next() {
  g_LayerIdCounter = std::max(g_LayerIdCounter, g_LargestDataLayerId) + 1;
  return g_LayerIdCounter;
}

void LayerIds_NoteDataLayer(int32_t id) { g_LargestDataLayerId = std::max(g_LargestDataLayerId, id); }

int32_t ElementIds_Next() { return g_ElementIdCounter++; }

void LayerIds_Reset() { g_LayerIdCounter = g_LargestDataLayerId = g_ElementIdCounter = 0; }

RoomLayer* CRoom::InsertLayer(RoomLayer&& layer) {
  auto position = std::find_if(layers.begin(), layers.end(), [&](const RoomLayer& existing) {
    return GoesBefore(layer.kind, layer.depth, existing);
  });
  return &*layers.insert(position, std::move(layer));
}

RoomLayer* CRoom::CreateLayer(int32_t depth, const char* name, int32_t kind) {
  RoomLayer layer;
  layer.id = LayerIds_Next();
  layer.depth = depth;
  layer.kind = kind;
  if (name) layer.name = name;
  // No begin or end script: the script index -1.
  BkValue_ConstructReal(layer.beginScript, -1);
  BkValue_ConstructReal(layer.endScript, -1);
  return InsertLayer(std::move(layer));
}

RoomLayer* CRoom::CreateDynamicLayer(int32_t depth) {
  RoomLayer* layer = CreateLayer(depth, nullptr, 1);
  layer->dynamic = true;
  return layer;
}

RoomLayer* CRoom::FindLayerAtDepth(int32_t depth, bool dynamicOnly) {
  for (RoomLayer& layer : layers) {
    if (layer.depth > depth) break;
    if (layer.depth == depth && (!dynamicOnly || layer.dynamic)) return &layer;
  }
  return nullptr;
}

LayerElement* CRoom::InsertElement(RoomLayer& layer, const LayerElement& element, bool append) {
  const auto position = append ? layer.elements.end() : InsertionPosition(layer, element);
  return &*layer.elements.insert(position, element);
}

int32_t CRoom::AddLayerElement(RoomLayer* layer, const LayerElement& element) {
  if (!layer) return -1;
  LayerElement copy = element;
  copy.id = ElementIds_Next();
  InsertElement(*layer, copy, false);
  return copy.id;
}

int32_t CRoom::AddElementAtDepth(int32_t depth, const LayerElement& element, bool dynamic) {
  RoomLayer* layer = FindLayerAtDepth(depth, dynamic);
  if (!layer && dynamic) layer = CreateDynamicLayer(depth);
  return AddLayerElement(layer, element);
}

// Each layer answers from its own index: a lookup costs one probe per layer, whatever
// the number of elements.
LayerElement* CRoom::FindElementById(int32_t elementId, RoomLayer** layerOut) {
  for (RoomLayer& layer : layers) {
    auto found = layer.elements.FindById(elementId);
    if (found == layer.elements.end()) continue;
    if (layerOut) *layerOut = &layer;
    return &*found;
  }
  return nullptr;
}

LayerElement* CRoom::FindInstanceElement(int32_t instanceId, RoomLayer** layerOut) {
  for (RoomLayer& layer : layers) {
    auto found = layer.elements.FindInstance(instanceId);
    if (found == layer.elements.end()) continue;
    if (layerOut) *layerOut = &layer;
    return &*found;
  }
  return nullptr;
}

bool CRoom::RemoveElement(int32_t elementId, bool removeEmptyDynamicLayer) {
  for (RoomLayer& layer : layers) {
    auto found = layer.elements.FindById(elementId);
    if (found == layer.elements.end()) continue;
    layer.elements.erase(found);
    if (removeEmptyDynamicLayer && layer.dynamic && layer.elements.empty()) RemoveLayer(layer.id);
    return true;
  }
  return false;
}

void CRoom::RemoveLayer(int32_t layerId) {
  std::erase_if(layers, [&](const RoomLayer& layer) { return layer.id == layerId; });
}

RoomLayer* CRoom::FindLayerByName(const char* name) {
  if (!name) return nullptr;
  for (RoomLayer& layer : layers)
    if (!layer.name.empty() && strcasecmp(layer.name.c_str(), name) == 0) return &layer;
  return nullptr;
}

bool CRoom::DestroyLayer(int32_t layerId) {
  RoomLayer* layer = FindLayerById(layerId);
  if (!layer) return false;
  // The bound instances, gathered before the layer goes: their Destroy events run after
  // the room no longer holds the layer, so nothing they do can reach it half destroyed.
  std::vector<int32_t> boundInstances;
  for (const LayerElement& element : layer->elements)
    if (element.type == LAYER_ELEMENT_INSTANCE && element.runtimeBuilt) boundInstances.push_back(element.instanceId);
  RemoveEffectLayer(layerId);
  RemoveLayer(layerId);
  for (int32_t id : boundInstances) {
    CObjInstance* instance = Instance_FindById(id);
    if (!instance || instance->state.layerId != layerId) continue;
    instance->instanceFlags &= ~INSTANCE_FLAG_ON_LAYER;
    instance->SetCollisionSpaceFlags(0);
    instance->state.layerId = -1;
    CObjInstance::DestroyWithEvents(instance);
  }
  return true;
}
