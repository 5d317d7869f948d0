// The layer builtins: layers, their elements (backgrounds, sprites, particle systems,
// instances, tiles) and the room they act on. Registered in one pass as the last part
// of the "Brennik.." builtin group.
#pragma once

#include "runner/value/builtin_rows.h"
#include "runner/value/value.h"

// The layer and tile map builtins' table, in the fixed order their call indices follow.
BuiltinTable LayerBuiltins_Builtins();

#define ZV_LAYER_BUILTIN(name) \
  void F_##name(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args)

// ---- Layers (layer_lookup_builtins.cpp, layer_property_builtins.cpp, layer_target_builtins.cpp)
ZV_LAYER_BUILTIN(layer_get_id);
ZV_LAYER_BUILTIN(layer_get_id_at_depth);
ZV_LAYER_BUILTIN(layer_get_depth);
ZV_LAYER_BUILTIN(layer_create);
ZV_LAYER_BUILTIN(layer_destroy);
ZV_LAYER_BUILTIN(layer_set_visible);
ZV_LAYER_BUILTIN(layer_get_visible);
ZV_LAYER_BUILTIN(layer_exists);
ZV_LAYER_BUILTIN(layer_get_x);
ZV_LAYER_BUILTIN(layer_get_y);
ZV_LAYER_BUILTIN(layer_hspeed);
ZV_LAYER_BUILTIN(layer_get_hspeed);
ZV_LAYER_BUILTIN(layer_get_vspeed);
ZV_LAYER_BUILTIN(layer_get_flexpanel_node);
ZV_LAYER_BUILTIN(layer_script_begin);
ZV_LAYER_BUILTIN(layer_script_end);
ZV_LAYER_BUILTIN(layer_get_script_begin);
ZV_LAYER_BUILTIN(layer_get_script_end);
ZV_LAYER_BUILTIN(layer_shader);
ZV_LAYER_BUILTIN(layer_get_shader);
ZV_LAYER_BUILTIN(layer_set_target_room);
ZV_LAYER_BUILTIN(layer_get_target_room);
ZV_LAYER_BUILTIN(layer_reset_target_room);
ZV_LAYER_BUILTIN(layer_get_all);
ZV_LAYER_BUILTIN(layer_get_name);
ZV_LAYER_BUILTIN(layer_depth);
ZV_LAYER_BUILTIN(layer_force_draw_depth);
ZV_LAYER_BUILTIN(layer_is_draw_depth_forced);
ZV_LAYER_BUILTIN(layer_get_forced_depth);
ZV_LAYER_BUILTIN(layer_get_type);

// ---- Instances, elements and tile drawing (layer_instance_builtins.cpp,
// layer_element_builtins.cpp, layer_tile_draw_builtins.cpp)
ZV_LAYER_BUILTIN(layer_add_instance);
ZV_LAYER_BUILTIN(layer_has_instance);
ZV_LAYER_BUILTIN(layer_instance_get_instance);
ZV_LAYER_BUILTIN(layer_destroy_instances);
ZV_LAYER_BUILTIN(instance_activate_layer);
ZV_LAYER_BUILTIN(instance_deactivate_layer);
ZV_LAYER_BUILTIN(layer_get_all_elements);
ZV_LAYER_BUILTIN(layer_get_element_layer);
ZV_LAYER_BUILTIN(layer_get_element_type);
ZV_LAYER_BUILTIN(layer_element_move);
ZV_LAYER_BUILTIN(draw_tilemap);
ZV_LAYER_BUILTIN(draw_tile);
