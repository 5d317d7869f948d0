// The game window: its state, its creation and the services the window builtins call.
//
// The window itself is the platform layer's (runner/os/os_window.h); this module keeps
// what the runner knows about it: the client size and position it last saw, the focus,
// the full-screen and border choices, the saved windowed size, the size limits, the
// caption, the background colour and the cursor. Changes that the display must act on
// (size, full screen) are recorded as a pending display reset and carried out by
// Display_ApplyReset, which the frame runs after the events (the graphics layer will take
// it over). Main thread only; without a window the services change the state only.
#pragma once

#include <cstdint>

struct OsEvent;

// Header option bits the window reads.
constexpr uint32_t kWindowOptionStartFullscreen = 0x1;
constexpr uint32_t kWindowOptionKeepAspect = 0x10;
constexpr uint32_t kWindowOptionShowCursor = 0x20;
constexpr uint32_t kWindowOptionSizeable = 0x40;
constexpr uint32_t kWindowOptionBorderless = 0x4000;

struct WindowState {
  bool created = false;
  int32_t clientWidth = 0, clientHeight = 0;
  int32_t windowX = 0, windowY = 0;  // screen position of the client area
  bool hasFocus = true;
  bool fullscreen = false;
  bool borderlessFullscreen = false;
  bool showBorder = true;  // the current style: bordered (windowed) or borderless
  bool sizeable = false;
  bool keepAspect = false;
  int32_t savedWindowedWidth = 0, savedWindowedHeight = 0;
  int32_t initialWidth = 0, initialHeight = 0;
  int32_t minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
  uint32_t colour = 0xFF000000;
  // Options file flags (show the cursor; Alt+Enter switches full screen).
  bool optionShowCursor = true;
  bool optionFullscreenKey = true;
  bool headerShowCursor = true;
  int32_t cursorKind = 0;
  int32_t cursorShape = 0;  // the cursor table entry shown
  bool mouseLocked = false;
  int32_t mouseLockSettle = 0;
  int32_t captureCount = 0;
};
WindowState& Window_State();

// The display-reset request shared with the display code.
struct DisplayResetState {
  bool requested = false;
  bool programResizePending = false;
  int32_t pendingCanvasWidth = 0, pendingCanvasHeight = 0;
  bool positionPending = false;
  int32_t pendingX = 0, pendingY = 0;
  bool recentre = false;
};
DisplayResetState& DisplayReset_State();

// Creates the window for a client size from the game's header: fitted to the screen,
// centred, styled from the option flags. No window (and "Failed to create mainwindow\n"
// on the release console) when it cannot be made.
void Window_Create(int32_t width, int32_t height, uint32_t optionFlags);
void Window_Destroy();
// The window's event procedure (installed by Window_Create).
void Window_HandleEvent(const OsEvent& event);
void Window_BringToFront();
// Carries out a pending display reset: full-screen switches, program resizes, pending
// positions and re-centring; then keeps the window on a monitor.
void Display_ApplyReset();
// Pumps the window's events and applies what they asked for (tests and tools that run
// without the main loop).
void Window_ProcessEvents();

// ---- Geometry and state ------------------------------------------------------------------
int32_t Window_GetClientWidth();
int32_t Window_GetClientHeight();
int32_t Window_GetScreenX();
int32_t Window_GetScreenY();
bool Window_IsFullscreen();
bool Window_IsBorderlessFullscreen();
void Window_SetBorderlessFullscreen(bool on);
bool Window_GetShowBorder();
void Window_SetShowBorder(bool show);
void Window_SetFullscreen(bool on);
void Window_SetPosition(int32_t x, int32_t y);
void Window_SetSize(int32_t width, int32_t height);
void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
void Window_Center();
void Window_Minimise();
void Window_Restore();
void Window_SetMinWidth(int32_t value);
void Window_SetMaxWidth(int32_t value);
void Window_SetMinHeight(int32_t value);
void Window_SetMaxHeight(int32_t value);
const char* Window_GetCaption();
void Window_SetCaption(const char* text);
uint32_t Window_GetColour();
void Window_SetColour(uint32_t colour);
int32_t Window_GetInitialWidth();
int32_t Window_GetInitialHeight();
// Whether the game window is the one with the input focus.
bool Window_HasFocus();

// ---- Cursor and mouse --------------------------------------------------------------------
int32_t Window_GetCursor();
void Window_SetCursor(int32_t kind);
// The cursor table entry for a kind; -1 when the kind leaves the cursor unchanged.
int32_t Window_CursorEntryForKind(int32_t kind);
bool Mouse_IsLocked();
void Mouse_SetLocked(bool lock);
int32_t Mouse_GetWindowX();
int32_t Mouse_GetWindowY();
void Window_SetMousePosition(int32_t x, int32_t y);
