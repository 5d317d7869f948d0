// The collision, placement, instance, activation and geometry builtins of the "Game.."
// group, and the direct-call forms other code uses.
#pragma once

#include <cstdint>

#include "runner/builtins/game_builtins.h"

// ---- Collision queries (collision_shape_builtins.cpp, collision_place_builtins.cpp) -----
ZV_GAME_BUILTIN(collision_point);
ZV_GAME_BUILTIN(collision_rectangle);
ZV_GAME_BUILTIN(collision_circle);
ZV_GAME_BUILTIN(collision_ellipse);
ZV_GAME_BUILTIN(collision_line);
ZV_GAME_BUILTIN(instance_place);
ZV_GAME_BUILTIN(instance_position);
ZV_GAME_BUILTIN(place_meeting);
ZV_GAME_BUILTIN(place_empty);
ZV_GAME_BUILTIN(place_free);
ZV_GAME_BUILTIN(position_meeting);
ZV_GAME_BUILTIN(position_empty);

// ---- Instances (instance_query_builtins.cpp, instance_lifecycle_builtins.cpp) -----------
ZV_GAME_BUILTIN(instance_exists);
ZV_GAME_BUILTIN(instance_find);
ZV_GAME_BUILTIN(instance_number);
ZV_GAME_BUILTIN(instance_nearest);
ZV_GAME_BUILTIN(instance_furthest);
ZV_GAME_BUILTIN(instance_id_get);
ZV_GAME_BUILTIN(distance_to_object);
ZV_GAME_BUILTIN(distance_to_point);
ZV_GAME_BUILTIN(place_snapped);
ZV_GAME_BUILTIN(instance_copy);
ZV_GAME_BUILTIN(instance_create_depth);
ZV_GAME_BUILTIN(instance_create_layer);
ZV_GAME_BUILTIN(instance_destroy);
ZV_GAME_BUILTIN(instance_change);
ZV_GAME_BUILTIN(position_change);
ZV_GAME_BUILTIN(position_destroy);

// ---- Activation (instance_activation_builtins.cpp) --------------------------------------
ZV_GAME_BUILTIN(instance_activate_all);
ZV_GAME_BUILTIN(instance_activate_object);
ZV_GAME_BUILTIN(instance_activate_region);
ZV_GAME_BUILTIN(instance_deactivate_all);
ZV_GAME_BUILTIN(instance_deactivate_object);
ZV_GAME_BUILTIN(instance_deactivate_region);

// ---- Geometry (geometry_builtins.cpp) ---------------------------------------------------
ZV_GAME_BUILTIN(point_in_rectangle);
ZV_GAME_BUILTIN(point_in_triangle);
ZV_GAME_BUILTIN(point_in_circle);
ZV_GAME_BUILTIN(rectangle_in_rectangle);
ZV_GAME_BUILTIN(rectangle_in_triangle);
ZV_GAME_BUILTIN(rectangle_in_circle);

// ---- Direct calls -----------------------------------------------------------------------
// instance_destroy with its argument list: none destroys self with its Destroy event.
void Instance_DestroyFromArgs(BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args);
// Destroys every instance `id` names (self, other, all, object, instance id); with
// `executeEvent` Destroy and Clean Up run, without only Clean Up.
void Instance_DestroyById(BkObjectBase* self, BkObjectBase* other, int32_t id, bool executeEvent,
                          bool deferAllowedOff);
// Whether the game's options allow deprecated functions (instance_change,
// position_change). The options reader does not carry the flag yet: allowed.
bool& Options_AllowDeprecatedFunctions();
