// The window services the window builtins call: geometry, full screen, border, size
// limits, caption and colour (see window.h).
#include <string>

#include "runner/app/main_loop.h"
#include "runner/app/window.h"
#include "runner/os/os_display.h"
#include "runner/os/os_window.h"

namespace {

std::string g_Caption;

WindowState& W() { return Window_State(); }

void RequestReset() { DisplayReset_State().requested = true; }

void ApplySizeLimits() {
  OsWindow_SetSizeLimits(W().minWidth, W().minHeight, W().maxWidth, W().maxHeight);
}

}  // namespace

int32_t Window_GetClientWidth() {
  if (OsWindow_Exists()) OsWindow_GetClientSize(&W().clientWidth, &W().clientHeight);
  return W().clientWidth;
}

int32_t Window_GetClientHeight() {
  if (OsWindow_Exists()) OsWindow_GetClientSize(&W().clientWidth, &W().clientHeight);
  return W().clientHeight;
}

int32_t Window_GetScreenX() {
  if (OsWindow_Exists()) OsWindow_GetClientPosition(&W().windowX, &W().windowY);
  return W().windowX;
}

int32_t Window_GetScreenY() {
  if (OsWindow_Exists()) OsWindow_GetClientPosition(&W().windowX, &W().windowY);
  return W().windowY;
}

bool Window_IsFullscreen() { return W().fullscreen; }
bool Window_IsBorderlessFullscreen() { return W().borderlessFullscreen; }
void Window_SetBorderlessFullscreen(bool on) { W().borderlessFullscreen = on; }
bool Window_GetShowBorder() { return W().showBorder; }

void Window_SetShowBorder(bool show) {
  if (show == W().showBorder) return;
  W().showBorder = show;
  // In full screen the style applies when full screen is left.
  if (W().fullscreen) return;
  OsWindow_SetBordered(show);
}

void Window_SetFullscreen(bool on) {
  if (on == W().fullscreen) return;
  if (on) {
    W().savedWindowedWidth = Window_GetClientWidth();
    W().savedWindowedHeight = Window_GetClientHeight();
  }
  W().fullscreen = on;
  // The switch itself is the display reset's (exclusive or borderless by the flag).
  RequestReset();
}

void Window_SetPosition(int32_t x, int32_t y) {
  if (W().fullscreen) return;
  DisplayResetState& reset = DisplayReset_State();
  if (reset.requested) {
    reset.positionPending = true;
    reset.pendingX = x;
    reset.pendingY = y;
    return;
  }
  OsWindow_SetClientPosition(x, y);
  W().windowX = x;
  W().windowY = y;
}

void Window_SetSize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  if (width == Window_GetClientWidth() && height == Window_GetClientHeight()) return;
  DisplayResetState& reset = DisplayReset_State();
  reset.programResizePending = true;
  reset.pendingCanvasWidth = width;
  reset.pendingCanvasHeight = height;
  if (!W().fullscreen) RequestReset();
}

void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
  Window_SetPosition(x, y);
  Window_SetSize(width, height);
}

void Window_Center() {
  if (W().fullscreen) return;
  DisplayResetState& reset = DisplayReset_State();
  if (reset.requested) {
    reset.recentre = true;
    return;
  }
  OsRect display;
  if (!OsDisplay_GetBounds(OsWindow_DisplayIndex(), &display)) return;
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  OsWindow_GetFrame(&top, &left, &bottom, &right);
  const int32_t outerWidth = Window_GetClientWidth() + left + right;
  const int32_t outerHeight = Window_GetClientHeight() + top + bottom;
  const int32_t x = display.left + (display.right - display.left - outerWidth) / 2 + left;
  const int32_t y = display.top + (display.bottom - display.top - outerHeight) / 2 + top;
  OsWindow_SetClientPosition(x, y);
  W().windowX = x;
  W().windowY = y;
}

void Window_Minimise() { OsWindow_Minimise(); }
void Window_Restore() { OsWindow_Restore(); }

void Window_SetMinWidth(int32_t value) {
  W().minWidth = value;
  ApplySizeLimits();
}
void Window_SetMaxWidth(int32_t value) {
  W().maxWidth = value;
  ApplySizeLimits();
}
void Window_SetMinHeight(int32_t value) {
  W().minHeight = value;
  ApplySizeLimits();
}
void Window_SetMaxHeight(int32_t value) {
  W().maxHeight = value;
  ApplySizeLimits();
}

const char* Window_GetCaption() { return g_Caption.c_str(); }

void Window_SetCaption(const char* text) {
  g_Caption = text ? text : "";
  OsWindow_SetTitle(g_Caption.c_str());
}

uint32_t Window_GetColour() { return W().colour & 0x00FFFFFFu; }

void Window_SetColour(uint32_t colour) {
  W().colour = colour | 0xFF000000u;
  // The frame's clear colour until the renderer clears with the window colour itself.
  FrameLoop_State().clearColour = colour & 0x00FFFFFFu;
}

int32_t Window_GetInitialWidth() { return W().initialWidth; }
int32_t Window_GetInitialHeight() { return W().initialHeight; }

bool Window_HasFocus() { return OsWindow_Exists() && OsWindow_HasFocus(); }
