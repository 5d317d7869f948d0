#include "runner/room/layer_pending.h"

#include <vector>

#include "runner/room/room.h"

namespace {

// A list of no room: its layers are in no room's maps. Used as a stack.
RoomLayerList& Pending() {
  static auto* pending = new RoomLayerList(nullptr);
  return *pending;
}

}  // namespace

void Layers_DetachNonRoomLayers(CRoom* room) {
  if (!room) return;
  RoomLayer* layer = room->layers.Head();
  while (layer) {
    RoomLayer* next = layer->link.next;
    if (layer->kind != 1) {
      room->RemoveEffectLayer(layer->id);
      // Its sequence elements are listed by the room that holds the layer: the room it
      // enters lists them again, and a kept room must not list them twice when the layer
      // comes back to it.
      for (const LayerElement& element : layer->elements)
        if (element.Kind() == LAYER_ELEMENT_SEQUENCE) std::erase(room->sequenceElementIds, element.id);
      Pending().Link(Pending().end(), room->layers.Unlink(layer));
    }
    layer = next;
  }
}

void Layers_FlushPending(CRoom* room) {
  if (!room) return;
  while (RoomLayer* layer = Pending().Tail()) {
    room->LinkLayer(Pending().Unlink(layer));
    // Sequence elements whose sequence instances exist are listed by the room that holds them.
    for (const LayerElement& element : layer->elements)
      if (element.Kind() == LAYER_ELEMENT_SEQUENCE && element.runtimeBuilt) room->sequenceElementIds.push_back(element.id);
    if ((layer->effect.kind & KIND_MASK) == KIND_STRUCT) room->AddEffectLayer(layer->id);
  }
}

int32_t Layers_PendingCount() { return static_cast<int32_t>(Pending().size()); }

void Layers_FreePending() { Pending().clear(); }
