// The layer order of a room, the element order within a layer, and layer and element ids.
#include <strings.h>

#include <algorithm>
#include <iterator>

#include "runner/instance/instance.h"
#include "runner/room/layer_pools.h"
#include "runner/room/room.h"

namespace {

int32_t g_LayerIdCounter = 0;
// New layer ids go above this: the largest id of the layers read from the game data and
// of the layers the sequence player made.
int32_t g_LayerIdFloor = 0;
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
  g_LayerIdCounter = std::max(g_LayerIdCounter, g_LayerIdFloor) + 1;
  return g_LayerIdCounter;
}

void LayerIds_NoteDataLayer(int32_t id) { g_LayerIdFloor = std::max(g_LayerIdFloor, id); }

void Layers_SetIdFloor(int32_t value) { g_LayerIdFloor = value; }

int32_t ElementIds_Next() { return g_ElementIdCounter++; }

void LayerIds_Reset() { g_LayerIdCounter = g_LayerIdFloor = g_ElementIdCounter = 0; }

// ---- The room's id maps -------------------------------------------------------------------

CRoom::CRoom() = default;
// The layers go back to their pools while the maps still exist (members go in reverse order).
CRoom::~CRoom() = default;

void CRoom::IndexLayer(RoomLayer* layer) {
  RoomLayer* held = layerMap_.Get<RoomLayer>(layer->id);
  if (held && held != layer)
    sharedLayerIds_ = true;
  else
    layerMap_.Insert(layer->id, layer);
  for (LayerElement& element : layer->elements) IndexElement(&element);
}

void CRoom::UnindexLayer(RoomLayer* layer) {
  for (LayerElement& element : layer->elements) UnindexElement(&element);
  if (layerMap_.Get<RoomLayer>(layer->id) == layer) layerMap_.Remove(layer->id);
  if (sharedLayerIds_) mapsStale_ = true;
}

void CRoom::IndexElement(LayerElement* element) {
  LayerElement* held = elementMap_.Get<LayerElement>(element->id);
  if (held && held != element)
    sharedElementKeys_ = true;
  else
    elementMap_.Insert(element->id, element);
  if (element->Kind() == LAYER_ELEMENT_INSTANCE) {
    held = instanceMap_.Get<LayerElement>(element->instanceId);
    if (held && held != element)
      sharedElementKeys_ = true;
    else
      instanceMap_.Insert(element->instanceId, element);
  }
}

void CRoom::UnindexElement(LayerElement* element) {
  if (elementCache_ == element) elementCache_ = nullptr;
  if (elementMap_.Get<LayerElement>(element->id) == element) elementMap_.Remove(element->id);
  if (element->Kind() == LAYER_ELEMENT_INSTANCE && instanceMap_.Get<LayerElement>(element->instanceId) == element)
    instanceMap_.Remove(element->instanceId);
  // Another record holding the same key may now be the only one: the maps are built again
  // before the next lookup.
  if (sharedElementKeys_) mapsStale_ = true;
}

void CRoom::RefreshMaps() {
  if (!mapsStale_) return;
  mapsStale_ = false;
  elementCache_ = nullptr;
  layerMap_.Clear();
  elementMap_.Clear();
  instanceMap_.Clear();
  sharedLayerIds_ = sharedElementKeys_ = false;
  for (RoomLayer& layer : layers) IndexLayer(&layer);
}

RoomLayer* CRoom::FindLayerById(int32_t id) {
  RefreshMaps();
  if (!sharedLayerIds_) return layerMap_.Get<RoomLayer>(id);
  for (RoomLayer& layer : layers)
    if (layer.id == id) return &layer;
  return nullptr;
}

LayerElement* CRoom::FindElementById(int32_t elementId, RoomLayer** layerOut) {
  LayerElement* found = nullptr;
  if (elementCache_ && elementCache_->id == elementId && !sharedElementKeys_) {
    found = elementCache_;
  } else {
    RefreshMaps();
    if (!sharedElementKeys_) {
      found = elementMap_.Get<LayerElement>(elementId);
    } else {
      // First in list order, as the key's first holder would be.
      for (RoomLayer& layer : layers) {
        for (LayerElement& element : layer.elements)
          if (element.id == elementId) {
            found = &element;
            break;
          }
        if (found) break;
      }
    }
    if (found) elementCache_ = found;
  }
  if (found && layerOut) *layerOut = found->Layer();
  return found;
}

LayerElement* CRoom::FindInstanceElement(int32_t instanceId, RoomLayer** layerOut) {
  RefreshMaps();
  LayerElement* found = nullptr;
  if (!sharedElementKeys_) {
    found = instanceMap_.Get<LayerElement>(instanceId);
  } else {
    for (RoomLayer& layer : layers) {
      for (LayerElement& element : layer.elements)
        if (element.Kind() == LAYER_ELEMENT_INSTANCE && element.instanceId == instanceId) {
          found = &element;
          break;
        }
      if (found) break;
    }
  }
  if (found && layerOut) *layerOut = found->Layer();
  return found;
}

int32_t CRoom::GetInstanceLayerId(int32_t instanceId) {
  RoomLayer* layer = nullptr;
  return FindInstanceElement(instanceId, &layer) && layer ? layer->id : -1;
}

// ---- Layers and elements ------------------------------------------------------------------

RoomLayer* CRoom::LinkLayer(RoomLayer* layer) {
  auto position = std::find_if(layers.begin(), layers.end(), [&](const RoomLayer& existing) {
    return GoesBefore(layer->kind, layer->depth, existing);
  });
  return &*layers.Link(position, layer);
}

RoomLayer* CRoom::InsertLayer(const RoomLayer& layer) {
  RoomLayer* record = LayerPool_Take();
  *record = layer;
  return LinkLayer(record);
}

RoomLayer* CRoom::CreateLayer(int32_t depth, const char* name, int32_t kind) {
  RoomLayer* layer = LayerPool_Take();
  layer->id = LayerIds_Next();
  layer->depth = depth;
  layer->kind = kind;
  if (name) layer->name = name;
  return LinkLayer(layer);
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
  LayerElement* record = ElementPool_Take(element.Kind());
  *record = element;
  return AddLayerElement(layer, record);
}

int32_t CRoom::AddLayerElement(RoomLayer* layer, LayerElement* taken) {
  if (!taken) return -1;
  if (!layer) {
    ElementPool_Give(taken);
    return -1;
  }
  taken->id = ElementIds_Next();
  layer->elements.Link(InsertionPosition(*layer, *taken), taken);
  return taken->id;
}

int32_t CRoom::AddElementAtDepth(int32_t depth, const LayerElement& element, bool dynamic) {
  RoomLayer* layer = FindLayerAtDepth(depth, dynamic);
  if (!layer && dynamic) layer = CreateDynamicLayer(depth);
  return AddLayerElement(layer, element);
}

RoomLayer* CRoom::FindLayerByName(const char* name) {
  if (!name) return nullptr;
  for (RoomLayer& layer : layers)
    if (!layer.name.empty() && strcasecmp(layer.name.c_str(), name) == 0) return &layer;
  return nullptr;
}
