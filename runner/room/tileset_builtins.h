// Declarations of the tile set builtins (tileset_builtins.cpp), registered with the
// tilemap builtins.
#pragma once

#include "runner/room/layer_builtins.h"

ZV_LAYER_BUILTIN(tileset_get_texture);
ZV_LAYER_BUILTIN(tileset_get_uvs);
ZV_LAYER_BUILTIN(tileset_get_name);
ZV_LAYER_BUILTIN(tileset_get_info);
