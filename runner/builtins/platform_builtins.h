// The platform builtin group ("Brennik.."): operating-system, device and display
// builtins, the shared stubs that answer other platforms' services, and the group's
// registrars.
#pragma once

#include "runner/value/builtin_rows.h"
#include "runner/value/value.h"

// The group's entry point in the fixed group order: the platform builtins, the
// struct-runtime builtins, the Windows 8 and UWP name stubs, then the layer builtins.
void BrennikGroup_Register();
// The platform builtins' table, then the struct-runtime builtins' table.
void PlatformFunctions_Register();
// The Windows 8 and UWP name stubs' table.
void Win8UwpFunctions_Register();
// The group's own tables, in the fixed order their call indices follow.
BuiltinTable PlatformGroup_Builtins();
BuiltinTable Win8UwpStubs_Builtins();
// The group's read-only builtin variables: os_type, os_device, os_version, os_browser,
// browser_width, browser_height.
void PlatformVariables_Register();

// Most builtins of the group read only some of the arguments of the builtin signature.
#define ZV_PLATFORM_BUILTIN(name)                                                                \
  void F_##name([[maybe_unused]] BkValue& result, [[maybe_unused]] BkObjectBase* self,           \
                [[maybe_unused]] BkObjectBase* other, [[maybe_unused]] int argc, [[maybe_unused]] BkValue* args)

// Shared stubs: each ignores its arguments.
// PlatformStub_MinusOne answers real -1, PlatformStub_Zero real 0, PlatformStub_Windows8
// and PlatformStub_Uwp real 0 with a note on the debug console.
void PlatformStub_MinusOne(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args);
void PlatformStub_Zero(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args);
void PlatformStub_Windows8(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args);
void PlatformStub_Uwp(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args);

// Operating-system, device and display builtins.
ZV_PLATFORM_BUILTIN(application_get_position);
ZV_PLATFORM_BUILTIN(application_surface_draw_enable);
ZV_PLATFORM_BUILTIN(application_surface_enable);
ZV_PLATFORM_BUILTIN(application_surface_is_draw_enabled);
ZV_PLATFORM_BUILTIN(application_surface_is_enabled);
ZV_PLATFORM_BUILTIN(base64_decode);
ZV_PLATFORM_BUILTIN(base64_encode);
ZV_PLATFORM_BUILTIN(cloud_file_save);
ZV_PLATFORM_BUILTIN(cloud_string_save);
ZV_PLATFORM_BUILTIN(cloud_synchronise);
ZV_PLATFORM_BUILTIN(code_is_compiled);
ZV_PLATFORM_BUILTIN(debug_input_playback);
ZV_PLATFORM_BUILTIN(debug_input_record);
ZV_PLATFORM_BUILTIN(debug_input_save);
ZV_PLATFORM_BUILTIN(device_get_tilt_x);
ZV_PLATFORM_BUILTIN(device_get_tilt_y);
ZV_PLATFORM_BUILTIN(device_get_tilt_z);
ZV_PLATFORM_BUILTIN(device_is_keypad_open);
ZV_PLATFORM_BUILTIN(device_mouse_check_button);
ZV_PLATFORM_BUILTIN(device_mouse_check_button_pressed);
ZV_PLATFORM_BUILTIN(device_mouse_check_button_released);
ZV_PLATFORM_BUILTIN(device_mouse_raw_x);
ZV_PLATFORM_BUILTIN(device_mouse_raw_y);
ZV_PLATFORM_BUILTIN(device_mouse_x);
ZV_PLATFORM_BUILTIN(device_mouse_x_to_gui);
ZV_PLATFORM_BUILTIN(device_mouse_y);
ZV_PLATFORM_BUILTIN(device_mouse_y_to_gui);
ZV_PLATFORM_BUILTIN(display_get_dpi_x);
ZV_PLATFORM_BUILTIN(display_get_dpi_y);
ZV_PLATFORM_BUILTIN(display_get_gui_height);
ZV_PLATFORM_BUILTIN(display_get_gui_width);
ZV_PLATFORM_BUILTIN(display_set_gui_maximise);
ZV_PLATFORM_BUILTIN(display_set_gui_size);
ZV_PLATFORM_BUILTIN(extension_stubfunc_string);
ZV_PLATFORM_BUILTIN(get_timer);
ZV_PLATFORM_BUILTIN(md5_file);
ZV_PLATFORM_BUILTIN(md5_string_unicode);
ZV_PLATFORM_BUILTIN(md5_string_utf8);
ZV_PLATFORM_BUILTIN(os_check_permission);
ZV_PLATFORM_BUILTIN(os_get_config);
ZV_PLATFORM_BUILTIN(os_get_info);
ZV_PLATFORM_BUILTIN(os_get_language);
ZV_PLATFORM_BUILTIN(os_get_region);
ZV_PLATFORM_BUILTIN(os_is_network_connected);
ZV_PLATFORM_BUILTIN(os_is_paused);
ZV_PLATFORM_BUILTIN(os_lock_orientation);
ZV_PLATFORM_BUILTIN(os_powersave_enable);
ZV_PLATFORM_BUILTIN(os_request_permission);
ZV_PLATFORM_BUILTIN(os_set_orientation_lock);
ZV_PLATFORM_BUILTIN(sha1_file);
ZV_PLATFORM_BUILTIN(sha1_string_unicode);
ZV_PLATFORM_BUILTIN(sha1_string_utf8);
ZV_PLATFORM_BUILTIN(shop_leave_rating);
ZV_PLATFORM_BUILTIN(url_get_domain);
ZV_PLATFORM_BUILTIN(url_open);
ZV_PLATFORM_BUILTIN(url_open_ext);
ZV_PLATFORM_BUILTIN(url_open_full);
ZV_PLATFORM_BUILTIN(virtual_key_add);
ZV_PLATFORM_BUILTIN(virtual_key_delete);
ZV_PLATFORM_BUILTIN(virtual_key_hide);
ZV_PLATFORM_BUILTIN(virtual_key_show);
ZV_PLATFORM_BUILTIN(window_has_focus);
ZV_PLATFORM_BUILTIN(zvk_release_mode);
