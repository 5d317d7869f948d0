// The layer builtins: layers, their elements (backgrounds, sprites, particle systems,
// instances, tiles) and the room they act on. Registered in one pass as the last part
// of the "Brennik.." builtin group.
#pragma once

#include "runner/value/value.h"

// Registers the layer and tile map builtins, in their fixed order.
void LayerBuiltins_Register();

#define ZV_LAYER_BUILTIN(name) \
  void F_##name(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args)
