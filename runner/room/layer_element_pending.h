// Elements destroyed by a builtin in the current room wait for the end of the frame:
// until then their kind word carries kLayerElementPendingRemoval, so no builtin that
// tests an element's kind matches them, while code walking the layers this frame still
// finds the element where it was.
#pragma once

#include <cstdint>

class CRoom;
struct LayerElement;

constexpr int32_t kLayerElementPendingRemoval = 0x10000;

// Marks the element and remembers it for the end of the frame.
void LayerElements_MarkForRemoval(LayerElement& element);
// The end of the frame: clears the mark of each waiting element and removes it from the
// current room (a dynamic layer left empty goes too); then forgets them all.
void LayerElements_RemovePending();
// Removes an element from a room that is not running, at once: its run-time part is torn
// down (an instance is let go, not destroyed) and it no longer waits for removal.
void LayerElements_RemoveNow(CRoom& room, int32_t elementId);
// The number of elements waiting (tests).
int32_t LayerElements_PendingCount();
