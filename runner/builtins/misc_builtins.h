// The miscellaneous builtin group: its registrar and the builtins of the group that act
// on the running game (alarms, events, `debug_event`, the game speed, the window
// message). The group's variable and struct builtins are declared with their own files.
#pragma once

#include "runner/value/builtin_rows.h"
#include "runner/value/value.h"

// The miscellaneous group's table, ninth of the builtin groups; its order fixes the call
// indices of its builtins.
BuiltinTable MiscGroup_Builtins();
// Registers the group's table.
void Function_Misc_Register();

// The body of `event_inherited` with self and other passed directly (compiled event
// code calls it instead of the builtin).
void Event_PerformInherited(BkObjectBase* self, BkObjectBase* other);

#define ZV_MISC_BUILTIN(name) \
  void F_##name(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args)

// Events (event_builtins.cpp).
ZV_MISC_BUILTIN(event_inherited);
ZV_MISC_BUILTIN(event_perform);
ZV_MISC_BUILTIN(event_perform_async);
ZV_MISC_BUILTIN(event_user);
ZV_MISC_BUILTIN(event_perform_object);
// Alarms (misc_alarm_builtins.cpp).
ZV_MISC_BUILTIN(alarm_set);
ZV_MISC_BUILTIN(alarm_get);
// Game speed (misc_game_speed_builtins.cpp).
ZV_MISC_BUILTIN(game_set_speed);
ZV_MISC_BUILTIN(game_get_speed);
// Window (misc_window_builtins.cpp).
ZV_MISC_BUILTIN(window_post_message);
// Debug commands (misc_debug_event.cpp).
ZV_MISC_BUILTIN(debug_event);

#undef ZV_MISC_BUILTIN
