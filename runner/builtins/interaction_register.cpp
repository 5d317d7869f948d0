// Registration of the "Interaction.." builtin group. The order of the Function_Add calls
// fixes the call indices of these builtins: it is one fixed sequence.
#include "runner/script/runner_services.h"
#include "runner/builtins/interaction_builtins.h"
#include "runner/builtins/interaction_dialogs.h"
#include "runner/value/builtin_table.h"

void Function_Interaction_Register() {
  // The caption is a copy: later changes of the display name do not reach the dialogs.
  Dialog_SetCaption(RunnerGame_DisplayName());

  Function_Add("show_message", F_show_message, 1, false);
  Function_Add("show_question", F_show_question, 1, false);
  Function_Add("show_message_async", F_show_message_async, 1, false);
  Function_Add("show_question_async", F_show_question_async, 1, false);
  Function_Add("show_error", F_show_error, 2, false);
  Function_Add("show_info", F_show_info, 0, false);
  Function_Add("load_info", F_load_info, 1, false);
  Function_Add("highscore_clear", F_highscore_clear, 0, false);
  Function_Add("highscore_add", F_highscore_add, 2, false);
  Function_Add("highscore_value", F_highscore_value, 1, false);
  Function_Add("highscore_name", F_highscore_name, 1, false);
  Function_Add("draw_highscore", F_draw_highscore, 4, false);
  Function_Add("get_integer", F_get_integer, 2, false);
  Function_Add("get_integer_async", F_get_integer_async, 2, false);
  Function_Add("get_string", F_get_string, 2, false);
  Function_Add("get_string_async", F_get_string_async, 2, false);
  Function_Add("get_login_async", F_get_login_async, 2, false);
  Function_Add("get_open_filename", F_get_open_filename, 2, false);
  Function_Add("get_save_filename", F_get_save_filename, 2, false);
  Function_Add("get_open_filename_ext", F_get_open_filename_ext, 4, false);
  Function_Add("get_save_filename_ext", F_get_save_filename_ext, 4, false);
  Function_Add("keyboard_get_numlock", F_keyboard_get_numlock, 0, false);
  Function_Add("keyboard_set_numlock", F_keyboard_set_numlock, 1, false);
  Function_Add("keyboard_key_press", F_keyboard_key_press, 1, false);
  Function_Add("keyboard_key_release", F_keyboard_key_release, 1, false);
  Function_Add("keyboard_set_map", F_keyboard_set_map, 2, false);
  Function_Add("keyboard_get_map", F_keyboard_get_map, 1, false);
  Function_Add("keyboard_unset_map", F_keyboard_unset_map, 0, false);
  Function_Add("keyboard_check", F_keyboard_check, 1, false);
  Function_Add("keyboard_check_pressed", F_keyboard_check_pressed, 1, false);
  Function_Add("keyboard_check_released", F_keyboard_check_released, 1, false);
  Function_Add("keyboard_check_direct", F_keyboard_check_direct, 1, false);
  Function_Add("mouse_check_button", F_mouse_check_button, 1, false);
  Function_Add("mouse_check_button_pressed", F_mouse_check_button_pressed, 1, false);
  Function_Add("mouse_check_button_released", F_mouse_check_button_released, 1, false);
  Function_Add("mouse_wheel_up", F_mouse_wheel_up, 0, false);
  Function_Add("mouse_wheel_down", F_mouse_wheel_down, 0, false);
  Function_Add("keyboard_virtual_show", F_keyboard_virtual_show, 4, false);
  Function_Add("keyboard_virtual_hide", F_keyboard_virtual_hide, 0, false);
  Function_Add("keyboard_virtual_status", F_keyboard_virtual_status, 0, false);
  Function_Add("keyboard_virtual_height", F_keyboard_virtual_height, 0, false);
  Function_Add("keyboard_virtual_set_position", F_keyboard_virtual_set_position, 2, false);
  Function_Add("keyboard_clear", F_keyboard_clear, 1, false);
  Function_Add("mouse_clear", F_mouse_clear, 1, false);
  Function_Add("io_clear", F_io_clear, 0, false);
  Function_Add("device_mouse_dbclick_enable", F_device_mouse_dbclick_enable, 0, false);
  Function_Add("browser_input_capture", F_browser_input_capture, 1, false);
  InteractionGestures_Register();
}
