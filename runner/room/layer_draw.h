// Drawing the current room's layers: the elements of each visible layer of the asked
// types, and one draw event dispatched across the instances on those layers.
//
// The room's layer list runs from the front (smallest depth) to the back, so both walk
// it from the back: deeper layers are drawn first and nearer ones over them. Each layer
// sets the drawing depth (or the forced depth while layer_force_draw_depth holds), sets
// its shader and runs its begin and end scripts around its elements.
//
// Layer types: 1 room layer, 2 screen-space layer drawn in every view, 4 layer of the
// GUI pass; a pass selects layers by and-ing their type with its mask (3 per view, 4 in
// the GUI pass). The culling rectangle (Graphics_View().cullRect) is set by the caller.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

class CObjInstance;
struct LayerElement;
struct RoomLayer;

// Draws the elements of every visible layer whose type shares a bit with `typeMask`.
void Layers_Draw(int32_t typeMask);
// Runs event (type, subtype) for the live, visible instances on the visible layers whose
// type shares a bit with `typeMask`, layer by layer.
void Layers_DispatchEvent(int32_t type, int32_t subtype, int32_t typeMask);
// Pre-Draw: every visible layer takes part; when `clear` is set the target is cleared
// with `clearColour` just before the first instance that handles the event. Whether it
// cleared.
bool Layers_DispatchPreDraw(int32_t type, int32_t subtype, bool clear, uint32_t clearColour);
// Runs a layer's begin or end script (a method value or a script index; -1 none) with
// event_object naming the layer.
void Layer_RunScript(int32_t layerId, const BkValue& script, int32_t eventType, int32_t eventSubtype);
// Frees the hidden instance layer scripts run on (the end of a game, before the objects go;
// the first layer build of a game).
void LayerScripts_Shutdown();
// The hidden instance, made when first needed; LayerScripts_Exists says whether it is.
CObjInstance* LayerScripts_EnsureInstance();
bool LayerScripts_Exists();
// Whether a layer script value names something to run: a method, or a number that is a
// script index (0 or more).
bool LayerScript_IsSet(const BkValue& script);

// A background element: its sprite tiled or stretched over the view, or (without a
// sprite) its colour over the whole target.
void BackgroundElement_Draw(const RoomLayer& layer, const LayerElement& element);

// How sprites are drawn: lent by the sprite drawing code. Until it is lent, sprite
// elements, sprite backgrounds and instances without a Draw event draw nothing.
struct SpriteDrawServices {
  // Frame `image` of the sprite at (x, y) scaled, turned, blended (low 24 bits) with alpha.
  void (*drawExt)(int32_t sprite, float image, float x, float y, float xscale, float yscale, float angle,
                  uint32_t blend, float alpha) = nullptr;
  // Tiled across the area (left, top, width, height) on the axes asked for.
  void (*drawTiled)(int32_t sprite, float image, float x, float y, float xscale, float yscale, bool htiled,
                    bool vtiled, float left, float top, float width, float height, uint32_t blend,
                    float alpha) = nullptr;
  // An instance's own sprite as its default drawing.
  void (*drawInstance)(CObjInstance* instance) = nullptr;
  // The part (left, top, width, height) of frame `image`, its top-left corner at (x, y).
  void (*drawPart)(int32_t sprite, float image, float left, float top, float width, float height, float x, float y,
                   float xscale, float yscale, uint32_t blend, float alpha) = nullptr;
};
SpriteDrawServices& SpriteDraw_Services();
