// The game window's state and its creation (see window.h).
#include "runner/app/window.h"

#include "runner/app/display.h"
#include "runner/os/os_cursor.h"
#include "runner/os/os_display.h"
#include "runner/os/os_events.h"
#include "runner/os/os_video.h"
#include "runner/os/os_window.h"
#include "runner/draw/display_state.h"
#include "runner/base/console.h"

namespace {

WindowState g_Window;
DisplayResetState g_Reset;

constexpr const char* kDefaultCaption = "Made with Zorvane";
// The window manager's frame (caption and borders) is only known once a window exists;
// fitting the first window to the screen leaves this much for it.
constexpr int32_t kFrameAllowance = 38;

// Fits the requested client size to the screen, keeping the aspect ratio when asked.
void FitToScreen(int32_t* width, int32_t* height, int32_t screenWidth, int32_t screenHeight, bool borderless) {
  if (screenWidth <= 0 || screenHeight <= 0) return;
  if (*width > screenWidth) {
    if (g_Window.keepAspect) *height = static_cast<int32_t>(static_cast<double>(screenWidth) / *width * *height);
    *width = screenWidth;
  }
  const int32_t allowance = borderless ? 0 : kFrameAllowance;
  const int32_t maxHeight = screenHeight - allowance;
  if (*height > maxHeight && maxHeight > 0) {
    if (g_Window.keepAspect) *width = static_cast<int32_t>(static_cast<double>(maxHeight) / *height * *width);
    *height = maxHeight;
  }
}

// After every drain of the event queue: the display reset the events asked for, the
// port table of the room's views and the mouse's room position.
void AfterEvents() {
  Display_ApplyReset();
  ViewPort_RegisterRoomViews();
  Input_RefreshMouseRoomPositions();
}

}  // namespace

WindowState& Window_State() { return g_Window; }
DisplayResetState& DisplayReset_State() { return g_Reset; }

void Window_Create(int32_t width, int32_t height, uint32_t optionFlags) {
  g_Window = WindowState{};
  g_Reset = DisplayResetState{};
  g_Window.keepAspect = (optionFlags & kWindowOptionKeepAspect) != 0;
  g_Window.sizeable = (optionFlags & kWindowOptionSizeable) != 0;
  g_Window.showBorder = (optionFlags & kWindowOptionBorderless) == 0;
  g_Window.headerShowCursor = (optionFlags & kWindowOptionShowCursor) != 0;
  AppSurface_State().keepAspect = g_Window.keepAspect;
  ViewPort_ResetAll();

  int32_t screenWidth = 0, screenHeight = 0;
  OsDisplay_GetMode(0, &screenWidth, &screenHeight, nullptr);
  FitToScreen(&width, &height, screenWidth, screenHeight, !g_Window.showBorder);
  g_Window.clientWidth = width;
  g_Window.clientHeight = height;
  g_Window.initialWidth = width;
  g_Window.initialHeight = height;
  g_Window.savedWindowedWidth = width;
  g_Window.savedWindowedHeight = height;

  OsWindowStyle style;
  style.resizable = g_Window.sizeable;
  style.borderless = !g_Window.showBorder;
  style.openGl = true;
  if (!OsVideo_IsStarted() || !OsWindow_CreateStyled(width, height, "", style)) {
    ReleaseConsole_Printf("Failed to create mainwindow\n");
    return;
  }
  g_Window.created = true;
  OsEvents_SetHandler(Window_HandleEvent, AfterEvents);
  OsWindow_GetClientPosition(&g_Window.windowX, &g_Window.windowY);
  Window_SetCaption(kDefaultCaption);
  if (optionFlags & kWindowOptionStartFullscreen) Window_SetFullscreen(true);

  const bool showCursor = g_Window.headerShowCursor && g_Window.optionShowCursor;
  g_Window.cursorKind = showCursor ? 0 : -1;
  g_Window.cursorShape = showCursor ? OS_CURSOR_ARROW : OS_CURSOR_NONE;
  OsCursor_Set(g_Window.cursorShape);
}

void Window_Destroy() {
  OsEvents_SetHandler(nullptr, nullptr);
  OsWindow_Destroy();
  g_Window.created = false;
}

void Window_BringToFront() { OsWindow_Raise(); }

void Window_ProcessEvents() {
  if (OsEvents_Pump() != OsQuit::None) return;
  // The pump runs the reset itself once a window exists; without one nothing is pending.
}
