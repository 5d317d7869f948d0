// The resource builtin group: assets and tags, sprites, fonts, textures and texture
// groups, tile sets, objects, paths, rooms, scripts and timelines. Its registrar enters
// the group's builtins in their fixed order, which fixes their call indices.
#pragma once

#include "runner/value/builtin_rows.h"
#include "runner/value/value.h"

// The resource group's table, in the fixed order its call indices follow.
BuiltinTable ResourceGroup_Builtins();
// Registers the group's table.
void ResourceBuiltins_Register();

// Every builtin has the standard signature; most of them use only some of it.
#define ZV_RESOURCE_BUILTIN(name)                                                      \
  void F_##name([[maybe_unused]] BkValue& result, [[maybe_unused]] BkObjectBase* self, \
                [[maybe_unused]] BkObjectBase* other, [[maybe_unused]] int argc, [[maybe_unused]] BkValue* args)

// Assets and tags (asset_builtins.cpp, asset_tag_builtins.cpp).
ZV_RESOURCE_BUILTIN(asset_get_index);
ZV_RESOURCE_BUILTIN(asset_get_type);
ZV_RESOURCE_BUILTIN(asset_get_ids);
ZV_RESOURCE_BUILTIN(asset_get_tags);
ZV_RESOURCE_BUILTIN(asset_add_tags);
ZV_RESOURCE_BUILTIN(asset_remove_tags);
ZV_RESOURCE_BUILTIN(asset_has_tags);
ZV_RESOURCE_BUILTIN(asset_has_any_tag);
ZV_RESOURCE_BUILTIN(asset_clear_tags);
ZV_RESOURCE_BUILTIN(tag_get_asset_ids);
ZV_RESOURCE_BUILTIN(tag_get_assets);

// Sprite queries (sprite_query_builtins.cpp).
ZV_RESOURCE_BUILTIN(sprite_exists);
ZV_RESOURCE_BUILTIN(sprite_get_name);
ZV_RESOURCE_BUILTIN(sprite_get_number);
ZV_RESOURCE_BUILTIN(sprite_get_width);
ZV_RESOURCE_BUILTIN(sprite_get_height);
ZV_RESOURCE_BUILTIN(sprite_get_xoffset);
ZV_RESOURCE_BUILTIN(sprite_get_yoffset);
ZV_RESOURCE_BUILTIN(sprite_get_bbox_mode);
ZV_RESOURCE_BUILTIN(sprite_get_bbox_left);
ZV_RESOURCE_BUILTIN(sprite_get_bbox_right);
ZV_RESOURCE_BUILTIN(sprite_get_bbox_top);
ZV_RESOURCE_BUILTIN(sprite_get_bbox_bottom);
ZV_RESOURCE_BUILTIN(sprite_get_tpe);
ZV_RESOURCE_BUILTIN(sprite_get_speed);
ZV_RESOURCE_BUILTIN(sprite_get_speed_type);
ZV_RESOURCE_BUILTIN(sprite_set_speed);
ZV_RESOURCE_BUILTIN(sprite_set_cache_size);
// Nine-slice settings (sprite_nineslice_builtins.cpp).
ZV_RESOURCE_BUILTIN(sprite_get_nineslice);
ZV_RESOURCE_BUILTIN(sprite_set_nineslice);
ZV_RESOURCE_BUILTIN(sprite_nineslice_create);
// Sprite geometry and masks (sprite_edit_builtins.cpp).
ZV_RESOURCE_BUILTIN(sprite_set_offset);
ZV_RESOURCE_BUILTIN(sprite_set_bbox_mode);
ZV_RESOURCE_BUILTIN(sprite_set_bbox);
ZV_RESOURCE_BUILTIN(sprite_collision_mask);
ZV_RESOURCE_BUILTIN(sprite_set_alpha_from_sprite);
// Sprites made, copied and deleted at run time (sprite_asset_builtins.cpp).
ZV_RESOURCE_BUILTIN(sprite_add);
ZV_RESOURCE_BUILTIN(sprite_add_ext);
ZV_RESOURCE_BUILTIN(sprite_replace);
ZV_RESOURCE_BUILTIN(sprite_create_from_surface);
ZV_RESOURCE_BUILTIN(sprite_add_from_surface);
ZV_RESOURCE_BUILTIN(sprite_delete);
ZV_RESOURCE_BUILTIN(sprite_duplicate);
ZV_RESOURCE_BUILTIN(sprite_assign);
ZV_RESOURCE_BUILTIN(sprite_merge);
// Sprite image files (sprite_file_builtins.cpp).
ZV_RESOURCE_BUILTIN(sprite_save);
ZV_RESOURCE_BUILTIN(sprite_save_strip);
// Sprite textures (sprite_texture_builtins.cpp).
ZV_RESOURCE_BUILTIN(sprite_prefetch);
ZV_RESOURCE_BUILTIN(sprite_flush);
ZV_RESOURCE_BUILTIN(sprite_prefetch_multi);
ZV_RESOURCE_BUILTIN(sprite_flush_multi);

