// Removing elements and layers from a room: what each kind frees, where the records go,
// and the dynamic layers that go with their last element.
#include "runner/base/console.h"
#include "runner/instance/instance.h"
#include "runner/room/layer_element_pending.h"
#include "runner/room/layer_pools.h"
#include "runner/room/room.h"

namespace {

// The id that names no instance of its own (an element holding it destroys nothing).
constexpr int32_t kNoInstanceId = -14;

bool IsKnownKind(int32_t kind) { return kind >= LAYER_ELEMENT_BACKGROUND && kind <= LAYER_ELEMENT_TEXT; }

}  // namespace

void CRoom::RemoveElementFromLayer(RoomLayer* layer, LayerElement* element, bool destroyInstance, bool unqueue) {
  if (!layer || !element || element->Layer() != layer) return;
  if (unqueue) LayerElements_Unqueue(element);
  const int32_t kind = element->Kind();
  if (!IsKnownKind(kind)) {
    // Nothing is known of what it owns: it stays where it is, in its layer and the maps.
    DebugConsole_Printf("Trying to remove layer element of unknown type: %d\n", element->type);
    return;
  }
  // The instance to destroy is the one bound to this element and still on this layer.
  CObjInstance* doomed = nullptr;
  if (kind == LAYER_ELEMENT_INSTANCE && destroyInstance && element->runtimeBuilt && element->instanceId != kNoInstanceId) {
    CObjInstance* instance = Instance_FindById(element->instanceId);
    if (instance && instance->state.layerId == layer->id) doomed = instance;
  }
  // The instance leaves the layer (flags and layer id); other run-time parts are freed.
  ReleaseElementRuntime(this, element);
  // Out of the maps and the list; the reset on the pool frees the name, settings, cells,
  // text and clip rectangle.
  layer->elements.erase(layer->elements.Locate(element));
  // Destroy events run last, when the element is gone: what they do to the layers cannot
  // meet it half removed.
  if (doomed) CObjInstance::DestroyWithEvents(doomed);
}

bool CRoom::RemoveElement(int32_t elementId, bool destroyEmptiedDynamicLayer, bool destroyInstance, bool unqueue) {
  RoomLayer* layer = nullptr;
  LayerElement* element = FindElementById(elementId, &layer);
  if (!element || !layer) return false;
  RemoveElementByPointer(element, destroyEmptiedDynamicLayer, destroyInstance, unqueue);
  return true;
}

void CRoom::RemoveElementByPointer(LayerElement* element, bool destroyEmptiedDynamicLayer, bool destroyInstance,
                                   bool unqueue) {
  if (!element) return;
  RoomLayer* layer = element->Layer();
  if (!layer) return;
  RemoveElementFromLayer(layer, element, destroyInstance, unqueue);
  // The layer may have gone while destroy events ran; look it up again by id.
  const int32_t layerId = layer->id;
  if (destroyEmptiedDynamicLayer && (layer = FindLayerById(layerId)) && layer->dynamic && layer->elements.empty())
    DestroyLayer(layerId);
}

void CRoom::RemoveLayer(int32_t layerId) {
  RoomLayer* layer = FindLayerById(layerId);
  if (!layer || layer->destroying) return;
  layer->destroying = true;
  RemoveEffectLayer(layerId);
  // Instances are let go with their elements, not destroyed.
  while (LayerElement* element = layer->elements.Head()) {
    ReleaseElementRuntime(this, element);
    layer->elements.erase(layer->elements.begin());
  }
  layers.erase(RoomLayerList::const_iterator{layer, &layers});
}

bool CRoom::DestroyLayer(int32_t layerId) {
  RoomLayer* layer = FindLayerById(layerId);
  if (!layer || layer->destroying) return false;
  layer->destroying = true;
  RemoveEffectLayer(layerId);
  // Destroy events may change this layer (add to it, remove from it) but not destroy it:
  // the flag turns such requests away. So the layer is still here after each removal.
  while (LayerElement* element = layer->elements.Head()) {
    RemoveElementFromLayer(layer, element, true, true);
    // An element of unknown kind stays where it is: it goes with the layer.
    if (layer->elements.Head() == element) {
      ReleaseElementRuntime(this, element);
      layer->elements.erase(layer->elements.begin());
    }
  }
  // Back to the pool, which frees the name, the effect description and the scripts.
  layers.erase(RoomLayerList::const_iterator{layer, &layers});
  return true;
}
