// The miscellaneous builtin group's table, ninth of the builtin groups.
//
// Its order fixes the call indices of these builtins, so it is one fixed sequence.
// Several builtins of the group belong to subsystems that are not part of the runner
// yet; each such place is held by a comment, and their rows go exactly there when they
// arrive, so the order stays as it must be.
#include "runner/builtins/misc_builtins.h"
#include "runner/builtins/variable_access_internal.h"
#include "runner/script/call_stack.h"
#include "runner/value/builtin_rows.h"

namespace {

// clang-format off
constexpr BuiltinRow kMiscGroup[] = {
    // First: the 70 flexpanel_* builtins of the flex-panel subsystem, so they take the
    // indices just before event_inherited.
    ZV_BUILTIN(event_inherited, 0, false),
    ZV_BUILTIN(event_perform, 2, false),
    ZV_BUILTIN(event_perform_async, 2, false),
    ZV_BUILTIN(event_user, 1, false),
    ZV_BUILTIN(event_perform_object, 3, false),
    // external_define (-1), external_call (-1), external_free (1) of the external-call
    // builtins; left out while extensions are restricted, which moves every later index
    // three lower.
    // window_handle (0), window_device (0) of the window layer.
    ZV_BUILTIN(window_post_message, 1, false),
    // show_debug_message (-1), show_debug_message_ext (2), show_debug_overlay (-1),
    // is_debug_overlay_open (0), show_debug_log (1) of the debug builtins.
    ZV_BUILTIN(debug_event, -1, false),
    ZV_BUILTIN(debug_get_callstack, 0, false),
    // gif_add_surface (3), gif_save (2), gif_save_buffer (1), gif_open (-1) of the GIF builtins.
    ZV_BUILTIN(alarm_set, 2, false),
    ZV_BUILTIN(alarm_get, 1, false),

    // The variable and struct builtins; names that share one function share its entry point.
    ZV_BUILTIN(variable_global_exists, 1, false),
    ZV_BUILTIN(variable_global_get, 1, false),
    ZV_BUILTIN(variable_global_set, 2, false),
    {"variable_instance_exists", F_struct_exists, 2, false},
    {"variable_instance_get", F_struct_get, 2, false},
    {"variable_instance_set", F_struct_set, 3, false},
    {"variable_instance_get_names", F_struct_get_names, 1, false},
    {"variable_instance_names_count", F_struct_names_count, 1, false},
    {"variable_struct_exists", F_struct_exists, 2, false},
    {"variable_struct_get", F_struct_get, 2, false},
    {"variable_struct_set", F_struct_set, 3, false},
    ZV_BUILTIN(variable_struct_set_pre, 3, false),
    ZV_BUILTIN(variable_struct_set_post, 3, false),
    {"variable_struct_get_names", F_struct_get_names, 1, false},
    {"variable_struct_names_count", F_struct_names_count, 1, false},
    {"variable_struct_remove", F_struct_remove, 2, false},
    ZV_BUILTIN(variable_clone, -1, false),
    ZV_BUILTIN(variable_get_hash, 1, false),
    ZV_BUILTIN(struct_exists, 2, false),
    ZV_BUILTIN(struct_exists_from_hash, 2, false),
    ZV_BUILTIN(struct_get, 2, false),
    ZV_BUILTIN(struct_get_from_hash, 2, false),
    ZV_BUILTIN(struct_set, 3, false),
    ZV_BUILTIN(struct_set_from_hash, 3, false),
    ZV_BUILTIN(struct_get_names, 1, false),
    ZV_BUILTIN(struct_names_count, 1, false),
    ZV_BUILTIN(struct_remove, 2, false),
    ZV_BUILTIN(struct_remove_from_hash, 2, false),
    ZV_BUILTIN(struct_foreach, 2, false),
    ZV_BUILTIN(static_get, 1, false),
    ZV_BUILTIN(static_set, 2, false),

    // gc_collect (0), gc_enable (1), gc_is_enabled (0), gc_get_stats (0),
    // gc_target_frame_time (1), gc_get_target_frame_time (0) of the collector builtins.
    // clipboard_has_text (0), clipboard_set_text (1), clipboard_get_text (0) of the window layer.
    // date_current_datetime (0) ... date_get_timezone (0): the 43 date builtins, in their order.
    ZV_BUILTIN(game_set_speed, 2, false),
    ZV_BUILTIN(game_get_speed, 1, false),
    // extension_exists (1), extension_get_version (1), extension_get_options (1),
    // extension_get_option_count (1), extension_get_option_names (1),
    // extension_get_option_value (2) of the extension builtins.
};
// clang-format on

}  // namespace

BuiltinTable MiscGroup_Builtins() { return kMiscGroup; }

void Function_Misc_Register() { Function_AddTable(kMiscGroup); }
