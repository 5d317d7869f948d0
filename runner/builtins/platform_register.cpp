// Registration of the platform builtin group ("Brennik.."), eighteenth of the builtin
// groups. The order of the registrations fixes the call indices of the group, so it is
// one fixed sequence; names on a stub share that stub's entry point.
#include "runner/builtins/platform_builtins.h"
#include "runner/builtins/platform_stub_names.h"
#include "runner/room/layer_builtins.h"
#include "runner/value/builtin_table.h"
#include "runner/value/struct_runtime.h"

namespace {

void AddAll(std::span<const PlatformStubName> names, BuiltinFunction stub) {
  for (const PlatformStubName& entry : names) Function_Add(entry.name, stub, entry.argumentCount, false);
}

// A platform hook with no work on this platform, run before the registrations.
void PlatformFunctions_PrepareHook() {}

}  // namespace

using namespace platform_names;

void PlatformFunctions_Register() {
  PlatformFunctions_PrepareHook();
  Function_Add("virtual_key_add", F_virtual_key_add, 5, false);
  Function_Add("virtual_key_delete", F_virtual_key_delete, 1, false);
  Function_Add("virtual_key_show", F_virtual_key_show, 1, false);
  Function_Add("virtual_key_hide", F_virtual_key_hide, 1, false);
  AddAll(kPushLocalNames, PlatformStub_Zero);
  Function_Add("cloud_file_save", F_cloud_file_save, 2, false);
  Function_Add("cloud_string_save", F_cloud_string_save, 2, false);
  Function_Add("cloud_synchronise", F_cloud_synchronise, 0, false);
  Function_Add("url_open", F_url_open, 1, false);
  Function_Add("url_open_ext", F_url_open_ext, 2, false);
  Function_Add("url_open_full", F_url_open_full, 3, false);
  Function_Add("url_get_domain", F_url_get_domain, 1, false);
  AddAll(kClickableAddNames, PlatformStub_Zero);
  Function_Add("shop_leave_rating", F_shop_leave_rating, 4, false);
  Function_Add("get_timer", F_get_timer, 0, false);
  Function_Add("os_get_config", F_os_get_config, 0, false);
  Function_Add("os_get_info", F_os_get_info, 0, false);
  Function_Add("os_get_language", F_os_get_language, 0, false);
  Function_Add("os_get_region", F_os_get_region, 0, false);
  Function_Add("os_request_permission", F_os_request_permission, 1, false);
  Function_Add("os_check_permission", F_os_check_permission, 1, false);
  Function_Add("code_is_compiled", F_code_is_compiled, 0, false);
  Function_Add("display_get_dpi_x", F_display_get_dpi_x, 0, false);
  Function_Add("display_get_dpi_y", F_display_get_dpi_y, 0, false);
  Function_Add("display_set_gui_size", F_display_set_gui_size, 2, false);
  Function_Add("display_get_gui_width", F_display_get_gui_width, 0, false);
  Function_Add("display_get_gui_height", F_display_get_gui_height, 0, false);
  Function_Add("display_set_gui_maximise", F_display_set_gui_maximise, 2, false);
  Function_Add("display_set_gui_maximize", F_display_set_gui_maximise, 2, false);
  AddAll(kAchievementLoginNames, PlatformStub_Zero);
  Function_Add("Brennik_IsKeypadOpen", F_device_is_keypad_open, 0, false);
  Function_Add("device_mouse_check_button", F_device_mouse_check_button, 2, false);
  Function_Add("device_mouse_check_button_pressed", F_device_mouse_check_button_pressed, 2, false);
  Function_Add("device_mouse_check_button_released", F_device_mouse_check_button_released, 2, false);
  Function_Add("device_mouse_x", F_device_mouse_x, 1, false);
  Function_Add("device_mouse_y", F_device_mouse_y, 1, false);
  Function_Add("device_mouse_raw_x", F_device_mouse_raw_x, 1, false);
  Function_Add("device_mouse_raw_y", F_device_mouse_raw_y, 1, false);
  Function_Add("device_mouse_x_to_gui", F_device_mouse_x_to_gui, 1, false);
  Function_Add("device_mouse_y_to_gui", F_device_mouse_y_to_gui, 1, false);
  Function_Add("device_get_tilt_x", F_device_get_tilt_x, 0, false);
  Function_Add("device_get_tilt_y", F_device_get_tilt_y, 0, false);
  Function_Add("device_get_tilt_z", F_device_get_tilt_z, 0, false);
  Function_Add("device_is_keypad_open", F_device_is_keypad_open, 0, false);
  Function_Add("os_is_paused", F_os_is_paused, 0, false);
  Function_Add("window_has_focus", F_window_has_focus, 0, false);
  Function_Add("base64_encode", F_base64_encode, 1, false);
  Function_Add("base64_decode", F_base64_decode, 1, false);
  Function_Add("md5_string_unicode", F_md5_string_unicode, 1, false);
  Function_Add("md5_string_utf8", F_md5_string_utf8, 1, false);
  Function_Add("md5_file", F_md5_file, 1, false);
  Function_Add("sha1_string_unicode", F_sha1_string_unicode, 1, false);
  Function_Add("sha1_string_utf8", F_sha1_string_utf8, 1, false);
  Function_Add("sha1_file", F_sha1_file, 1, false);
  Function_Add("os_is_network_connected", F_os_is_network_connected, 0, false);
  Function_Add("os_powersave_enable", F_os_powersave_enable, 1, false);
  Function_Add("os_lock_orientation", F_os_lock_orientation, 1, false);
  Function_Add("os_set_orientation_lock", F_os_set_orientation_lock, 2, false);
  AddAll(kAnalyticsEventNames, PlatformStub_Zero);
  Function_Add("zvk_release_mode", F_zvk_release_mode, 1, false);
  Function_Add("application_surface_draw_enable", F_application_surface_draw_enable, 1, false);
  Function_Add("application_surface_is_draw_enabled", F_application_surface_is_draw_enabled, 0, false);
  Function_Add("application_get_position", F_application_get_position, 0, false);
  Function_Add("application_surface_enable", F_application_surface_enable, 1, false);
  Function_Add("application_surface_is_enabled", F_application_surface_is_enabled, 0, false);
  AddAll(kExtensionStubfuncNames, PlatformStub_Zero);
  Function_Add("extension_stubfunc_string", F_extension_stubfunc_string, 0, false);
  AddAll(kPs4ShareNames, PlatformStub_MinusOne);
  Function_Add("debug_input_record", F_debug_input_record, 1, false);
  Function_Add("debug_input_save", F_debug_input_save, 1, false);
  Function_Add("debug_input_playback", F_debug_input_playback, 1, false);
  AddAll(kPs4GamepadNames, PlatformStub_MinusOne);
  // The video builtins, at this place once the video player exists:
  // video_open (1), video_close (0), video_draw (0), video_set_volume (1), video_pause (0),
  // video_resume (0), video_enable_loop (1), video_seek_to (1), video_get_duration (0),
  // video_get_position (0), video_get_status (0), video_get_format (0), video_is_looping (0),
  // video_get_volume (0).
  AddAll(kSwitchGetNames, PlatformStub_MinusOne);
  // Last, the struct-runtime builtins (@@NewZVKObject@@, @@new@@, @@throw@@ and the rest).
  InternalBuiltins_Register();
}

void Win8UwpFunctions_Register() {
  AddAll(kWin8LivetileNames, PlatformStub_Windows8);
  AddAll(kUwpLivetileNames, PlatformStub_Uwp);
}

void BrennikGroup_Register() {
  PlatformFunctions_Register();
  Win8UwpFunctions_Register();
  LayerBuiltins_Register();
}
