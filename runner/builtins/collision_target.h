// The target convention of the collision builtins: an array of targets (first hit wins),
// a tilemap handle (tested against its tiles; a hit answers the handle), or anything else
// read as an id for the instance query. A reference of another type reports the
// builtin's handle message and is then read as an id.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

class BkObjectBase;
class CObjInstance;

// The shape and flags of one collision builtin call.
struct ShapeArgs {
  BkObjectBase* self = nullptr;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool precise = false;
  bool notme = false;  // only when the caller is an instance
  int32_t space = 0;   // the caller's collision space
};

using InstanceFinder = CObjInstance* (*)(const ShapeArgs& shape, int32_t targetId);
using TilemapTester = bool (*)(const ShapeArgs& shape, int32_t elementId);

// Tests the target argument args[n]; writes the first hit into `result` (an instance
// reference or the tilemap handle) and answers whether there was one. `result` is left
// alone when nothing is hit.
bool CollisionTarget_Dispatch(BkValue& result, BkValue* args, int n, const ShapeArgs& shape, InstanceFinder find,
                              TilemapTester tiles, const char* handleMessage);
