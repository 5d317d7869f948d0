// Declarations of the tilemap and tile word builtins (layer_tilemap_builtins.cpp,
// tile_data_builtins.cpp), registered with the other layer builtins.
#pragma once

#include "runner/room/layer_builtins.h"

ZV_LAYER_BUILTIN(layer_tilemap_get_id);
ZV_LAYER_BUILTIN(layer_tilemap_exists);
ZV_LAYER_BUILTIN(layer_tilemap_get_colmask);
ZV_LAYER_BUILTIN(layer_tilemap_set_colmask);
ZV_LAYER_BUILTIN(layer_tilemap_create);
ZV_LAYER_BUILTIN(layer_tilemap_destroy);
ZV_LAYER_BUILTIN(tilemap_tileset);
ZV_LAYER_BUILTIN(tilemap_x);
ZV_LAYER_BUILTIN(tilemap_y);
ZV_LAYER_BUILTIN(tilemap_set);
ZV_LAYER_BUILTIN(tilemap_set_at_pixel);
ZV_LAYER_BUILTIN(tilemap_get_tileset);
ZV_LAYER_BUILTIN(tilemap_get_tile_width);
ZV_LAYER_BUILTIN(tilemap_get_tile_height);
ZV_LAYER_BUILTIN(tilemap_get_width);
ZV_LAYER_BUILTIN(tilemap_get_height);
ZV_LAYER_BUILTIN(tilemap_set_width);
ZV_LAYER_BUILTIN(tilemap_set_height);
ZV_LAYER_BUILTIN(tilemap_get_x);
ZV_LAYER_BUILTIN(tilemap_get_y);
ZV_LAYER_BUILTIN(tilemap_get);
ZV_LAYER_BUILTIN(tilemap_get_at_pixel);
ZV_LAYER_BUILTIN(tilemap_get_cell_x_at_pixel);
ZV_LAYER_BUILTIN(tilemap_get_cell_y_at_pixel);
ZV_LAYER_BUILTIN(tilemap_clear);
ZV_LAYER_BUILTIN(tilemap_set_global_mask);
ZV_LAYER_BUILTIN(tilemap_get_global_mask);
ZV_LAYER_BUILTIN(tilemap_set_mask);
ZV_LAYER_BUILTIN(tilemap_get_mask);
ZV_LAYER_BUILTIN(tilemap_get_frame);
ZV_LAYER_BUILTIN(tile_set_empty);
ZV_LAYER_BUILTIN(tile_set_index);
ZV_LAYER_BUILTIN(tile_set_flip);
ZV_LAYER_BUILTIN(tile_set_mirror);
ZV_LAYER_BUILTIN(tile_set_rotate);
ZV_LAYER_BUILTIN(tile_get_empty);
ZV_LAYER_BUILTIN(tile_get_index);
ZV_LAYER_BUILTIN(tile_get_flip);
ZV_LAYER_BUILTIN(tile_get_mirror);
ZV_LAYER_BUILTIN(tile_get_rotate);
