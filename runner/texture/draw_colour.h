// The draw colour and draw alpha that text (and other immediate drawing) uses, and the
// corner-id mode that marks each quad corner in the low colour bits. Reset with the run.
#pragma once

#include <cstdint>

struct DrawColourState {
  uint32_t colour = 0xFFFFFF;  // packed, red in the lowest byte; the start colour is white
  float alpha = 1.0f;
  bool cornerIds = false;
  float depth = 0.0f;  // z of the vertices drawn
};
DrawColourState& DrawColour_State();
// The vertex colour for a colour and alpha: alpha as a byte (clamped) over the colour.
uint32_t DrawColour_Vertex(uint32_t colour, float alpha);
// Mixes two packed colours channel by channel (0: a, 1: b).
uint32_t Colour_Merge(uint32_t a, uint32_t b, float amount);
