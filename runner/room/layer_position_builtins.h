// Declarations of the layer position and sequence presence builtins
// (layer_position_builtins.cpp), registered with the other layer builtins.
#pragma once

#include "runner/room/layer_builtins.h"

ZV_LAYER_BUILTIN(layer_x);
ZV_LAYER_BUILTIN(layer_y);
ZV_LAYER_BUILTIN(layer_vspeed);
ZV_LAYER_BUILTIN(sequence_instance_exists);
