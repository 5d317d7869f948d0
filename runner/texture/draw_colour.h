// The drawing colour, alpha, depth and corner-id switch that texture and text drawing
// read: the draw state of the drawing builtins, kept here until the drawing layer owns
// it (it sits above this one and lends nothing yet).
//
// Packed colours carry red in the lowest byte and alpha in the top one.
#pragma once

#include <cstdint>

#include "runner/render/draw_depth.h"

uint32_t Draw_GetColour();
void Draw_SetColour(uint32_t colour);  // the alpha byte is kept
void Draw_SetAlpha(double alpha);      // clamped to 0..1
double Draw_GetAlpha();
// The z of 2D drawing: the device layer's drawing depth (draw_depth.h, which sets it).
float Draw_GetDepth();
// Quad corners carry their corner number in the low bits of red and blue while on.
void Draw_SetCornerId(bool on);
bool Draw_CornerIdEnabled();

// The alpha byte of an alpha 0..1: clamped and rounded to the nearest.
uint8_t Draw_AlphaByte(double alpha);
// The four corner colours (top-left, top-right, bottom-right, bottom-left) of a colour
// with an alpha, with corner numbers while the corner-id switch is on.
void Draw_GetQuadColours(uint32_t colour, double alpha, uint32_t out[4]);
// Writes the corner numbers into four colours (top-left none, top-right red, bottom-right
// blue, bottom-left both) while the switch is on.
void Draw_ApplyCornerIds(uint32_t colours[4]);
// Back to opaque white at depth 0 with the switch off.
void Draw_ResetState();
