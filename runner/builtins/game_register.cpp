// Registration of the "Game.." builtin group, first of the builtin groups.
//
// The order of the Function_Add calls fixes the call indices of these builtins, so it is
// one fixed sequence. A builtin not built yet stays a comment at its place (its name and
// argument count) until it arrives; the sequence must not be reordered.
#include "runner/builtins/collision_builtins.h"
#include "runner/builtins/game_room_builtins.h"
#include "runner/builtins/motion_builtins.h"
#include "runner/value/builtin_table.h"

void Function_Game_Register() {
  Function_Add("move_random", F_move_random, 2, false);
  Function_Add("place_free", F_place_free, 2, false);
  Function_Add("place_empty", F_place_empty, 2, false);
  Function_Add("place_meeting", F_place_meeting, 3, false);
  Function_Add("place_snapped", F_place_snapped, 2, false);
  Function_Add("move_snap", F_move_snap, 2, false);
  Function_Add("move_towards_point", F_move_towards_point, 3, false);
  Function_Add("move_contact_solid", F_move_contact_solid, 2, false);
  Function_Add("move_contact_all", F_move_contact_all, 2, false);
  Function_Add("move_outside_solid", F_move_outside_solid, 2, false);
  Function_Add("move_outside_all", F_move_outside_all, 2, false);
  Function_Add("move_and_collide", F_move_and_collide, 5, false);
  Function_Add("move_bounce_solid", F_move_bounce_solid, 1, false);
  Function_Add("move_bounce_all", F_move_bounce_all, 1, false);
  Function_Add("move_wrap", F_move_wrap, 3, false);
  Function_Add("motion_set", F_motion_set, 2, false);
  Function_Add("motion_add", F_motion_add, 2, false);
  Function_Add("distance_to_point", F_distance_to_point, 2, false);
  Function_Add("distance_to_object", F_distance_to_object, 1, false);
  // (motion planning, sprites: later) Function_Add("sphere_is_visible", F_sphere_is_visible, 4, false);
  Function_Add("path_start", F_path_start, 4, false);
  Function_Add("path_end", F_path_end, 0, false);
  // (motion planning, sprites: later) Function_Add("mp_linear_step", F_mp_linear_step, 4, false);
  // (motion planning, sprites: later) Function_Add("mp_linear_path", F_mp_linear_path, 5, false);
  // (motion planning, sprites: later) Function_Add("mp_linear_step_object", F_mp_linear_step_object, 4, false);
  // (motion planning, sprites: later) Function_Add("mp_linear_path_object", F_mp_linear_path_object, 5, false);
  // (motion planning, sprites: later) Function_Add("mp_potential_settings", F_mp_potential_settings, 4, false);
  // (motion planning, sprites: later) Function_Add("mp_potential_step", F_mp_potential_step, 4, false);
  // (motion planning, sprites: later) Function_Add("mp_potential_path", F_mp_potential_path, 6, false);
  // (motion planning, sprites: later) Function_Add("mp_potential_step_object", F_mp_potential_step_object, 4, false);
  // (motion planning, sprites: later) Function_Add("mp_potential_path_object", F_mp_potential_path_object, 6, false);
  // (motion planning, sprites: later) Function_Add("mp_grid_create", F_mp_grid_create, 6, false);
  // (motion planning, sprites: later) Function_Add("mp_grid_destroy", F_mp_grid_destroy, 1, false);
  // (motion planning, sprites: later) Function_Add("mp_grid_clear_all", F_mp_grid_clear_all, 1, false);
  // (motion planning, sprites: later) Function_Add("mp_grid_clear_cell", F_mp_grid_clear_cell, 3, false);
  // (motion planning, sprites: later) Function_Add("mp_grid_clear_rectangle", F_mp_grid_clear_rectangle, 5, false);
  // (motion planning, sprites: later) Function_Add("mp_grid_add_cell", F_mp_grid_add_cell, 3, false);
  // (motion planning, sprites: later) Function_Add("mp_grid_get_cell", F_mp_grid_get_cell, 3, false);
  // (motion planning, sprites: later) Function_Add("mp_grid_add_rectangle", F_mp_grid_add_rectangle, 5, false);
  // (motion planning, sprites: later) Function_Add("mp_grid_add_instances", F_mp_grid_add_instances, 3, false);
  // (motion planning, sprites: later) Function_Add("mp_grid_path", F_mp_grid_path, 7, false);
  // (motion planning, sprites: later) Function_Add("mp_grid_draw", F_mp_grid_draw, 1, false);
  // (motion planning, sprites: later) Function_Add("mp_grid_to_ds_grid", F_mp_grid_to_ds_grid, 1, false);
  Function_Add("collision_point", F_collision_point, 5, false);
  // Function_Add("collision_point_list", F_collision_point_list, 7, false);
  Function_Add("collision_rectangle", F_collision_rectangle, 7, false);
  // Function_Add("collision_rectangle_list", F_collision_rectangle_list, 9, false);
  Function_Add("collision_circle", F_collision_circle, 6, false);
  // Function_Add("collision_circle_list", F_collision_circle_list, 8, false);
  Function_Add("collision_ellipse", F_collision_ellipse, 7, false);
  // Function_Add("collision_ellipse_list", F_collision_ellipse_list, 9, false);
  Function_Add("collision_line", F_collision_line, 7, false);
  // Function_Add("collision_line_list", F_collision_line_list, 9, false);
  Function_Add("instance_find", F_instance_find, 2, false);
  Function_Add("instance_exists", F_instance_exists, 1, false);
  Function_Add("instance_number", F_instance_number, 1, false);
  Function_Add("instance_position", F_instance_position, 3, false);
  // Function_Add("instance_position_list", F_instance_position_list, 5, false);
  Function_Add("instance_nearest", F_instance_nearest, 3, false);
  Function_Add("instance_furthest", F_instance_furthest, 3, false);
  Function_Add("instance_place", F_instance_place, 3, false);
  // Function_Add("instance_place_list", F_instance_place_list, 5, false);
  Function_Add("instance_create_depth", F_instance_create_depth, -1, false);
  Function_Add("instance_create_layer", F_instance_create_layer, -1, false);
  Function_Add("instance_copy", F_instance_copy, 1, false);
  Function_Add("instance_change", F_instance_change, 2, false);
  Function_Add("instance_destroy", F_instance_destroy, -1, false);
  Function_Add("position_empty", F_position_empty, 2, false);
  Function_Add("position_meeting", F_position_meeting, 3, false);
  Function_Add("position_destroy", F_position_destroy, 2, false);
  Function_Add("position_change", F_position_change, 4, false);
  Function_Add("instance_id_get", F_instance_id_get, 1, false);
  Function_Add("instance_deactivate_all", F_instance_deactivate_all, 1, false);
  Function_Add("instance_deactivate_object", F_instance_deactivate_object, 1, false);
  Function_Add("instance_deactivate_region", F_instance_deactivate_region, 6, false);
  Function_Add("instance_activate_all", F_instance_activate_all, 0, false);
  Function_Add("instance_activate_object", F_instance_activate_object, 1, false);
  Function_Add("instance_activate_region", F_instance_activate_region, 5, false);
  Function_Add("room_goto", F_room_goto, 1, false);
  Function_Add("room_goto_previous", F_room_goto_previous, 0, false);
  Function_Add("room_goto_next", F_room_goto_next, 0, false);
  Function_Add("room_previous", F_room_previous, 1, false);
  Function_Add("room_next", F_room_next, 1, false);
  Function_Add("room_restart", F_room_restart, 0, false);
  Function_Add("game_end", F_game_end, -1, false);
  Function_Add("game_restart", F_game_restart, 0, false);
  Function_Add("game_load", F_game_load, 1, false);
  Function_Add("game_save", F_game_save, 1, false);
  Function_Add("game_save_buffer", F_game_save_buffer, 1, false);
  Function_Add("game_load_buffer", F_game_load_buffer, 1, false);
  Function_Add("game_change", F_game_change, 2, false);
  Function_Add("sleep", F_sleep, 1, false);
  Function_Add("scheduler_resolution_set", F_scheduler_resolution_set, 1, false);
  Function_Add("scheduler_resolution_get", F_scheduler_resolution_get, 0, false);
  Function_Add("point_in_rectangle", F_point_in_rectangle, 6, false);
  Function_Add("point_in_triangle", F_point_in_triangle, 8, false);
  Function_Add("point_in_circle", F_point_in_circle, 5, false);
  Function_Add("rectangle_in_rectangle", F_rectangle_in_rectangle, 8, false);
  Function_Add("rectangle_in_triangle", F_rectangle_in_triangle, 10, false);
  Function_Add("rectangle_in_circle", F_rectangle_in_circle, 7, false);
}
