// The queue of layer elements waiting for removal at the end of the step.
#include "runner/room/layer_element_pending.h"

#include <unordered_set>
#include <vector>

#include "runner/room/room.h"

namespace {

// Keyed by the record: a record leaves the queue whenever it goes back to its pool
// (ElementPool_Give), so the queue never names a record that holds another element.
std::unordered_set<LayerElement*>& Queue() {
  static auto* queue = new std::unordered_set<LayerElement*>;
  return *queue;
}

}  // namespace

void LayerElements_MarkForRemoval(LayerElement& element) {
  element.type |= kLayerElementPendingRemoval;
  Queue().insert(&element);
}

void LayerElements_Unqueue(LayerElement* element) {
  if (!element) return;
  Queue().erase(element);
  element->type &= ~kLayerElementPendingRemoval;
}

void LayerElements_RemovePending() {
  // Removal may run code that queues more (an element's run-time part going away); those
  // wait for the next round of this loop, not the next step.
  while (!Queue().empty()) {
    std::vector<LayerElement*> queued(Queue().begin(), Queue().end());
    Queue().clear();
    for (LayerElement* element : queued) {
      element->type &= ~kLayerElementPendingRemoval;
      RoomLayer* layer = element->Layer();
      // The room holding the element, which need not be the current one: a persistent
      // room left during the step keeps its layers.
      CRoom* room = layer ? layer->Room() : nullptr;
      if (room)
        room->RemoveElementByPointer(element, true, false, false);
      else if (layer)
        layer->elements.erase(layer->elements.Locate(element));
    }
  }
}

void LayerElements_RemoveNow(CRoom& room, int32_t elementId) { room.RemoveElement(elementId, true, false, true); }

int32_t LayerElements_PendingCount() { return static_cast<int32_t>(Queue().size()); }
