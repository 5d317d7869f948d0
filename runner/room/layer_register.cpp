// Registration of the layer builtins, in one fixed order: the order of the Function_Add
// calls fixes their call indices.
#include "runner/room/layer_builtins.h"
#include "runner/room/layer_element_kind_builtins.h"
#include "runner/value/builtin_table.h"

void LayerBuiltins_Register() {
  // Layers.
  Function_Add("layer_get_id", F_layer_get_id, 1, true);
  Function_Add("layer_get_id_at_depth", F_layer_get_id_at_depth, 1, true);
  Function_Add("layer_get_depth", F_layer_get_depth, 1, true);
  Function_Add("layer_create", F_layer_create, 2, true);
  Function_Add("layer_destroy", F_layer_destroy, 1, true);
  Function_Add("layer_set_visible", F_layer_set_visible, 2, true);
  Function_Add("layer_get_visible", F_layer_get_visible, 1, true);
  Function_Add("layer_exists", F_layer_exists, 1, true);
  Function_Add("layer_get_x", F_layer_get_x, 1, true);
  Function_Add("layer_get_y", F_layer_get_y, 1, true);
  Function_Add("layer_hspeed", F_layer_hspeed, 2, true);
  Function_Add("layer_get_hspeed", F_layer_get_hspeed, 1, true);
  Function_Add("layer_get_vspeed", F_layer_get_vspeed, 1, true);
  Function_Add("layer_get_flexpanel_node", F_layer_get_flexpanel_node, 1, true);
  Function_Add("layer_script_begin", F_layer_script_begin, 2, true);
  Function_Add("layer_script_end", F_layer_script_end, 2, true);
  Function_Add("layer_get_script_begin", F_layer_get_script_begin, 1, true);
  Function_Add("layer_get_script_end", F_layer_get_script_end, 1, true);
  Function_Add("layer_shader", F_layer_shader, 2, true);
  Function_Add("layer_get_shader", F_layer_get_shader, 1, true);
  Function_Add("layer_set_target_room", F_layer_set_target_room, 1, true);
  Function_Add("layer_get_target_room", F_layer_get_target_room, 0, true);
  Function_Add("layer_reset_target_room", F_layer_reset_target_room, 0, true);
  Function_Add("layer_get_all", F_layer_get_all, 0, true);
  Function_Add("layer_get_name", F_layer_get_name, 1, true);
  Function_Add("layer_depth", F_layer_depth, 2, true);
  Function_Add("layer_force_draw_depth", F_layer_force_draw_depth, 2, true);
  Function_Add("layer_is_draw_depth_forced", F_layer_is_draw_depth_forced, 0, true);
  Function_Add("layer_get_forced_depth", F_layer_get_forced_depth, 0, true);
  Function_Add("layer_get_type", F_layer_get_type, 1, true);

  // Background, sprite and particle system elements.
  Function_Add("layer_background_create", F_layer_background_create, 2, true);
  Function_Add("layer_sprite_create", F_layer_sprite_create, 4, true);
  Function_Add("layer_background_destroy", F_layer_background_destroy, 1, true);
  Function_Add("layer_sprite_destroy", F_layer_sprite_destroy, 1, true);
  Function_Add("layer_background_exists", F_layer_background_exists, 2, true);
  Function_Add("layer_sprite_exists", F_layer_sprite_exists, 2, true);
  Function_Add("layer_background_get_id", F_layer_background_get_id, 1, true);
  Function_Add("layer_sprite_get_id", F_layer_sprite_get_id, 2, true);
  Function_Add("layer_particle_get_id", F_layer_particle_get_id, 2, true);
  Function_Add("layer_background_visible", F_layer_background_visible, 2, true);
  Function_Add("layer_background_htiled", F_layer_background_htiled, 2, true);
  Function_Add("layer_background_vtiled", F_layer_background_vtiled, 2, true);
  Function_Add("layer_background_stretch", F_layer_background_stretch, 2, true);
  Function_Add("layer_background_xscale", F_layer_background_xscale, 2, true);
  Function_Add("layer_background_yscale", F_layer_background_yscale, 2, true);
  Function_Add("layer_background_blend", F_layer_background_blend, 2, true);
  Function_Add("layer_background_alpha", F_layer_background_alpha, 2, true);
  Function_Add("layer_background_index", F_layer_background_index, 2, true);
  Function_Add("layer_background_speed", F_layer_background_speed, 2, true);
  Function_Add("layer_background_sprite", F_layer_background_sprite, 2, true);
  Function_Add("layer_background_change", F_layer_background_change, 2, true);
  Function_Add("layer_sprite_change", F_layer_sprite_change, 2, true);
  Function_Add("layer_sprite_index", F_layer_sprite_index, 2, true);
  Function_Add("layer_sprite_speed", F_layer_sprite_speed, 2, true);
  Function_Add("layer_sprite_xscale", F_layer_sprite_xscale, 2, true);
  Function_Add("layer_sprite_yscale", F_layer_sprite_yscale, 2, true);
  Function_Add("layer_sprite_angle", F_layer_sprite_angle, 2, true);
  Function_Add("layer_sprite_blend", F_layer_sprite_blend, 2, true);
  Function_Add("layer_sprite_alpha", F_layer_sprite_alpha, 2, true);
  Function_Add("layer_sprite_x", F_layer_sprite_x, 2, true);
  Function_Add("layer_sprite_y", F_layer_sprite_y, 2, true);
  Function_Add("layer_particle_xscale", F_layer_particle_xscale, 2, true);
  Function_Add("layer_particle_yscale", F_layer_particle_yscale, 2, true);
  Function_Add("layer_particle_angle", F_layer_particle_angle, 2, true);
  Function_Add("layer_particle_blend", F_layer_particle_blend, 2, true);
  Function_Add("layer_particle_alpha", F_layer_particle_alpha, 2, true);
  Function_Add("layer_particle_x", F_layer_particle_x, 2, true);
  Function_Add("layer_particle_y", F_layer_particle_y, 2, true);
  Function_Add("layer_background_get_visible", F_layer_background_get_visible, 1, true);
  Function_Add("layer_background_get_sprite", F_layer_background_get_sprite, 1, true);
  Function_Add("layer_background_get_htiled", F_layer_background_get_htiled, 1, true);
  Function_Add("layer_background_get_vtiled", F_layer_background_get_vtiled, 1, true);
  Function_Add("layer_background_get_xscale", F_layer_background_get_xscale, 1, true);
  Function_Add("layer_background_get_yscale", F_layer_background_get_yscale, 1, true);
  Function_Add("layer_background_get_stretch", F_layer_background_get_stretch, 1, true);
  Function_Add("layer_background_get_blend", F_layer_background_get_blend, 1, true);
  Function_Add("layer_background_get_alpha", F_layer_background_get_alpha, 1, true);
  Function_Add("layer_background_get_index", F_layer_background_get_index, 1, true);
  Function_Add("layer_background_get_speed", F_layer_background_get_speed, 1, true);
  Function_Add("layer_sprite_get_sprite", F_layer_sprite_get_sprite, 1, true);
  Function_Add("layer_sprite_get_index", F_layer_sprite_get_index, 1, true);
  Function_Add("layer_sprite_get_speed", F_layer_sprite_get_speed, 1, true);
  Function_Add("layer_sprite_get_xscale", F_layer_sprite_get_xscale, 1, true);
  Function_Add("layer_sprite_get_yscale", F_layer_sprite_get_yscale, 1, true);
  Function_Add("layer_sprite_get_angle", F_layer_sprite_get_angle, 1, true);
  Function_Add("layer_sprite_get_blend", F_layer_sprite_get_blend, 1, true);
  Function_Add("layer_sprite_get_alpha", F_layer_sprite_get_alpha, 1, true);
  Function_Add("layer_sprite_get_x", F_layer_sprite_get_x, 1, true);
  Function_Add("layer_sprite_get_y", F_layer_sprite_get_y, 1, true);
  Function_Add("layer_particle_get_instance", F_layer_particle_get_instance, 1, true);
  Function_Add("layer_particle_get_system", F_layer_particle_get_system, 1, true);
  Function_Add("layer_particle_get_xscale", F_layer_particle_get_xscale, 1, true);
  Function_Add("layer_particle_get_yscale", F_layer_particle_get_yscale, 1, true);
  Function_Add("layer_particle_get_angle", F_layer_particle_get_angle, 1, true);
  Function_Add("layer_particle_get_blend", F_layer_particle_get_blend, 1, true);
  Function_Add("layer_particle_get_alpha", F_layer_particle_get_alpha, 1, true);
  Function_Add("layer_particle_get_x", F_layer_particle_get_x, 1, true);
  Function_Add("layer_particle_get_y", F_layer_particle_get_y, 1, true);

  // Sequence elements: not built yet; their registrations go here.

  // Instances, elements and tile drawing; tile maps.
  Function_Add("layer_add_instance", F_layer_add_instance, 2, true);
  Function_Add("layer_has_instance", F_layer_has_instance, 2, true);
  Function_Add("layer_instance_get_instance", F_layer_instance_get_instance, 1, true);
  Function_Add("layer_destroy_instances", F_layer_destroy_instances, 1, true);
  Function_Add("instance_activate_layer", F_instance_activate_layer, 1, true);
  Function_Add("instance_deactivate_layer", F_instance_deactivate_layer, 1, true);
  Function_Add("layer_get_all_elements", F_layer_get_all_elements, 1, true);
  Function_Add("layer_get_element_layer", F_layer_get_element_layer, 1, true);
  Function_Add("layer_get_element_type", F_layer_get_element_type, 1, true);
  Function_Add("layer_element_move", F_layer_element_move, 2, true);
  Function_Add("draw_tilemap", F_draw_tilemap, 3, true);
  Function_Add("draw_tile", F_draw_tile, 5, true);

  // Text elements: not built yet; their registrations go here.
}
