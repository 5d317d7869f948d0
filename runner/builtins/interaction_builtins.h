// The "Interaction.." builtin group: keyboard and mouse checks, clearing of input, the
// key map, dialogs, the high-score table, gesture settings and a few builtins that do
// nothing on this platform. The registration order fixes the call indices.
#pragma once

#include "runner/value/builtin_rows.h"
#include "runner/value/value.h"

// The group's own table, in the fixed order its call indices follow.
BuiltinTable InteractionGroup_Builtins();
// Registers the group (sixth of the builtin groups): its table, then the gesture
// settings'. Copies the game's display name as the caption of every dialog first.
void Function_Interaction_Register();

#define ZV_INTERACTION_BUILTIN(name) \
  void F_##name(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args)

// Dialogs and the high-score table.
ZV_INTERACTION_BUILTIN(show_message);
ZV_INTERACTION_BUILTIN(show_question);
ZV_INTERACTION_BUILTIN(show_message_async);
ZV_INTERACTION_BUILTIN(show_question_async);
ZV_INTERACTION_BUILTIN(show_error);
ZV_INTERACTION_BUILTIN(show_info);
ZV_INTERACTION_BUILTIN(load_info);
ZV_INTERACTION_BUILTIN(highscore_clear);
ZV_INTERACTION_BUILTIN(highscore_add);
ZV_INTERACTION_BUILTIN(highscore_value);
ZV_INTERACTION_BUILTIN(highscore_name);
ZV_INTERACTION_BUILTIN(draw_highscore);
ZV_INTERACTION_BUILTIN(get_integer);
ZV_INTERACTION_BUILTIN(get_integer_async);
ZV_INTERACTION_BUILTIN(get_string);
ZV_INTERACTION_BUILTIN(get_string_async);
ZV_INTERACTION_BUILTIN(get_login_async);
ZV_INTERACTION_BUILTIN(get_open_filename);
ZV_INTERACTION_BUILTIN(get_save_filename);
ZV_INTERACTION_BUILTIN(get_open_filename_ext);
ZV_INTERACTION_BUILTIN(get_save_filename_ext);

// Keyboard and mouse.
ZV_INTERACTION_BUILTIN(keyboard_get_numlock);
ZV_INTERACTION_BUILTIN(keyboard_set_numlock);
ZV_INTERACTION_BUILTIN(keyboard_key_press);
ZV_INTERACTION_BUILTIN(keyboard_key_release);
ZV_INTERACTION_BUILTIN(keyboard_set_map);
ZV_INTERACTION_BUILTIN(keyboard_get_map);
ZV_INTERACTION_BUILTIN(keyboard_unset_map);
ZV_INTERACTION_BUILTIN(keyboard_check);
ZV_INTERACTION_BUILTIN(keyboard_check_pressed);
ZV_INTERACTION_BUILTIN(keyboard_check_released);
ZV_INTERACTION_BUILTIN(keyboard_check_direct);
ZV_INTERACTION_BUILTIN(mouse_check_button);
ZV_INTERACTION_BUILTIN(mouse_check_button_pressed);
ZV_INTERACTION_BUILTIN(mouse_check_button_released);
ZV_INTERACTION_BUILTIN(mouse_wheel_up);
ZV_INTERACTION_BUILTIN(mouse_wheel_down);
ZV_INTERACTION_BUILTIN(keyboard_virtual_show);
ZV_INTERACTION_BUILTIN(keyboard_virtual_hide);
ZV_INTERACTION_BUILTIN(keyboard_virtual_status);
ZV_INTERACTION_BUILTIN(keyboard_virtual_height);
ZV_INTERACTION_BUILTIN(keyboard_virtual_set_position);
ZV_INTERACTION_BUILTIN(keyboard_clear);
ZV_INTERACTION_BUILTIN(mouse_clear);
ZV_INTERACTION_BUILTIN(io_clear);
ZV_INTERACTION_BUILTIN(device_mouse_dbclick_enable);
ZV_INTERACTION_BUILTIN(browser_input_capture);

// The gesture setting builtins, in their order (after `browser_input_capture`).
BuiltinTable InteractionGestures_Builtins();
