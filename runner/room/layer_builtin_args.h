// What every layer builtin shares: the room it acts on, how a layer or element argument
// is found, the argument-count check, and the forced drawing depth.
//
// Layers and elements live in vectors inside the room (room.h): a pointer returned here
// stays valid only until the next layer or element of that room is added or removed.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

class CRoom;
struct RoomLayer;
struct LayerElement;

// The room index the layer builtins act on instead of the current room; -1 for none.
// Kept for the whole run: a room change does not reset it.
extern int32_t LayerTargetRoom;
// While set, tile drawing and layer drawing use LayerForcedDepth instead of their own.
extern bool LayerForceDrawDepth;
extern float LayerForcedDepth;

// The room the layer builtins act on: the current room when no target is set; else the
// run-time room of that index when it is a kept persistent one; else the room asset of
// that index; else the current room. Null when there is no room at all.
CRoom* Room_GetLayerTarget();

// Argument-count checks: false (after raising `message` as a runtime error) when the count
// is wrong; the builtin then returns with its default result.
bool LayerArgs_CheckCount(int argc, int expected, const char* message);
bool LayerArgs_CheckAtLeast(int argc, int minimum, const char* message);

// A layer id argument: a "layer" reference or a number. Undefined, a struct or a
// reference of another type raises "... incorrect type (...) expecting a layer" and reads
// as -1, which names no layer.
int32_t LayerArg_GetId(BkValue* args, int n);
// A layer argument by name (a string, compared ignoring case) or by id; null when the
// room is null or holds no such layer. The id is read (and a bad kind reported) even
// without a room.
RoomLayer* LayerArg_Find(CRoom* room, BkValue* args, int n);
// An element argument (an element id read as an integer); null when the room is null or
// holds no such element. `layerOut`, when given, receives the element's layer.
LayerElement* ElementArg_Find(CRoom* room, BkValue* args, int n, RoomLayer** layerOut = nullptr);

// Results: the "layer" reference of an id, and a new array of "layer" references of the
// given layers' ids in order.
void LayerResult_SetRef(BkValue& result, int32_t layerId);
void LayerResult_SetRefArray(BkValue& result, const int32_t* layerIds, int32_t count);

// A drawing depth clamped to the range the renderer accepts.
float LayerDepth_Clamp(float depth);

// Defines a layer builtin declared with ZV_LAYER_BUILTIN (layer_builtins.h); most use
// only some of the parameters.
#define ZV_LAYER_BUILTIN_IMPL(name)                                                                   \
  void F_##name([[maybe_unused]] BkValue& result, [[maybe_unused]] BkObjectBase* self,               \
                [[maybe_unused]] BkObjectBase* other, [[maybe_unused]] int argc, [[maybe_unused]] BkValue* args)
