// The game window's event procedure: focus, size and input events from the platform's
// event queue become window state, display-reset requests and the input state
// (see window.h).
#include <cstdint>

#include "runner/app/display.h"
#include "runner/app/window.h"
#include "runner/input/input_state.h"
#include "runner/builtins/platform_state.h"
#include "runner/os/os_events.h"
#include "runner/os/os_keys.h"
#include "runner/os/os_window.h"

namespace {

constexpr int32_t kMouseDevice = 0;

// A resize (or minimise) of the client area: taken as the new canvas size only for a
// sizeable window outside full screen, and not while a resize the game asked for is
// under way.
void OnClientSized(int32_t width, int32_t height) {
  WindowState& w = Window_State();
  DisplayResetState& reset = DisplayReset_State();
  if (width > 0 && height > 0) {
    w.clientWidth = width;
    w.clientHeight = height;
  }
  if (w.fullscreen || !w.sizeable || reset.programResizePending) return;
  const bool minimised = width <= 0 || height <= 0;
  reset.pendingCanvasWidth = minimised ? -1 : width;
  reset.pendingCanvasHeight = minimised ? -1 : height;
  reset.requested = true;
}

void OnFocus(bool gained) {
  WindowState& w = Window_State();
  w.hasFocus = gained;
  // The keyboard and the first mouse start over whenever the application is switched.
  Input_ClearAll();
  if (!gained) PauseEvent_Raise();
  // An exclusive full-screen window gives the screen back while another application is
  // active.
  if (w.fullscreen && !w.borderlessFullscreen) {
    if (gained) {
      OsWindow_Restore();
    } else {
      OsWindow_Minimise();
    }
  }
}

// Alt and Ctrl are sent twice: the generic key, then its left or right form.
void SendKey(const OsEvent& event, bool down) {
  const int32_t key = event.a;
  const bool repeat = event.b != 0;
  auto send = [&](int32_t code) {
    if (down) {
      Input_OnKeyDown(code, repeat);
    } else {
      Input_OnKeyUp(code);
    }
  };
  send(key);
  if (key == kVkAlt) send(event.c ? kVkRightAlt : kVkLeftAlt);
  if (key == kVkControl) send(event.c ? kVkRightControl : kVkLeftControl);
}

void OnKeyDown(const OsEvent& event) {
  SendKey(event, true);
  // Alt+Enter switches full screen when the options allow it.
  if (event.a == kVkReturn && (event.modifiers & kOsModAlt) && !event.b && Window_State().optionFullscreenKey)
    Window_SetFullscreen(!Window_IsFullscreen());
}

void OnMouseMove(int32_t x, int32_t y) {
  InputState& input = Input_State();
  input.mouseWindowX = static_cast<float>(x);
  input.mouseWindowY = static_cast<float>(y);
  Input_RefreshMouseRoomPositions();
}

void OnText(int32_t code) {
  InputState& input = Input_State();
  input.lastChar = code;
  if (static_cast<int32_t>(input.typed.size()) < KEYBOARD_STRING_MAX) input.typed.push_back(static_cast<uint32_t>(code));
}

}  // namespace

void Window_HandleEvent(const OsEvent& event) {
  WindowState& w = Window_State();
  switch (event.kind) {
    case OsEventKind::FocusGained: OnFocus(true); break;
    case OsEventKind::FocusLost: OnFocus(false); break;
    case OsEventKind::Resized: OnClientSized(event.a, event.b); break;
    case OsEventKind::Minimised: OnClientSized(0, 0); break;
    case OsEventKind::Restored: {
      int32_t width = 0, height = 0;
      OsWindow_GetClientSize(&width, &height);
      OnClientSized(width, height);
      break;
    }
    case OsEventKind::Moved:
      OsWindow_GetClientPosition(&w.windowX, &w.windowY);
      break;
    case OsEventKind::KeyDown: OnKeyDown(event); break;
    case OsEventKind::KeyUp: SendKey(event, false); break;
    case OsEventKind::MouseDown:
      ++w.captureCount;
      OnMouseMove(event.x, event.y);
      Input_OnMouseDown(event.a, kMouseDevice);
      break;
    case OsEventKind::MouseUp:
      if (w.captureCount > 0) --w.captureCount;
      OnMouseMove(event.x, event.y);
      Input_OnMouseUp(event.a, kMouseDevice);
      break;
    case OsEventKind::MouseMove: OnMouseMove(event.x, event.y); break;
    case OsEventKind::Wheel: Input_OnWheel(kMouseDevice, event.a > 0); break;
    case OsEventKind::Text: OnText(event.a); break;
    case OsEventKind::DeviceChange:
      // Gamepads are enumerated by the input layer once it exists.
      break;
  }
}
