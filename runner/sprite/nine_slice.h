// The nine-slice struct: how a sprite is cut into nine parts that stretch or tile
// separately. Scripts make one with `sprite_nineslice_create`, read it from a sprite and
// hand it back to one; it is a collectable struct of its own object kind.
#pragma once

#include <cstdint>

#include "runner/value/object.h"

constexpr int32_t OBJECT_KIND_NINESLICE = 20;

// A new nine-slice struct ("enabled" false, the four edge widths 0).
BkObjectBase* CNineSliceData_Create();

inline bool Object_IsNineSlice(const BkObjectBase* object) {
  return object && object->objectKind == OBJECT_KIND_NINESLICE;
}

// Whether the struct asks for nine-slice drawing: its "enabled" member is true (a
// script may have set it to any value, which then counts by its truth).
bool NineSlice_IsEnabled(const BkObjectBase* nineSlice);
