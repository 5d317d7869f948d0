// The "Interaction.." builtin group's table. Its order fixes the call indices of these
// builtins: it is one fixed sequence, followed by the gesture settings' table.
#include "runner/builtins/interaction_builtins.h"
#include "runner/builtins/interaction_dialogs.h"
#include "runner/script/runner_globals.h"
#include "runner/value/builtin_rows.h"

namespace {

// clang-format off
constexpr BuiltinRow kInteractionGroup[] = {
    ZV_BUILTIN(show_message, 1, false),
    ZV_BUILTIN(show_question, 1, false),
    ZV_BUILTIN(show_message_async, 1, false),
    ZV_BUILTIN(show_question_async, 1, false),
    ZV_BUILTIN(show_error, 2, false),
    ZV_BUILTIN(show_info, 0, false),
    ZV_BUILTIN(load_info, 1, false),
    ZV_BUILTIN(highscore_clear, 0, false),
    ZV_BUILTIN(highscore_add, 2, false),
    ZV_BUILTIN(highscore_value, 1, false),
    ZV_BUILTIN(highscore_name, 1, false),
    ZV_BUILTIN(draw_highscore, 4, false),
    ZV_BUILTIN(get_integer, 2, false),
    ZV_BUILTIN(get_integer_async, 2, false),
    ZV_BUILTIN(get_string, 2, false),
    ZV_BUILTIN(get_string_async, 2, false),
    ZV_BUILTIN(get_login_async, 2, false),
    ZV_BUILTIN(get_open_filename, 2, false),
    ZV_BUILTIN(get_save_filename, 2, false),
    ZV_BUILTIN(get_open_filename_ext, 4, false),
    ZV_BUILTIN(get_save_filename_ext, 4, false),
    ZV_BUILTIN(keyboard_get_numlock, 0, false),
    ZV_BUILTIN(keyboard_set_numlock, 1, false),
    ZV_BUILTIN(keyboard_key_press, 1, false),
    ZV_BUILTIN(keyboard_key_release, 1, false),
    ZV_BUILTIN(keyboard_set_map, 2, false),
    ZV_BUILTIN(keyboard_get_map, 1, false),
    ZV_BUILTIN(keyboard_unset_map, 0, false),
    ZV_BUILTIN(keyboard_check, 1, false),
    ZV_BUILTIN(keyboard_check_pressed, 1, false),
    ZV_BUILTIN(keyboard_check_released, 1, false),
    ZV_BUILTIN(keyboard_check_direct, 1, false),
    ZV_BUILTIN(mouse_check_button, 1, false),
    ZV_BUILTIN(mouse_check_button_pressed, 1, false),
    ZV_BUILTIN(mouse_check_button_released, 1, false),
    ZV_BUILTIN(mouse_wheel_up, 0, false),
    ZV_BUILTIN(mouse_wheel_down, 0, false),
    ZV_BUILTIN(keyboard_virtual_show, 4, false),
    ZV_BUILTIN(keyboard_virtual_hide, 0, false),
    ZV_BUILTIN(keyboard_virtual_status, 0, false),
    ZV_BUILTIN(keyboard_virtual_height, 0, false),
    ZV_BUILTIN(keyboard_virtual_set_position, 2, false),
    ZV_BUILTIN(keyboard_clear, 1, false),
    ZV_BUILTIN(mouse_clear, 1, false),
    ZV_BUILTIN(io_clear, 0, false),
    ZV_BUILTIN(device_mouse_dbclick_enable, 0, false),
    ZV_BUILTIN(browser_input_capture, 1, false),
};
// clang-format on

}  // namespace

BuiltinTable InteractionGroup_Builtins() { return kInteractionGroup; }

void Function_Interaction_Register() {
  // The caption is a copy: later changes of the display name do not reach the dialogs.
  Dialog_SetCaption(Game_Identity().displayName.c_str());
  Function_AddTable(kInteractionGroup);
  Function_AddTable(InteractionGestures_Builtins());
}
