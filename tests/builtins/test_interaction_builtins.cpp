// The interaction builtins: keyboard and mouse checks over the input state (fed here as
// the event pump would feed it), clearing input, the key map, the high-score table, and
// the dialogs both without a dialog service (a headless run) and with one a test provides.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "runner/builtins/interaction_builtins.h"
#include "runner/builtins/interaction_dialogs.h"
#include "runner/room/high_score.h"
#include "runner/input/input_state.h"
#include "runner/script/debug_log.h"
#include "struct_world.h"
#include "support/awkward_calls.h"

namespace {

class InteractionBuiltins : public StructWorld {
 protected:
  void SetUp() override {
    StructWorld::SetUp();
    Function_Interaction_Register();
  }
  void TearDown() override {
    Input_ClearAll();
    Keyboard_ResetMap();
    Keyboard_SetNumLock(false);
    HighScore_Reset();
    InteractionDialogs_Service() = InteractionDialogService{};
    FileSandbox_ReadList().clear();
    FileSandbox_WriteList().clear();
    DebugLog_TakeAll();
    StructWorld::TearDown();
  }

  double Check(const char* builtin, double argument) {
    tv::Owned r = Call(builtin, {tv::Real(argument)});
    return r.kind() == KIND_REAL ? r.v.real : -12345.0;
  }
  double Number(const char* builtin, std::initializer_list<BkValue> arguments) {
    tv::Owned r = Call(builtin, arguments);
    return r.kind() == KIND_REAL ? r.v.real : -12345.0;
  }
};

TEST_F(InteractionBuiltins, KeyboardChecksForNoKeyAnyKeyOneKeyAndOtherCodes) {
  struct Case {
    const char* builtin;
    double key;
    double answer;
  };
  // Nothing held.
  for (const Case& c : std::vector<Case>{{"keyboard_check", 0, 1},         {"keyboard_check", 1, 0},
                                         {"keyboard_check", 65, 0},        {"keyboard_check", 300, 0},
                                         {"keyboard_check", -5, 0},        {"keyboard_check_pressed", 0, 1},
                                         {"keyboard_check_released", 0, 1}, {"keyboard_check_direct", 0, 1}})
    EXPECT_EQ(Check(c.builtin, c.key), c.answer) << "idle " << c.builtin << " " << c.key;

  // Key 65 goes down in this step.
  Input_OnKeyDown(65, false);
  for (const Case& c : std::vector<Case>{{"keyboard_check", 0, 0},           {"keyboard_check", 1, 1},
                                         {"keyboard_check", 65, 1},          {"keyboard_check", 66, 0},
                                         {"keyboard_check", 65.4, 1},        {"keyboard_check", 300, 0},
                                         {"keyboard_check", -5, 0},          {"keyboard_check_pressed", 65, 1},
                                         {"keyboard_check_pressed", 0, 0},   {"keyboard_check_pressed", 1, 1},
                                         {"keyboard_check_released", 65, 0}, {"keyboard_check_released", 0, 1},
                                         {"keyboard_check_direct", 65, 1},   {"keyboard_check_direct", 1, 1}})
    EXPECT_EQ(Check(c.builtin, c.key), c.answer) << "down " << c.builtin << " " << c.key;

  // Held into the next step, repeated by the device: held, but not pressed again.
  Input_StepEnd();
  Input_OnKeyDown(65, true);
  EXPECT_EQ(Check("keyboard_check", 65), 1);
  EXPECT_EQ(Check("keyboard_check_pressed", 65), 0);
  EXPECT_EQ(Check("keyboard_check_pressed", 0), 1);

  // Let go.
  Input_OnKeyUp(65);
  EXPECT_EQ(Check("keyboard_check", 65), 0);
  EXPECT_EQ(Check("keyboard_check", 0), 1);
  EXPECT_EQ(Check("keyboard_check_released", 65), 1);
  EXPECT_EQ(Check("keyboard_check_released", 1), 1);
  EXPECT_EQ(Check("keyboard_check_released", 0), 0);
  Input_StepEnd();
  EXPECT_EQ(Check("keyboard_check_released", 65), 0);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

// keyboard_key, keyboard_lastkey, mouse_button and mouse_lastbutton read these.
TEST_F(InteractionBuiltins, TheCurrentAndLastKeyAndButtonFollowTheDevices) {
  InputState& input = Input_State();
  Input_OnKeyDown(65, false);
  Input_OnKeyDown(66, false);
  EXPECT_EQ(input.key, 66);
  EXPECT_EQ(input.lastKey, 66);
  Input_OnKeyUp(66);
  EXPECT_EQ(input.key, 65) << "back to the key still held";
  EXPECT_EQ(input.lastKey, 66);
  Input_OnKeyUp(65);
  EXPECT_EQ(input.key, 0);
  Input_OnMouseDown(2, 0);
  EXPECT_EQ(input.mouseButton[0], 2);
  Input_OnMouseUp(2, 0);
  EXPECT_EQ(input.mouseButton[0], 0);
  EXPECT_EQ(input.mouseLastButton[0], 2);

  Input_OnKeyDown(67, false);
  input.typed.push_back('x');
  input.lastChar = 'x';
  Call("io_clear", {});
  EXPECT_EQ(input.key, 0);
  EXPECT_EQ(input.lastKey, 0);
  EXPECT_EQ(input.lastChar, 0);
  EXPECT_TRUE(input.typed.empty());
  EXPECT_EQ(input.mouseLastButton[0], 0);
}

TEST_F(InteractionBuiltins, TheDirectKeyTestsOfCompiledCode) {
  Input_OnKeyDown(255, false);
  const struct {
    int32_t key;
    bool held;
  } cases[] = {{0, false}, {1, true}, {255, true}, {254, false}, {256, false}, {-1, false}, {1 << 30, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Keyboard_CheckKey(c.key), c.held) << c.key;
    EXPECT_EQ(Keyboard_CheckDirect(c.key), c.held) << c.key;
  }
  Input_OnKeyUp(255);
  EXPECT_TRUE(Keyboard_CheckKey(0));
}

TEST_F(InteractionBuiltins, TheKeyMapRoutesKeysButNotTheDirectState) {
  Call("keyboard_set_map", {tv::Real(65), tv::Real(66)});
  Call("keyboard_set_map", {tv::Real(300), tv::Real(1)});  // outside the map: ignored
  EXPECT_EQ(Number("keyboard_get_map", {tv::Real(65)}), 66);
  EXPECT_EQ(Number("keyboard_get_map", {tv::Real(300)}), 300);
  EXPECT_EQ(Number("keyboard_get_map", {tv::Real(-7)}), -7);
  Input_OnKeyDown(65, false);
  EXPECT_EQ(Check("keyboard_check", 66), 1);
  EXPECT_EQ(Check("keyboard_check", 65), 0);
  EXPECT_EQ(Check("keyboard_check_direct", 65), 1);
  Input_OnKeyUp(65);
  EXPECT_EQ(Check("keyboard_check", 66), 0);
  Call("keyboard_unset_map", {});
  EXPECT_EQ(Number("keyboard_get_map", {tv::Real(65)}), 65);
}

TEST_F(InteractionBuiltins, KeysPressedAndReleasedByTheGame) {
  Call("keyboard_key_press", {tv::Real(70)});
  EXPECT_EQ(Check("keyboard_check", 70), 1);
  EXPECT_EQ(Check("keyboard_check_pressed", 70), 1);
  Call("keyboard_key_release", {tv::Real(70)});
  EXPECT_EQ(Check("keyboard_check", 70), 0);
  EXPECT_EQ(Check("keyboard_check_released", 70), 1);
  Call("keyboard_key_press", {tv::Real(999)});  // no such key: nothing happens
  EXPECT_EQ(Check("keyboard_check", 1), 0);
}

TEST_F(InteractionBuiltins, MouseButtonChecksOfDeviceZero) {
  Input_OnMouseDown(1, 0);
  Input_OnMouseDown(3, 2);  // another device: not seen by the mouse builtins
  const struct {
    const char* builtin;
    double button;
    double answer;
  } cases[] = {
      {"mouse_check_button", 1, 1},          {"mouse_check_button", 0, 0},
      {"mouse_check_button", -1, 1},         {"mouse_check_button", 2, 0},
      {"mouse_check_button", 3, 0},          {"mouse_check_button", 6, 0},
      {"mouse_check_button", -2, 0},         {"mouse_check_button_pressed", 1, 1},
      {"mouse_check_button_pressed", 0, 0},  {"mouse_check_button_released", 1, 0},
      {"mouse_check_button_released", 0, 1}, {"mouse_check_button_released", -1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Check(c.builtin, c.button), c.answer) << c.builtin << " " << c.button;
  Input_StepEnd();
  Input_OnMouseUp(1, 0);
  EXPECT_EQ(Check("mouse_check_button", 1), 0);
  EXPECT_EQ(Check("mouse_check_button_released", 1), 1);
  EXPECT_EQ(Check("mouse_check_button_released", -1), 1);
  EXPECT_EQ(Check("mouse_check_button_pressed", 1), 0);
}

TEST_F(InteractionBuiltins, TheWheelCountsForOneStepOnDeviceZero) {
  Input_OnWheel(0, true);
  Input_OnWheel(1, false);
  EXPECT_EQ(Number("mouse_wheel_up", {}), 1);
  EXPECT_EQ(Number("mouse_wheel_down", {}), 0);
  Input_StepEnd();
  EXPECT_EQ(Number("mouse_wheel_up", {}), 0);
}

TEST_F(InteractionBuiltins, ClearingKeysButtonsAndEverything) {
  Input_OnKeyDown(65, false);
  Input_OnKeyDown(66, false);
  Call("keyboard_clear", {tv::Real(65)});
  EXPECT_EQ(Check("keyboard_check", 65), 0);
  EXPECT_EQ(Check("keyboard_check_pressed", 65), 0);
  EXPECT_EQ(Check("keyboard_check_direct", 65), 0);
  EXPECT_EQ(Check("keyboard_check", 66), 1);
  Call("keyboard_clear", {tv::Real(300)});  // ignored
  Call("keyboard_clear", {tv::Real(-1)});   // ignored
  EXPECT_EQ(Check("keyboard_check", 66), 1);

  // mouse_clear(-1) clears buttons 1 to 5 of device 0 only.
  Input_OnMouseDown(1, 0);
  Input_OnMouseDown(5, 0);
  Input_OnMouseDown(1, 2);
  Call("mouse_clear", {tv::Real(7)});  // ignored
  EXPECT_EQ(Check("mouse_check_button", 5), 1);
  Call("mouse_clear", {tv::Real(-1)});
  EXPECT_EQ(Check("mouse_check_button", -1), 0);
  EXPECT_EQ(Check("mouse_check_button_pressed", -1), 0);
  EXPECT_TRUE(Mouse_GetButtonState(1, 2));
  Input_OnMouseDown(2, 0);
  Call("mouse_clear", {tv::Real(2)});
  EXPECT_EQ(Check("mouse_check_button", 2), 0);

  Input_OnMouseDown(4, 0);
  Call("io_clear", {});
  EXPECT_EQ(Check("keyboard_check", 1), 0);
  EXPECT_EQ(Check("mouse_check_button", -1), 0);
  EXPECT_FALSE(Mouse_GetButtonState(1, 2));
}

TEST_F(InteractionBuiltins, HighScoresKeepTheTenBestWithLaterEqualScoresBehind) {
  Call("highscore_clear", {});
  EXPECT_EQ(Call("highscore_name", {tv::Real(1)}).text(), "<nobody>");
  EXPECT_EQ(Number("highscore_value", {tv::Real(10)}), 0);
  Call("highscore_add", {Str("Urist"), tv::Real(10)});
  Call("highscore_add", {Str("Doren"), tv::Real(20.9)});
  Call("highscore_add", {Str("Kadol"), tv::Real(10)});
  EXPECT_EQ(Call("highscore_name", {tv::Real(1)}).text(), "Doren");
  EXPECT_EQ(Number("highscore_value", {tv::Real(1)}), 20);
  EXPECT_EQ(Call("highscore_name", {tv::Real(2)}).text(), "Urist");
  EXPECT_EQ(Call("highscore_name", {tv::Real(3)}).text(), "Kadol");
  EXPECT_EQ(Call("highscore_name", {tv::Real(4)}).text(), "<nobody>");
  // A full table of better scores takes nothing more; a better one pushes the tenth out.
  for (int i = 0; i < 10; ++i) Call("highscore_add", {Str("filler"), tv::Real(100 + i)});
  Call("highscore_add", {Str("late"), tv::Real(50)});
  EXPECT_EQ(Call("highscore_name", {tv::Real(10)}).text(), "filler");
  EXPECT_EQ(Number("highscore_value", {tv::Real(10)}), 100);
  Call("highscore_add", {Str("best"), tv::Real(1000)});
  EXPECT_EQ(Call("highscore_name", {tv::Real(1)}).text(), "best");
  EXPECT_EQ(Number("highscore_value", {tv::Real(10)}), 101);
  // Ranks outside 1 to 10 have no entry.
  for (double rank : {0.0, 11.0, -3.0}) {
    EXPECT_EQ(Call("highscore_name", {tv::Real(rank)}).text(), "") << rank;
    EXPECT_EQ(Number("highscore_value", {tv::Real(rank)}), 0) << rank;
  }
  Call("draw_highscore", {tv::Real(0), tv::Real(0), tv::Real(100), tv::Real(100)});
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(InteractionBuiltins, WithoutADialogServiceEveryDialogAnswersAsCancelled) {
  DebugConsoleRecorder console;
  const struct {
    const char* builtin;
    std::vector<BkValue> arguments;
    uint32_t kind;
    double number;
    const char* text;
    bool clearsInput;
  } cases[] = {
      {"show_message", {tv::Real(3)}, KIND_UNDEFINED, 0, nullptr, true},
      {"show_question", {Str("Dig deeper?")}, KIND_REAL, 0, nullptr, true},
      {"show_message_async", {Str("hello")}, KIND_REAL, -1, nullptr, true},
      {"show_question_async", {Str("sure?")}, KIND_REAL, -1, nullptr, true},
      {"get_string", {Str("Name?"), Str("Urist")}, KIND_STRING, 0, "", true},
      {"get_integer", {Str("How many?"), tv::Real(5)}, KIND_UNDEFINED, 0, nullptr, true},
      {"get_string_async", {Str("Name?"), Str("")}, KIND_REAL, -1, nullptr, false},
      {"get_integer_async", {Str("How many?"), tv::Real(5)}, KIND_REAL, -1, nullptr, false},
      {"get_login_async", {Str("urist"), Str("secret")}, KIND_REAL, -1, nullptr, false},
      {"get_open_filename", {Str("*.txt"), Str("a.txt")}, KIND_STRING, 0, "", true},
      {"get_save_filename", {Str("*.txt"), Str("a.txt")}, KIND_STRING, 0, "", true},
      {"get_open_filename_ext", {Str("*.txt"), Str("a.txt"), Str("/tmp"), Str("Open")}, KIND_STRING, 0, "", true},
      {"get_save_filename_ext", {Str("*.txt"), Str("a.txt"), Str("/tmp"), Str("Save")}, KIND_STRING, 0, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.builtin);
    Input_OnKeyDown(65, false);
    console.text.clear();
    std::vector<BkValue> values = c.arguments;
    std::vector<BkValue*> pointers;
    for (BkValue& v : values) pointers.push_back(&v);
    tv::Owned result;
    CallBuiltinByIndex(nullptr, nullptr, &result.v, static_cast<int>(values.size()), IndexOf(c.builtin),
                       pointers.data());
    EXPECT_EQ(result.kind(), c.kind);
    if (c.kind == KIND_REAL) {
      EXPECT_EQ(result.v.real, c.number);
    }
    if (c.text) {
      EXPECT_EQ(result.text(), c.text);
    }
    EXPECT_NE(console.text.find(std::string(c.builtin).substr(0, 8)), std::string::npos) << console.text;
    EXPECT_EQ(Check("keyboard_check", 65), c.clearsInput ? 0 : 1);
    Input_ClearAll();
  }
  EXPECT_TRUE(FileSandbox_ReadList().empty());
  EXPECT_TRUE(errors.empty()) << errors.only();
  // The password never reaches the console.
  console.text.clear();
  Call("get_login_async", {Str("urist"), Str("secret")});
  EXPECT_EQ(console.text.find("secret"), std::string::npos);
}

struct FakeDialogs {
  static inline std::string answer;
  static inline bool accept = true;
  static inline std::string seenDefault, seenCaption;
  static bool Input(const char* caption, const char*, const char* defaultText, std::string& out) {
    seenCaption = caption;
    seenDefault = defaultText;
    if (accept) out = answer;
    return accept;
  }
  static bool Yes(const char*, const char*) { return true; }
  static std::string Choose(bool, const char*, const char*, const char*, const char*) { return answer; }
};

TEST_F(InteractionBuiltins, WithADialogServiceTheAnswersComeBackAsTheirKinds) {
  InteractionDialogService& service = InteractionDialogs_Service();
  service.inputQuery = FakeDialogs::Input;
  service.question = FakeDialogs::Yes;
  service.chooseFile = FakeDialogs::Choose;
  FakeDialogs::accept = true;
  const struct {
    const char* entered;
    double number;
  } numbers[] = {{"12abc", 12}, {"  -3.5x", -3.5}, {"abc", 0}, {"", 0}, {"7e2", 7}};
  for (const auto& n : numbers) {
    FakeDialogs::answer = n.entered;
    tv::Owned r = Call("get_integer", {Str("How many?"), tv::Real(2.5)});
    EXPECT_EQ(r.kind(), static_cast<uint32_t>(KIND_REAL)) << n.entered;
    EXPECT_EQ(r.v.real, n.number) << n.entered;
  }
  EXPECT_EQ(FakeDialogs::seenDefault, "2.50");  // the default is shown as the value printer writes it
  EXPECT_EQ(FakeDialogs::seenCaption, "Made with Zorvane");

  FakeDialogs::answer = "Urist";
  EXPECT_EQ(Call("get_string", {Str("Name?"), Str("")}).text(), "Urist");
  FakeDialogs::accept = false;
  EXPECT_EQ(Call("get_string", {Str("Name?"), Str("")}).text(), "");
  EXPECT_EQ(Call("get_integer", {Str("How many?"), tv::Real(1)}).kind(), static_cast<uint32_t>(KIND_UNDEFINED));
  EXPECT_EQ(Number("show_question", {Str("Dig?")}), 1);

  // Chosen files join the front of the read or write list, duplicates and all.
  FakeDialogs::answer = "/outside/save.txt";
  EXPECT_EQ(Call("get_save_filename", {Str("*.txt"), Str("")}).text(), "/outside/save.txt");
  FakeDialogs::answer = "/outside/other.txt";
  Call("get_save_filename_ext", {Str("*.txt"), Str(""), Str("/outside"), Str("Save")});
  Call("get_save_filename", {Str("*.txt"), Str("")});
  ASSERT_EQ(FileSandbox_WriteList().size(), 3u);
  EXPECT_EQ(FileSandbox_WriteList()[0].path, "/outside/other.txt");
  EXPECT_EQ(FileSandbox_WriteList()[2].path, "/outside/save.txt");
  EXPECT_FALSE(FileSandbox_WriteList()[0].directory);
  EXPECT_TRUE(FileSandbox_ReadList().empty());
  Call("get_open_filename", {Str("*.txt"), Str("")});
  ASSERT_EQ(FileSandbox_ReadList().size(), 1u);
}

TEST_F(InteractionBuiltins, ShowErrorReportsItsTextLiterallyAndInfoIsNotSupported) {
  Call("show_error", {Str("the mine %d collapsed"), tv::Real(1)});
  EXPECT_EQ(errors.only(), "the mine %d collapsed");
  DebugConsoleRecorder console;
  Input_OnKeyDown(65, false);
  Call("show_info", {});
  EXPECT_EQ(Check("keyboard_check", 65), 0);
  EXPECT_EQ(Number("load_info", {Str("info.txt")}), 0);
  EXPECT_EQ(console.text, "show_info(str) not supported\nload_info(str) not supported\n");
}

TEST_F(InteractionBuiltins, SettingsThatAreOnlyKept) {
  Call("keyboard_set_numlock", {tv::Real(1)});
  EXPECT_EQ(Number("keyboard_get_numlock", {}), 1);
  Call("gesture_drag_time", {tv::Real(0.25)});
  EXPECT_EQ(Number("gesture_get_drag_time", {}), 0.25);
  EXPECT_EQ(Number("gesture_get_tap_count", {}), 0);
  EXPECT_EQ(Number("keyboard_virtual_height", {}), 0);
  EXPECT_EQ(Call("keyboard_virtual_status", {}).kind(), static_cast<uint32_t>(KIND_BOOL));
  Call("device_mouse_dbclick_enable", {});
  Call("device_mouse_dbclick_enable", {tv::Real(1)});
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(InteractionBuiltins, RegisteredInTheirOrderWithTheGesturesLast) {
  const int32_t first = IndexOf("show_message");
  const char* expected[] = {"show_message", "show_question", "show_message_async"};
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(g_BuiltinEntries[first + i].name, expected[i]);
  const int32_t own = static_cast<int32_t>(InteractionGroup_Builtins().size());
  const int32_t gestures = static_cast<int32_t>(InteractionGestures_Builtins().size());
  EXPECT_EQ(IndexOf("browser_input_capture"), first + own - 1);
  EXPECT_EQ(IndexOf("gesture_drag_time"), first + own);
  EXPECT_EQ(IndexOf("gesture_get_tap_count"), first + own + gestures - 1);
  EXPECT_EQ(g_BuiltinEntries[IndexOf("device_mouse_dbclick_enable")].argumentCount, 0);
  EXPECT_EQ(g_BuiltinEntries[IndexOf("keyboard_virtual_show")].argumentCount, 4);
}

// Every builtin of the group fed the awkward values a script can pass, at every position
// and with too few and too many arguments: only the readers' reports (and show_error's
// own), never a crash.
TEST_F(InteractionBuiltins, AwkwardArgumentsOnlyGiveTheReadersReports) {
  const std::regex allowed(
      "[a-z_]+ argument [0-9]+ incorrect type \\([a-z0-9]+\\) expecting a [A-Za-z]+( \\(Bk[A-Z0-9]+\\))?"
      "|(I32|I64|INT64|REAL|PTR|bool|STRING) argument (is undefined|is array|is unset|incorrect type.*)"
      "|unable to convert string \".*\" to (number|integer|int64|bool)");
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<BkValue> awkward = {tv::Undefined(), tv::Real(std::nan("")), tv::Real(inf), tv::Real(-inf),
                                        tv::Real(-1), tv::Real(1e12), Str(""), Str("65"), Array({tv::Real(1)}),
                                        tv::Struct(NewStruct()), tv::Unset()};
  DebugConsoleRecorder console;
  const int32_t first = IndexOf("show_message"), last = IndexOf("gesture_get_tap_count");
  for (int32_t index = first; index <= last; ++index) {
    const BuiltinEntry& entry = g_BuiltinEntries[index];
    SCOPED_TRACE(entry.name);
    const bool showError = std::string(entry.name) == "show_error";
    ForEachAwkwardCall(awkward, tv::Undefined(), entry.argumentCount + 1, [&](const AwkwardCall& call) {
      errors.clear();
      tv::Owned result;
      CallBuiltinByIndex(nullptr, nullptr, &result.v, call.argc, index, call.arguments);
      // show_error's own report of its text comes last, whatever the text is.
      const size_t count = errors.messages().size() - (showError && !errors.empty() ? 1 : 0);
      for (size_t m = 0; m < count; ++m)
        EXPECT_TRUE(std::regex_match(errors.messages()[m], allowed))
            << "argc " << call.argc << ", value " << call.kind << ": " << errors.messages()[m];
    });
  }
  console.text.clear();
}

}  // namespace
