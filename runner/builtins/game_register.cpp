// The "Game.." builtin group, first of the builtin groups: motion, collisions, instances,
// room changes, the game's end and restart, and point-in-shape tests. The table's order
// fixes the call indices of these builtins, so it must not be reordered; a builtin not
// built yet is held in place by a comment naming it and its argument count, and goes
// exactly there when it arrives.
#include "runner/builtins/collision_builtins.h"
#include "runner/builtins/game_builtins.h"
#include "runner/builtins/game_room_builtins.h"
#include "runner/builtins/motion_builtins.h"
#include "runner/value/builtin_rows.h"

namespace {

// clang-format off
constexpr BuiltinRow kGameGroup[] = {
    ZV_BUILTIN(move_random, 2, false),
    ZV_BUILTIN(place_free, 2, false),
    ZV_BUILTIN(place_empty, 2, false),
    ZV_BUILTIN(place_meeting, 3, false),
    ZV_BUILTIN(place_snapped, 2, false),
    ZV_BUILTIN(move_snap, 2, false),
    ZV_BUILTIN(move_towards_point, 3, false),
    ZV_BUILTIN(move_contact_solid, 2, false),
    ZV_BUILTIN(move_contact_all, 2, false),
    ZV_BUILTIN(move_outside_solid, 2, false),
    ZV_BUILTIN(move_outside_all, 2, false),
    ZV_BUILTIN(move_and_collide, 5, false),
    ZV_BUILTIN(move_bounce_solid, 1, false),
    ZV_BUILTIN(move_bounce_all, 1, false),
    ZV_BUILTIN(move_wrap, 3, false),
    ZV_BUILTIN(motion_set, 2, false),
    ZV_BUILTIN(motion_add, 2, false),
    ZV_BUILTIN(distance_to_point, 2, false),
    ZV_BUILTIN(distance_to_object, 1, false),
    // Not built yet, held in place: sphere_is_visible (4).
    ZV_BUILTIN(path_start, 4, false),
    ZV_BUILTIN(path_end, 0, false),
    // Not built yet, held in place: mp_linear_step (4), mp_linear_path (5), mp_linear_step_object (4),
    // mp_linear_path_object (5), mp_potential_settings (4), mp_potential_step (4),
    // mp_potential_path (6), mp_potential_step_object (4), mp_potential_path_object (6),
    // mp_grid_create (6), mp_grid_destroy (1), mp_grid_clear_all (1), mp_grid_clear_cell (3),
    // mp_grid_clear_rectangle (5), mp_grid_add_cell (3), mp_grid_get_cell (3),
    // mp_grid_add_rectangle (5), mp_grid_add_instances (3), mp_grid_path (7), mp_grid_draw (1),
    // mp_grid_to_ds_grid (1).
    ZV_BUILTIN(collision_point, 5, false),
    // Not built yet, held in place: collision_point_list (7).
    ZV_BUILTIN(collision_rectangle, 7, false),
    // Not built yet, held in place: collision_rectangle_list (9).
    ZV_BUILTIN(collision_circle, 6, false),
    // Not built yet, held in place: collision_circle_list (8).
    ZV_BUILTIN(collision_ellipse, 7, false),
    // Not built yet, held in place: collision_ellipse_list (9).
    ZV_BUILTIN(collision_line, 7, false),
    // Not built yet, held in place: collision_line_list (9).
    ZV_BUILTIN(instance_find, 2, false),
    ZV_BUILTIN(instance_exists, 1, false),
    ZV_BUILTIN(instance_number, 1, false),
    ZV_BUILTIN(instance_position, 3, false),
    // Not built yet, held in place: instance_position_list (5).
    ZV_BUILTIN(instance_nearest, 3, false),
    ZV_BUILTIN(instance_furthest, 3, false),
    ZV_BUILTIN(instance_place, 3, false),
    // Not built yet, held in place: instance_place_list (5).
    ZV_BUILTIN(instance_create_depth, -1, false),
    ZV_BUILTIN(instance_create_layer, -1, false),
    ZV_BUILTIN(instance_copy, 1, false),
    ZV_BUILTIN(instance_change, 2, false),
    ZV_BUILTIN(instance_destroy, -1, false),
    ZV_BUILTIN(position_empty, 2, false),
    ZV_BUILTIN(position_meeting, 3, false),
    ZV_BUILTIN(position_destroy, 2, false),
    ZV_BUILTIN(position_change, 4, false),
    ZV_BUILTIN(instance_id_get, 1, false),
    ZV_BUILTIN(instance_deactivate_all, 1, false),
    ZV_BUILTIN(instance_deactivate_object, 1, false),
    ZV_BUILTIN(instance_deactivate_region, 6, false),
    ZV_BUILTIN(instance_activate_all, 0, false),
    ZV_BUILTIN(instance_activate_object, 1, false),
    ZV_BUILTIN(instance_activate_region, 5, false),
    ZV_BUILTIN(room_goto, 1, false),
    ZV_BUILTIN(room_goto_previous, 0, false),
    ZV_BUILTIN(room_goto_next, 0, false),
    ZV_BUILTIN(room_previous, 1, false),
    ZV_BUILTIN(room_next, 1, false),
    ZV_BUILTIN(room_restart, 0, false),
    ZV_BUILTIN(game_end, -1, false),
    ZV_BUILTIN(game_restart, 0, false),
    ZV_BUILTIN(game_load, 1, false),
    ZV_BUILTIN(game_save, 1, false),
    ZV_BUILTIN(game_save_buffer, 1, false),
    ZV_BUILTIN(game_load_buffer, 1, false),
    ZV_BUILTIN(game_change, 2, false),
    ZV_BUILTIN(sleep, 1, false),
    ZV_BUILTIN(scheduler_resolution_set, 1, false),
    ZV_BUILTIN(scheduler_resolution_get, 0, false),
    ZV_BUILTIN(point_in_rectangle, 6, false),
    ZV_BUILTIN(point_in_triangle, 8, false),
    ZV_BUILTIN(point_in_circle, 5, false),
    ZV_BUILTIN(rectangle_in_rectangle, 8, false),
    ZV_BUILTIN(rectangle_in_triangle, 10, false),
    ZV_BUILTIN(rectangle_in_circle, 7, false),
};
// clang-format on

}  // namespace

BuiltinTable GameGroup_Builtins() { return kGameGroup; }

void Function_Game_Register() { Function_AddTable(kGameGroup); }
