// The window's event procedure without a window: what focus, size and key events do to
// the window state, the pause event and the input state.
#include <gtest/gtest.h>

#include "runner/app/window.h"
#include "runner/input/input_state.h"
#include "runner/builtins/platform_state.h"
#include "runner/os/os_events.h"
#include "runner/os/os_keys.h"

namespace {

class WindowEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    Window_State() = WindowState{};
    DisplayReset_State() = DisplayResetState{};
    PauseEvent_State() = PauseEventState{};
    Input_ClearAll();
    Input_State() = InputState{};
  }
  static OsEvent Event(OsEventKind kind, int32_t a = 0, int32_t b = 0, int32_t c = 0) {
    OsEvent event;
    event.kind = kind;
    event.a = a;
    event.b = b;
    event.c = c;
    return event;
  }
};

TEST_F(WindowEventsTest, CtrlAndAltAreSentAsTheGenericKeyThenTheirSide) {
  Window_HandleEvent(Event(OsEventKind::KeyDown, kVkControl, 0, 1));  // right Ctrl
  EXPECT_TRUE(Keyboard_KeyDown(kVkControl));
  EXPECT_TRUE(Keyboard_KeyDown(kVkRightControl));
  EXPECT_FALSE(Keyboard_KeyDown(kVkLeftControl));
  Window_HandleEvent(Event(OsEventKind::KeyDown, kVkAlt, 0, 0));  // left Alt
  EXPECT_TRUE(Keyboard_KeyDown(kVkLeftAlt));
  Window_HandleEvent(Event(OsEventKind::KeyUp, kVkControl, 0, 1));
  EXPECT_FALSE(Keyboard_KeyDown(kVkControl));
  EXPECT_FALSE(Keyboard_KeyDown(kVkRightControl));
}

TEST_F(WindowEventsTest, LosingTheFocusRaisesThePauseEventAndClearsTheKeys) {
  Window_HandleEvent(Event(OsEventKind::KeyDown, 'A'));
  ASSERT_TRUE(Keyboard_KeyDown('A'));
  Window_HandleEvent(Event(OsEventKind::FocusLost));
  EXPECT_FALSE(Window_State().hasFocus);
  EXPECT_FALSE(Keyboard_KeyDown('A'));
  EXPECT_TRUE(PauseEvent_State().pending);
  Window_HandleEvent(Event(OsEventKind::FocusGained));
  EXPECT_TRUE(Window_State().hasFocus);
}

TEST_F(WindowEventsTest, AltEnterSwitchesFullScreenOnlyWhenTheOptionsAllowIt) {
  OsEvent enter = Event(OsEventKind::KeyDown, kVkReturn);
  enter.modifiers = kOsModAlt;
  Window_State().optionFullscreenKey = false;
  Window_HandleEvent(enter);
  EXPECT_FALSE(Window_IsFullscreen());
  Window_State().optionFullscreenKey = true;
  Window_HandleEvent(enter);
  EXPECT_TRUE(Window_IsFullscreen());
  EXPECT_TRUE(DisplayReset_State().requested);
}

struct SizeCase {
  const char* name;
  bool sizeable, fullscreen, programResize;
  OsEventKind kind;
  int32_t width, height;
  bool resetRequested;
  int32_t canvasWidth, canvasHeight;
};

TEST_F(WindowEventsTest, AUserResizeBecomesTheCanvasSizeOfASizeableWindow) {
  const SizeCase cases[] = {
      {"sizeable", true, false, false, OsEventKind::Resized, 900, 700, true, 900, 700},
      {"minimised", true, false, false, OsEventKind::Minimised, 0, 0, true, -1, -1},
      {"not sizeable", false, false, false, OsEventKind::Resized, 900, 700, false, 0, 0},
      {"full screen", true, true, false, OsEventKind::Resized, 900, 700, false, 0, 0},
      {"the game's own resize", true, false, true, OsEventKind::Resized, 900, 700, false, 0, 0},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Window_State().sizeable = c.sizeable;
    Window_State().fullscreen = c.fullscreen;
    DisplayReset_State().programResizePending = c.programResize;
    Window_HandleEvent(Event(c.kind, c.width, c.height));
    EXPECT_EQ(DisplayReset_State().requested, c.resetRequested);
    if (c.programResize) continue;
    EXPECT_EQ(DisplayReset_State().pendingCanvasWidth, c.canvasWidth);
    EXPECT_EQ(DisplayReset_State().pendingCanvasHeight, c.canvasHeight);
  }
}

TEST_F(WindowEventsTest, CursorKindsSelectTheirTableEntryAndUnknownOnesKeepTheCursor) {
  Window_SetCursor(-12);
  EXPECT_EQ(Window_GetCursor(), -12);
  EXPECT_EQ(Window_State().cursorShape, 10);
  Window_SetCursor(-20);
  EXPECT_EQ(Window_GetCursor(), -20);
  EXPECT_EQ(Window_State().cursorShape, 10);
  Mouse_SetLocked(true);
  EXPECT_EQ(Window_State().cursorShape, 1);
  EXPECT_EQ(Window_State().mouseLockSettle, 10);
  Mouse_SetLocked(false);
  Window_State().optionShowCursor = false;
  Window_SetCursor(-3);
  EXPECT_EQ(Window_GetCursor(), -3);
  EXPECT_EQ(Window_State().cursorShape, 1);  // the options hide the cursor: nothing shown
}

TEST_F(WindowEventsTest, MouseButtonsAndTextReachTheInput) {
  Window_HandleEvent([] {
    OsEvent e = Event(OsEventKind::MouseDown, 2);
    e.x = 30;
    e.y = 40;
    return e;
  }());
  EXPECT_TRUE(Mouse_GetButtonState(2, 0));
  EXPECT_EQ(Mouse_GetWindowX(), 30);
  EXPECT_EQ(Window_State().captureCount, 1);
  Window_HandleEvent(Event(OsEventKind::MouseUp, 2));
  EXPECT_FALSE(Mouse_GetButtonState(2, 0));
  EXPECT_EQ(Window_State().captureCount, 0);
  Window_HandleEvent(Event(OsEventKind::Text, 0xE9));
  EXPECT_STREQ(KeyboardString_Get(), "\xC3\xA9");
}

}  // namespace
