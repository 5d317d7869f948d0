// The builtin-variable table after start-up: order, ranges, read-only entries and the
// refusal of writes to them; the working directory and directory strings.
#include <string>

#include "builtin_variables_world.h"
#include "runner/value/variables_internal.h"

using namespace bvt;

namespace {

// The instance variables in registration order: their index is their slot id.
const char* const kInstanceOrder[] = {
    "x", "y", "xprevious", "yprevious", "xstart", "ystart", "hspeed", "vspeed", "direction", "speed", "friction",
    "gravity", "gravity_direction", "in_collision_tree", "object_index", "id", "alarm", "solid", "visible", "managed",
    "collision_space", "persistent", "depth", "bbox_left", "bbox_right", "bbox_top", "bbox_bottom", "sprite_index",
    "image_index", "image_single", "image_number", "sprite_width", "sprite_height", "sprite_xoffset",
    "sprite_yoffset", "image_xscale", "image_yscale", "image_angle", "image_alpha", "image_blend", "image_speed",
    "mask_index", "path_index", "path_position", "path_positionprevious", "path_speed", "path_scale",
    "path_orientation", "path_endaction", "timeline_index", "timeline_position", "timeline_speed",
    "timeline_running", "timeline_loop", "async_load", "event_data", "phy_rotation", "phy_position_x",
    "phy_position_y", "phy_angular_velocity", "phy_linear_velocity_x", "phy_linear_velocity_y", "phy_speed_x",
    "phy_speed_y", "phy_angular_damping", "phy_linear_damping", "phy_bullet", "phy_fixed_rotation", "phy_active",
    "phy_mass", "phy_inertia", "phy_com_x", "phy_com_y", "phy_speed", "phy_dynamic", "phy_kinematic",
    "phy_sleeping", "phy_position_xprevious", "phy_position_yprevious", "phy_collision_points", "phy_collision_x",
    "phy_collision_y", "phy_col_normal_x", "phy_col_normal_y", "display_aa", "delta_time", "webgl_enabled", "layer",
    "on_ui_layer", "in_sequence", "sequence_instance", "drawn_by_sequence",
};

const char* const kGlobalOrder[] = {
    "argument_relative", "argument", "argument0", "argument1", "argument2", "argument3", "argument4", "argument5",
    "argument6", "argument7", "argument8", "argument9", "argument10", "argument11", "argument12", "argument13",
    "argument14", "argument15", "argument_count", "debug_mode", "pointer_invalid", "pointer_null", "undefined",
    "NaN", "infinity", "room", "room_first", "room_last", "transition_kind", "transition_steps", "score", "lives",
    "health", "game_id", "game_display_name", "game_project_name", "game_save_id", "working_directory",
    "temp_directory", "cache_directory", "program_directory", "instance_count", "instance_id", "room_width",
    "room_height", "room_caption", "room_speed", "room_persistent", "view_enabled", "view_current", "view_visible",
    "view_xview", "view_yview", "view_wview", "view_hview", "view_xport", "view_yport", "view_wport", "view_hport",
    "view_angle", "view_hborder", "view_vborder", "view_hspeed", "view_vspeed", "view_object", "view_surface_id",
    "view_camera", "mouse_x", "mouse_y", "mouse_button", "mouse_lastbutton", "keyboard_key", "keyboard_lastkey",
    "keyboard_lastchar", "keyboard_string", "cursor_sprite", "show_score", "show_lives", "show_health",
    "caption_score", "caption_lives", "caption_health", "fps", "fps_real", "current_time", "current_year",
    "current_month", "current_day", "current_weekday", "current_hour", "current_minute", "current_second",
    "event_type", "event_number", "event_object", "event_action", "error_occurred", "error_last",
    "application_surface", "font_texture_page_size", "audio_bus_main",
    // The platform group's variables, registered last.
    "os_type", "os_device", "os_version", "os_browser", "browser_width", "browser_height",
};

// Read-only variables (no setter); every other registered variable is writable.
const char* const kReadOnly[] = {
    "in_collision_tree", "object_index", "id", "managed", "collision_space", "bbox_left", "bbox_right", "bbox_top",
    "bbox_bottom", "image_number", "sprite_width", "sprite_height", "sprite_xoffset", "sprite_yoffset", "path_index",
    "async_load", "event_data", "phy_mass", "phy_inertia", "phy_com_x", "phy_com_y", "phy_speed", "phy_dynamic",
    "phy_kinematic", "phy_sleeping", "phy_position_xprevious", "phy_position_yprevious", "phy_collision_points",
    "phy_collision_x", "phy_collision_y", "phy_col_normal_x", "phy_col_normal_y", "display_aa", "delta_time",
    "webgl_enabled", "on_ui_layer", "in_sequence", "sequence_instance", "argument_relative", "argument_count",
    "debug_mode", "pointer_invalid", "pointer_null", "undefined", "NaN", "infinity", "room_first", "room_last",
    "game_id", "game_display_name", "game_project_name", "game_save_id", "working_directory", "temp_directory",
    "cache_directory", "program_directory", "instance_count", "instance_id", "view_current", "mouse_x", "mouse_y",
    "fps", "fps_real", "current_time", "current_year", "current_month", "current_day", "current_weekday",
    "current_hour", "current_minute", "current_second", "event_type", "event_number", "event_object",
    "event_action", "application_surface", "audio_bus_main", "os_type", "os_device", "os_version", "os_browser",
    "browser_width", "browser_height",
};

bool IsReadOnly(const std::string& name) {
  for (const char* n : kReadOnly)
    if (name == n) return true;
  return false;
}

using Registration = BuiltinVariablesWorld;

TEST_F(Registration, InstanceVariablesComeFirstThenGlobalsFromIndex92) {
  ASSERT_EQ(std::size(kInstanceOrder), 92u);
  ASSERT_EQ(std::size(kGlobalOrder), 107u);
  EXPECT_EQ(BuiltinVariable_Count(), 199);
  EXPECT_EQ(BuiltinVariable_FirstGlobalIndex(), 92);
  for (size_t i = 0; i < std::size(kInstanceOrder); ++i) {
    EXPECT_STREQ(BuiltinVariable_GetName(static_cast<int32_t>(i)), kInstanceOrder[i]) << "index " << i;
    EXPECT_EQ(BuiltinVariable_FindByName(kInstanceOrder[i]), static_cast<int32_t>(i));
  }
  for (size_t i = 0; i < std::size(kGlobalOrder); ++i) {
    const int32_t index = 92 + static_cast<int32_t>(i);
    EXPECT_STREQ(BuiltinVariable_GetName(index), kGlobalOrder[i]) << "index " << index;
    EXPECT_EQ(BuiltinVariable_FindByName(kGlobalOrder[i]), index);
  }
}

TEST_F(Registration, WritableExactlyWhenASetterIsPresent) {
  int readOnlyCount = 0;
  for (int32_t i = 0; i < BuiltinVariable_Count(); ++i) {
    const BuiltinVariableRecord* record = BuiltinVariable_Record(i);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->getter, nullptr) << record->name;
    EXPECT_EQ(record->writable, record->setter != nullptr) << record->name;
    EXPECT_EQ(record->writable, !IsReadOnly(record->name)) << record->name;
    readOnlyCount += record->writable ? 0 : 1;
  }
  EXPECT_EQ(readOnlyCount, static_cast<int>(std::size(kReadOnly)));
}

