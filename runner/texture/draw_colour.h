// The drawing colour, alpha and corner-id switch that texture and text drawing read: the
// draw state of the drawing builtins, kept here until the drawing layer owns it (it sits
// above this one). The depth is the device layer's drawing depth (draw_depth.h). Reset
// with the run.
//
// Packed colours carry red in the lowest byte and alpha in the top one.
#pragma once

#include <cstdint>

#include "runner/render/draw_depth.h"

struct DrawColourState {
  uint32_t colour = 0xFFFFFF;  // red in the lowest byte; the start colour is white
  float alpha = 1.0f;
  bool cornerIds = false;  // quad corners carry their corner number in the low bits of red and blue
};
DrawColourState& DrawColour_State();

uint32_t Draw_GetColour();             // the colour with the alpha byte over it
void Draw_SetColour(uint32_t colour);  // the alpha is kept
void Draw_SetAlpha(double alpha);      // clamped to 0..1
double Draw_GetAlpha();
// The z of 2D drawing.
float Draw_GetDepth();
void Draw_SetCornerId(bool on);
bool Draw_CornerIdEnabled();

// The alpha byte of an alpha 0..1: clamped (NaN gives 0) and rounded to the nearest.
uint8_t Draw_AlphaByte(double alpha);
// The vertex colour for a colour and alpha: the alpha byte over the colour.
uint32_t DrawColour_Vertex(uint32_t colour, float alpha);
// Mixes two packed colours channel by channel, alpha included (0: a, 1: b).
uint32_t DrawColour_Merge(uint32_t a, uint32_t b, float amount);
// The four corner colours (top-left, top-right, bottom-right, bottom-left) of a colour
// with an alpha, with corner numbers while the corner-id switch is on.
void Draw_GetQuadColours(uint32_t colour, double alpha, uint32_t out[4]);
// Writes the corner numbers into four colours (top-left none, top-right red, bottom-right
// blue, bottom-left both) while the switch is on.
void Draw_ApplyCornerIds(uint32_t colours[4]);
// Back to opaque white at depth 0 with the switch off.
void Draw_ResetState();
