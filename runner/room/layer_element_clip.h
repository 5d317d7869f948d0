// The clip rectangles of layer elements: while an element that carries one draws, the
// scissor is its rectangle in window pixels.
#pragma once

#include <cstdint>

struct LayerElement;
struct RoomLayer;

// One per layer pass. The scissor the pass began with is put back when an element
// without a rectangle follows a clipped one, and at End.
class ElementClip {
 public:
  ElementClip();
  // Starts a clip for `element` of `layer`, keeps the active one when the rectangle is the
  // same, or ends it when the element has none.
  void Apply(const RoomLayer& layer, const LayerElement& element);
  void End();

 private:
  int32_t saved_[4];
  float rect_[4] = {};
  bool active_ = false;
};
