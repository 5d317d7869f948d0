// The platform builtin group: its registration (order, shared stubs, the struct-runtime
// builtins last), and the operating-system, device and display builtins with good and
// bad arguments.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "runner/app/window.h"
#include "runner/builtins/platform_builtins.h"
#include "runner/builtins/platform_state.h"
#include "runner/script/runner_globals.h"
#include "runner/draw/display_state.h"
#include "runner/value/array.h"
#include "runner/value/builtin_table.h"
#include "struct_world.h"

namespace {

class PlatformBuiltins : public StructWorld {
 protected:
  void SetUp() override {
    StructWorld::SetUp();
    Function_ResetTable();
    PlatformFunctions_Register();
    Win8UwpFunctions_Register();
  }
  void TearDown() override {
    GuiSize_Reset();
    VirtualKeys_Clear();
    PauseEvent_State() = PauseEventState{};
    AppSurface_State() = AppSurfaceState{};
    Window_State() = WindowState{};
    Game_Identity() = GameIdentity{};
    StructWorld::TearDown();
  }
  // Calls a builtin with any argument count, bypassing the caller's count check.
  tv::Owned CallRaw(BuiltinFunction function, std::initializer_list<BkValue> arguments) {
    std::vector<BkValue> values(arguments);
    tv::Owned result;
    function(result.v, nullptr, nullptr, static_cast<int>(values.size()), values.data());
    return result;
  }
  static BuiltinFunction FunctionOf(const char* name) {
    const char* n = nullptr;
    BuiltinFunction f = nullptr;
    int32_t count = 0;
    Function_GetByIndex(IndexOf(name), &n, &f, &count);
    return f;
  }
  static double RealOf(const tv::Owned& value) { return value.kind() == KIND_REAL ? value.v.real : -12345.0; }
};

TEST_F(PlatformBuiltins, RegistrationKeepsTheGroupOrderAndEndsWithTheStructRuntime) {
  const char* inOrder[] = {"virtual_key_add",  "push_local_notification", "cloud_file_save", "clickable_add",
                           "shop_leave_rating", "achievement_login_status", "Brennik_IsKeypadOpen",
                           "device_mouse_check_button", "device_mouse_raw_x", "analytics_event", "zvk_release_mode",
                           "extension_stubfunc_real", "extension_stubfunc_string", "ps4_share_screenshot_enable",
                           "debug_input_record", "ps4_gamepad_reset_color", "switch_mask_profanity", "@@new@@",
                           "win8_livetile_tile_notification", "uwp_device_touchscreen_available"};
  int32_t previous = -1;
  for (const char* name : inOrder) {
    const int32_t index = IndexOf(name);
    EXPECT_GT(index, previous) << name;
    previous = index;
  }
  EXPECT_TRUE(errors.empty()) << "a name registered twice: " << errors.only();
}

TEST_F(PlatformBuiltins, NamesOfOneFunctionShareItsEntryPoint) {
  EXPECT_EQ(FunctionOf("display_set_gui_maximise"), FunctionOf("display_set_gui_maximize"));
  EXPECT_EQ(FunctionOf("device_is_keypad_open"), FunctionOf("Brennik_IsKeypadOpen"));
  EXPECT_EQ(FunctionOf("push_local_notification"), FunctionOf("winphone_tile_title"));
}

TEST_F(PlatformBuiltins, EveryStubAnswersItsValueWhateverItIsGiven) {
  const struct {
    BuiltinFunction stub;
    double value;
  } stubs[] = {{PlatformStub_Zero, 0}, {PlatformStub_MinusOne, -1}, {PlatformStub_Windows8, 0}, {PlatformStub_Uwp, 0}};
  DebugConsoleRecorder console;
  int32_t stubbed = 0;
  for (const BuiltinTable table : {PlatformGroup_Builtins(), Win8UwpStubs_Builtins()}) {
    for (const BuiltinRow& row : table) {
      for (const auto& s : stubs) {
        if (row.function != s.stub) continue;
        SCOPED_TRACE(row.name);
        ++stubbed;
        EXPECT_EQ(FunctionOf(row.name), s.stub);
        const tv::Owned result = CallRaw(FunctionOf(row.name), {Str("anything"), tv::Real(3), tv::Undefined()});
        EXPECT_EQ(RealOf(result), s.value);
      }
    }
  }
  EXPECT_GT(stubbed, 0);
  EXPECT_NE(console.text.find("Windows8 functionality not supported\n"), std::string::npos);
  EXPECT_NE(console.text.find("Windows UWP functionality not supported\n"), std::string::npos);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

struct DigestCase {
  const char* builtin;
  const char* text;
  const char* digest;
};

TEST_F(PlatformBuiltins, DigestsOfStringsAreTheStandardOnesInLowerCaseHex) {
  const DigestCase cases[] = {
      {"md5_string_utf8", "", "d41d8cd98f00b204e9800998ecf8427e"},
      {"md5_string_utf8", "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"md5_string_utf8", "1", "c4ca4238a0b923820dcc509a6f75849b"},
      {"sha1_string_utf8", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"sha1_string_utf8", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      // 16-bit units, little-endian: "a\0b\0c\0".
      {"md5_string_unicode", "abc", "ce1473cf80c6b3fda8e3dfc006adc315"},
      {"sha1_string_unicode", "abc", "9f04f41a848514162050e3d68c1a7abb441dc2b5"},
      // U+1F600: its low 16 bits, then the bits above them, as two units.
      {"md5_string_unicode", "\xF0\x9F\x98\x80", "3a027bf5e5541e10f98dc576cc42b991"},
  };
  for (const DigestCase& c : cases) {
    SCOPED_TRACE(std::string(c.builtin) + "(\"" + c.text + "\")");
    EXPECT_EQ(Call(c.builtin, {Str(c.text)}).text(), c.digest);
  }
  // Other kinds are read as their text, as every string argument is.
  EXPECT_EQ(Call("md5_string_utf8", {tv::Real(1)}).text(), "c4ca4238a0b923820dcc509a6f75849b");
  EXPECT_EQ(Call("sha1_file", {tv::Undefined()}).text(), "");
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(PlatformBuiltins, FileDigestsReadTheSaveAreaAndGiveEmptyForMissingOrEscapingNames) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zv_platform_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  FILE* file = std::fopen((folder / "notes.txt").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("hello file", file);
  std::fclose(file);
  Game_Identity().savePrefix = folder.string() + "/";

  EXPECT_EQ(Call("md5_file", {Str("notes.txt")}).text(), "cf0be5077e7ed25a944c353d77df0f10");
  EXPECT_EQ(Call("sha1_file", {Str("notes.txt")}).text(), "03a798d01a518055102dd78f8b411cbd00d7a97b");
  EXPECT_EQ(Call("md5_file", {Str("missing.txt")}).text(), "");
  EXPECT_EQ(Call("md5_file", {Str("../notes.txt")}).text(), "");
  EXPECT_EQ(Call("sha1_file", {Str("/etc/hostname")}).text(), "");
  std::filesystem::remove_all(folder);
}

TEST_F(PlatformBuiltins, Base64RoundTripsText) {
  EXPECT_EQ(Call("base64_encode", {Str("hello")}).text(), "aGVsbG8=");
  EXPECT_EQ(Call("base64_decode", {Str("aGVsbG8=")}).text(), "hello");
  EXPECT_EQ(Call("base64_encode", {Str("")}).text(), "");
  // Decoding stops at the first character outside the alphabet.
  EXPECT_EQ(Call("base64_decode", {Str("aGVs!bG8=")}).text(), "hel");
}

struct BadCall {
  const char* name;
  BuiltinFunction function;
  std::vector<BkValue> arguments;
  const char* message;  // null: any report naming the wrong kind
};

TEST_F(PlatformBuiltins, BadArgumentsAreReportedAndNeverCrash) {
  const BadCall cases[] = {
      {"url_open number", F_url_open, {tv::Real(5)}, "Illegal argument type"},
      {"url_open two arguments", F_url_open, {Str("http://a"), Str("b")}, "Illegal argument count"},
      {"url_open no arguments", F_url_open, {}, "Illegal argument count"},
      {"url_open file scheme", F_url_open, {Str("FILE:/etc/passwd")}, "Requested URI protocol is not supported."},
      {"url_open script", F_url_open, {Str("javascript:alert(1)")}, "Requested URI protocol is not supported."},
      {"url_open missing file", F_url_open, {Str("readme.txt")},
       "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included file."},
      {"url_open drive letter", F_url_open, {Str("C:\\notes.txt")},
       "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included file."},
      {"virtual key handle 0", F_virtual_key_delete, {tv::Real(0)}, "Illegal virtual key handle"},
      {"virtual key handle 129", F_virtual_key_show, {tv::Real(129)}, "Illegal virtual key handle"},
      {"virtual key handle -1", F_virtual_key_hide, {tv::Real(-1)}, "Illegal virtual key handle"},
      {"network attempt 7", F_os_is_network_connected, {tv::Real(7)},
       "os_is_network_connected called with unsupported attempt_connection parameter (7)\n"},
      {"cloud save of numbers", F_cloud_string_save, {tv::Real(1), tv::Real(2)}, "Illegal argument type"},
      {"cloud save of one", F_cloud_file_save, {Str("a")}, "Illegal argument count"},
      {"gui size of text", F_display_set_gui_size, {Str("wide"), tv::Real(1)}, nullptr},
      {"virtual key of text", F_virtual_key_add, {Str("x"), tv::Real(0), tv::Real(1), tv::Real(1), tv::Real(65)},
       nullptr},
      {"surface switch of undefined", F_application_surface_enable, {tv::Undefined()}, nullptr},
      {"raw mouse of an array", F_device_mouse_raw_x, {Array({tv::Real(1)})}, nullptr},
  };
  for (const BadCall& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    std::vector<BkValue> arguments = c.arguments;
    tv::Owned result;
    c.function(result.v, nullptr, nullptr, static_cast<int>(arguments.size()), arguments.data());
    ASSERT_FALSE(errors.empty());
    if (c.message) {
      EXPECT_EQ(errors.messages().front(), c.message);
    }
  }
}

TEST_F(PlatformBuiltins, UrlOpenRefusesWhatIsNotAWebOrMailLinkWithoutReport) {
  // An unknown scheme is not handed to the desktop opener; the answer is 0.
  DebugConsoleRecorder console;
  EXPECT_EQ(RealOf(Call("url_open", {Str("steam://run/1")})), 0.0);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(PlatformBuiltins, DevicesOutsideZeroToNineGiveZeroOrNothing) {
  EXPECT_EQ(RealOf(Call("device_mouse_raw_x", {tv::Real(10)})), 0.0);
  EXPECT_EQ(RealOf(Call("device_mouse_raw_y", {tv::Real(-1)})), 0.0);
  EXPECT_EQ(Call("device_mouse_x_to_gui", {tv::Real(10)}).kind(), static_cast<uint32_t>(KIND_UNDEFINED));
  EXPECT_EQ(Call("device_mouse_y_to_gui", {tv::Real(-3)}).kind(), static_cast<uint32_t>(KIND_UNDEFINED));
  EXPECT_EQ(RealOf(Call("device_mouse_x", {tv::Real(10)})), 0.0);
}

TEST_F(PlatformBuiltins, VirtualKeyHandlesAreSlotPlusOneUntilTheTableIsFull) {
  std::vector<double> handles;
  for (int i = 0; i < 129; ++i)
    handles.push_back(RealOf(Call("virtual_key_add", {tv::Real(0), tv::Real(0), tv::Real(10), tv::Real(10), tv::Real(65)})));
  EXPECT_EQ(handles.front(), 1.0);
  EXPECT_EQ(handles[127], 128.0);
  EXPECT_EQ(handles.back(), -1.0);
  Call("virtual_key_delete", {tv::Real(5)});
  EXPECT_EQ(RealOf(Call("virtual_key_add", {tv::Real(0), tv::Real(0), tv::Real(1), tv::Real(1), tv::Real(1)})), 5.0);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(PlatformBuiltins, GuiMaximiseTakesTheArgumentsGivenExceptMinusOnePair) {
  Call("display_set_gui_maximise", {tv::Real(-1), tv::Real(-1)});
  EXPECT_TRUE(GuiSize_Settings().maximised);
  EXPECT_EQ(GuiSize_Settings().scaleX, 1.0f);
  EXPECT_EQ(GuiSize_Settings().offsetX, kGuiOffsetUnset);
  Call("display_set_gui_maximize", {tv::Real(-1), tv::Real(2)});
  EXPECT_EQ(GuiSize_Settings().scaleX, -1.0f);
  EXPECT_EQ(GuiSize_Settings().scaleY, 2.0f);
  EXPECT_EQ(GuiSize_Settings().width, -1);

  Window_State().clientWidth = 1280;
  Window_State().clientHeight = 720;
  // A zero scale divides by 1; maximised, the GUI is the window.
  Call("display_set_gui_maximise", {tv::Real(0), tv::Real(2)});
  EXPECT_EQ(RealOf(Call("display_get_gui_width", {})), 1280.0);
  EXPECT_EQ(RealOf(Call("display_get_gui_height", {})), 360.0);
  EXPECT_EQ(RealOf(Call("display_set_gui_size", {tv::Real(320), tv::Real(240)})), 0.0);
  EXPECT_FALSE(GuiSize_Settings().maximised);
  EXPECT_EQ(RealOf(Call("display_get_gui_width", {})), 320.0);
}

TEST_F(PlatformBuiltins, ApplicationSurfaceSwitchesAndPosition) {
  Window_State().clientWidth = 1280;
  Window_State().clientHeight = 720;
  AppSurface_State().width = 640;
  AppSurface_State().height = 480;
  AppSurface_State().keepAspect = true;
  const tv::Owned position = Call("application_get_position", {});
  ASSERT_EQ(position.kind(), static_cast<uint32_t>(KIND_ARRAY));
  const double expected[] = {160, 0, 1120, 720};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ValueArray_At(position.v.arr, i)->real, expected[i]);

  Call("application_surface_enable", {tv::Real(0.4)});
  EXPECT_EQ(RealOf(Call("application_surface_is_enabled", {})), 0.0);
  EXPECT_EQ(AppSurface_State().savedWidth, 640);
  Call("application_surface_draw_enable", {tv::Real(0.5)});
  EXPECT_EQ(RealOf(Call("application_surface_is_draw_enabled", {})), 0.0);
}

TEST_F(PlatformBuiltins, PauseEventLastsOneFrameAfterFocusLoss) {
  EXPECT_EQ(RealOf(Call("os_is_paused", {})), 0.0);
  PauseEvent_Raise();
  DebugConsoleRecorder console;
  PauseEvent_Step();
  EXPECT_EQ(RealOf(Call("os_is_paused", {})), 1.0);
  PauseEvent_Step();
  EXPECT_EQ(RealOf(Call("os_is_paused", {})), 0.0);
  EXPECT_EQ(console.text, "Pause event has been registered for this frame\nPause event has been unregistered\n");
}

TEST_F(PlatformBuiltins, FixedAnswersOfThisPlatform) {
  EXPECT_EQ(RealOf(Call("code_is_compiled", {})), 1.0);
  EXPECT_EQ(Call("url_get_domain", {Str("x")}).text(), "localhost");
  EXPECT_EQ(RealOf(Call("device_get_tilt_x", {})), 0.0);
  EXPECT_EQ(RealOf(Call("os_check_permission", {Str("camera")})), 0.0);
  EXPECT_EQ(Call("extension_stubfunc_string", {}).text(), "");
  EXPECT_EQ(RealOf(Call("display_get_dpi_x", {})), 96.0);  // no display asked: the neutral answer
  EXPECT_EQ(Call("os_is_network_connected", {}).kind(), static_cast<uint32_t>(KIND_BOOL));
}

}  // namespace
