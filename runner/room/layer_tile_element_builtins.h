// Declarations of the tile element builtins (layer_tile_element_builtins.cpp), registered
// with the other layer builtins.
#pragma once

#include "runner/room/layer_builtins.h"

ZV_LAYER_BUILTIN(layer_tile_exists);
ZV_LAYER_BUILTIN(layer_tile_create);
ZV_LAYER_BUILTIN(layer_tile_destroy);
ZV_LAYER_BUILTIN(layer_tile_change);
ZV_LAYER_BUILTIN(layer_tile_xscale);
ZV_LAYER_BUILTIN(layer_tile_yscale);
ZV_LAYER_BUILTIN(layer_tile_blend);
ZV_LAYER_BUILTIN(layer_tile_alpha);
ZV_LAYER_BUILTIN(layer_tile_x);
ZV_LAYER_BUILTIN(layer_tile_y);
ZV_LAYER_BUILTIN(layer_tile_region);
ZV_LAYER_BUILTIN(layer_tile_visible);
ZV_LAYER_BUILTIN(layer_tile_get_sprite);
ZV_LAYER_BUILTIN(layer_tile_get_xscale);
ZV_LAYER_BUILTIN(layer_tile_get_yscale);
ZV_LAYER_BUILTIN(layer_tile_get_blend);
ZV_LAYER_BUILTIN(layer_tile_get_alpha);
ZV_LAYER_BUILTIN(layer_tile_get_x);
ZV_LAYER_BUILTIN(layer_tile_get_y);
ZV_LAYER_BUILTIN(layer_tile_get_region);
ZV_LAYER_BUILTIN(layer_tile_get_visible);
