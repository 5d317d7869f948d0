// Elements destroyed by a builtin in the current room wait for the end of the step:
// until then their kind word carries kLayerElementPendingRemoval, so no builtin that
// tests an element's kind matches them, while lookups by id and code walking the layers
// this step still find the element where it was.
#pragma once

#include <cstdint>

class CRoom;
struct LayerElement;

constexpr int32_t kLayerElementPendingRemoval = 0x10000;

// Marks the element and adds it to the queue (once).
void LayerElements_MarkForRemoval(LayerElement& element);
// Takes the element out of the queue and clears its mark; an element not queued is left.
void LayerElements_Unqueue(LayerElement* element);
// The end of the step: clears the mark of each queued element and removes it from the
// room that holds it (a dynamic layer left empty goes too; an instance is let go, not
// destroyed); then the queue is empty.
void LayerElements_RemovePending();
// Removes an element from a room that is not running, at once: its run-time part is torn
// down (an instance is let go, not destroyed) and it no longer waits for removal.
void LayerElements_RemoveNow(CRoom& room, int32_t elementId);
// The number of elements waiting (tests).
int32_t LayerElements_PendingCount();