TEST_F(Registration, InitAgainRebuildsTheSameTable) {
  BuiltinVariables_Init();
  EXPECT_EQ(BuiltinVariable_Count(), 199);
  EXPECT_EQ(BuiltinVariable_FindByName("x"), 0);
  EXPECT_EQ(BuiltinVariable_FindByName("argument_relative"), 92);
}

TEST_F(Registration, WritingAReadOnlyInstanceVariableIsRefusedWithItsName) {
  CObjInstance* self = NewInstance();
  for (const char* name : {"object_index", "bbox_left", "image_number", "phy_mass", "on_ui_layer"}) {
    errors.clear();
    EXPECT_FALSE(self->SetVariable(Id(name), ARRAY_INDEX_NONE, Real(3)));
    EXPECT_EQ(errors.only(), std::string("unable to set built in variable ") + name + "\n") << name;
  }
  EXPECT_EQ(ReadReal("bbox_left", self), 0.0) << "the refused write changed nothing";
}

TEST_F(Registration, ReadOnlyGlobalsIgnoreDirectWrites) {
  const Owned before = Read("fps");
  EXPECT_FALSE(BuiltinVariable_Set(nullptr, Id("fps"), ARRAY_INDEX_NONE, nullptr));
  EXPECT_EQ(ReadReal("fps"), before.real());
  EXPECT_TRUE(errors.empty());
}

TEST_F(Registration, WorkingDirectoryIsTheGameFileDirectoryWithItsSeparator) {
  struct Case {
    const char* path;
    const char* directory;
  };
  const Case cases[] = {
      {"C:/games/demo/game.zvd", "C:/games/demo/"},
      {"C:\\games\\demo\\game.zvd", "C:\\games\\demo\\"},
      {"game.zvd", ""},
  };
  for (const Case& c : cases) {
    WorkingDirectory_Free();
    Game_Identity().gameFilePath = c.path;
    DebugConsoleRecorder console;
    WorkingDirectory_Init();
    EXPECT_STREQ(WorkingDirectory_Get(), c.directory) << c.path;
    const std::string rule = "#########################################################################\n";
    EXPECT_EQ(console.text, rule + "####!!!!$$$$$$ pwd - " + c.directory + "\n" + rule);
  }
  // Set once: a later game path does not move it.
  Game_Identity().gameFilePath = "/elsewhere/other.zvd";
  WorkingDirectory_Init();
  EXPECT_STREQ(WorkingDirectory_Get(), "");
}

TEST_F(Registration, DirectoryStringsEndInASeparator) {
  struct Case {
    const char* directory;
    const char* expected;
  };
  const Case cases[] = {
      {"/save/area", "/save/area\\"}, {"/save/area/", "/save/area/"}, {"C:\\x\\", "C:\\x\\"}, {"", ""}};
  for (const Case& c : cases) {
    Owned value;
    BkValue_SetDirectoryString(value.v, c.directory);
    EXPECT_EQ(value.text(), c.expected) << c.directory;
  }
  Game_Identity().gameFilePath = "/games/demo/game.zvd";
  WorkingDirectory_Init();
  EXPECT_EQ(Read("working_directory").text(), "/games/demo/");
  Game_Identity().savePrefix = "/home/player/.local/share/demo";
  EXPECT_EQ(Read("game_save_id").text(), "/home/player/.local/share/demo\\");
  const std::string program = Read("program_directory").text();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program.back(), '/') << "the directory of the test binary";
}

}  // namespace