// Fonts (font_builtins.cpp).
ZV_RESOURCE_BUILTIN(font_exists);
ZV_RESOURCE_BUILTIN(font_get_name);
ZV_RESOURCE_BUILTIN(font_get_fontname);
ZV_RESOURCE_BUILTIN(font_get_size);
ZV_RESOURCE_BUILTIN(font_get_bold);
ZV_RESOURCE_BUILTIN(font_get_italic);
ZV_RESOURCE_BUILTIN(font_get_first);
ZV_RESOURCE_BUILTIN(font_get_last);
ZV_RESOURCE_BUILTIN(font_add_enable_aa);
ZV_RESOURCE_BUILTIN(font_add_get_enable_aa);
ZV_RESOURCE_BUILTIN(font_add);
ZV_RESOURCE_BUILTIN(font_add_sprite);
ZV_RESOURCE_BUILTIN(font_add_sprite_ext);
ZV_RESOURCE_BUILTIN(font_replace_sprite);
ZV_RESOURCE_BUILTIN(font_replace_sprite_ext);
ZV_RESOURCE_BUILTIN(font_delete);
ZV_RESOURCE_BUILTIN(font_set_cache_size);

// Textures and texture groups (texture_builtins.cpp, texturegroup_builtins.cpp).
ZV_RESOURCE_BUILTIN(texture_is_ready);
ZV_RESOURCE_BUILTIN(texture_prefetch);
ZV_RESOURCE_BUILTIN(texture_flush);
ZV_RESOURCE_BUILTIN(texture_debug_messages);
ZV_RESOURCE_BUILTIN(texturegroup_exists);
ZV_RESOURCE_BUILTIN(texturegroup_get_names);
ZV_RESOURCE_BUILTIN(texturegroup_get_textures);
ZV_RESOURCE_BUILTIN(texturegroup_get_sprites);
ZV_RESOURCE_BUILTIN(texturegroup_get_fonts);
ZV_RESOURCE_BUILTIN(texturegroup_get_tilesets);
ZV_RESOURCE_BUILTIN(texturegroup_get_status);
ZV_RESOURCE_BUILTIN(texturegroup_load);
ZV_RESOURCE_BUILTIN(texturegroup_unload);
ZV_RESOURCE_BUILTIN(texturegroup_set_mode);
ZV_RESOURCE_BUILTIN(texturegroup_delete);

// Objects (object_builtins.cpp).
ZV_RESOURCE_BUILTIN(object_exists);
ZV_RESOURCE_BUILTIN(object_get_name);
ZV_RESOURCE_BUILTIN(object_get_sprite);
ZV_RESOURCE_BUILTIN(object_get_solid);
ZV_RESOURCE_BUILTIN(object_get_visible);
ZV_RESOURCE_BUILTIN(object_get_persistent);
ZV_RESOURCE_BUILTIN(object_get_mask);
ZV_RESOURCE_BUILTIN(object_get_parent);
ZV_RESOURCE_BUILTIN(object_get_physics);
ZV_RESOURCE_BUILTIN(object_is_ancestor);
ZV_RESOURCE_BUILTIN(object_set_sprite);
ZV_RESOURCE_BUILTIN(object_set_solid);
ZV_RESOURCE_BUILTIN(object_set_visible);
ZV_RESOURCE_BUILTIN(object_set_persistent);
ZV_RESOURCE_BUILTIN(object_set_mask);

