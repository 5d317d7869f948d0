// The set of layer elements waiting for removal at the end of the frame.
#include "runner/room/layer_element_pending.h"

#include <algorithm>
#include <vector>

#include "runner/room/room.h"

namespace {

std::vector<int32_t>& Pending() {
  static auto* pending = new std::vector<int32_t>;
  return *pending;
}

}  // namespace

void LayerElements_MarkForRemoval(LayerElement& element) {
  element.type |= kLayerElementPendingRemoval;
  if (std::find(Pending().begin(), Pending().end(), element.id) == Pending().end()) Pending().push_back(element.id);
}

void LayerElements_RemovePending() {
  std::vector<int32_t> ids;
  ids.swap(Pending());
  CRoom* room = Room_Current().record;
  if (!room) return;
  // Element ids are never reused, so an id waiting from a room since left names nothing here.
  for (int32_t id : ids) {
    LayerElement* element = room->FindElementById(id);
    if (!element) continue;
    element->type &= ~kLayerElementPendingRemoval;
    CRoom::ReleaseElementRuntime(room, element);
    room->RemoveElement(id);
  }
}

void LayerElements_RemoveNow(CRoom& room, int32_t elementId) {
  std::erase(Pending(), elementId);
  LayerElement* element = room.FindElementById(elementId);
  if (!element) return;
  CRoom::ReleaseElementRuntime(&room, element);
  room.RemoveElement(elementId);
}

int32_t LayerElements_PendingCount() { return static_cast<int32_t>(Pending().size()); }