// Path queries and the path table (path_builtins.cpp).
ZV_RESOURCE_BUILTIN(path_exists);
ZV_RESOURCE_BUILTIN(path_get_name);
ZV_RESOURCE_BUILTIN(path_get_length);
ZV_RESOURCE_BUILTIN(path_get_kind);
ZV_RESOURCE_BUILTIN(path_get_closed);
ZV_RESOURCE_BUILTIN(path_get_precision);
ZV_RESOURCE_BUILTIN(path_get_number);
ZV_RESOURCE_BUILTIN(path_get_point_x);
ZV_RESOURCE_BUILTIN(path_get_point_y);
ZV_RESOURCE_BUILTIN(path_get_point_speed);
ZV_RESOURCE_BUILTIN(path_get_x);
ZV_RESOURCE_BUILTIN(path_get_y);
ZV_RESOURCE_BUILTIN(path_get_speed);
ZV_RESOURCE_BUILTIN(path_add);
ZV_RESOURCE_BUILTIN(path_duplicate);
ZV_RESOURCE_BUILTIN(path_assign);
ZV_RESOURCE_BUILTIN(path_append);
ZV_RESOURCE_BUILTIN(path_delete);
// Path edits (path_edit_builtins.cpp).
ZV_RESOURCE_BUILTIN(path_set_kind);
ZV_RESOURCE_BUILTIN(path_set_closed);
ZV_RESOURCE_BUILTIN(path_set_precision);
ZV_RESOURCE_BUILTIN(path_add_point);
ZV_RESOURCE_BUILTIN(path_insert_point);
ZV_RESOURCE_BUILTIN(path_change_point);
ZV_RESOURCE_BUILTIN(path_delete_point);
ZV_RESOURCE_BUILTIN(path_clear_points);
ZV_RESOURCE_BUILTIN(path_reverse);
ZV_RESOURCE_BUILTIN(path_mirror);
ZV_RESOURCE_BUILTIN(path_flip);
ZV_RESOURCE_BUILTIN(path_rotate);
ZV_RESOURCE_BUILTIN(path_rescale);
ZV_RESOURCE_BUILTIN(path_shift);

// Timelines (timeline_builtins.cpp).
ZV_RESOURCE_BUILTIN(timeline_exists);
ZV_RESOURCE_BUILTIN(timeline_get_name);
ZV_RESOURCE_BUILTIN(timeline_add);
ZV_RESOURCE_BUILTIN(timeline_delete);
ZV_RESOURCE_BUILTIN(timeline_moment_clear);
ZV_RESOURCE_BUILTIN(timeline_clear);
ZV_RESOURCE_BUILTIN(timeline_moment_add_script);
ZV_RESOURCE_BUILTIN(timeline_size);
ZV_RESOURCE_BUILTIN(timeline_max_moment);

// Rooms (room_builtins.cpp, room_view_builtins.cpp, room_info.cpp).
ZV_RESOURCE_BUILTIN(room_exists);
ZV_RESOURCE_BUILTIN(room_get_name);
ZV_RESOURCE_BUILTIN(room_get_info);
ZV_RESOURCE_BUILTIN(room_set_width);
ZV_RESOURCE_BUILTIN(room_set_height);
ZV_RESOURCE_BUILTIN(room_set_persistent);
ZV_RESOURCE_BUILTIN(room_set_background_color);
ZV_RESOURCE_BUILTIN(room_set_viewport);
ZV_RESOURCE_BUILTIN(room_get_viewport);
ZV_RESOURCE_BUILTIN(room_set_view_enabled);
ZV_RESOURCE_BUILTIN(room_add);
ZV_RESOURCE_BUILTIN(room_duplicate);
ZV_RESOURCE_BUILTIN(room_assign);
ZV_RESOURCE_BUILTIN(room_instance_add);
ZV_RESOURCE_BUILTIN(room_instance_clear);
ZV_RESOURCE_BUILTIN(room_get_camera);
ZV_RESOURCE_BUILTIN(room_set_camera);

// Scripts (script_builtins.cpp).
ZV_RESOURCE_BUILTIN(script_exists);
ZV_RESOURCE_BUILTIN(script_get_name);
ZV_RESOURCE_BUILTIN(script_execute);
ZV_RESOURCE_BUILTIN(script_execute_ext);
