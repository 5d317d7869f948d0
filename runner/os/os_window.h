// The one game window: an SDL window that carries the graphics device's OpenGL context
// (os_gl.h), or a plain framebuffer when no context can be had. All calls are main-thread
// only; without a window they do nothing (getters answer zeros, setters change nothing).
#pragma once

#include <cstdint>

struct OsWindowStyle {
  bool resizable = false;
  bool borderless = false;
  // Able to carry an OpenGL 3.3 core context with depth and stencil (the graphics device).
  bool openGl = false;
};

// Creates the window with that client size, centred. False (and no window) when the video
// layer is not started or the window cannot be made.
bool OsWindow_Create(int32_t width, int32_t height, const char* title);
bool OsWindow_CreateStyled(int32_t width, int32_t height, const char* title, OsWindowStyle style);
void OsWindow_Destroy();
bool OsWindow_Exists();
void OsWindow_SetTitle(const char* title);
// The client size; 0 by 0 without a window.
void OsWindow_GetClientSize(int32_t* width, int32_t* height);
// The SDL window (for the OpenGL layer), or null.
void* OsWindow_NativeHandle();
// Fills the client area with a colour (red in bits 0-7, green 8-15, blue 16-23) and
// shows it: the frame when the window has no graphics device.
void OsWindow_ClearAndPresent(uint32_t colour);
// Whether OsWindow_ClearAndPresent blocks until the display's vertical blank. A window
// surface update never does, so the frame loop must pace itself by sleeping. A present
// through a swap chain may answer true only where a swap really blocks: never on the
// offscreen driver or a virtual display, which have no vertical blank to wait for.
bool OsWindow_PresentWaitsForVblank();
// Whether the window has the input focus (false without a window).
bool OsWindow_HasFocus();

// ---- Geometry ---------------------------------------------------------------------------
void OsWindow_SetClientSize(int32_t width, int32_t height);
// Screen position of the client area's top-left corner.
void OsWindow_GetClientPosition(int32_t* x, int32_t* y);
void OsWindow_SetClientPosition(int32_t x, int32_t y);
// The frame around the client area (caption included in `top`); zeros when the window
// manager does not say.
void OsWindow_GetFrame(int32_t* top, int32_t* left, int32_t* bottom, int32_t* right);
void OsWindow_SetBordered(bool bordered);
void OsWindow_SetResizable(bool resizable);
// Limits of the client size; 0 means no limit.
void OsWindow_SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);

// ---- State ------------------------------------------------------------------------------
enum class OsFullscreen { Off, Exclusive, Desktop };
// False when the switch failed (the window keeps its mode).
bool OsWindow_SetFullscreen(OsFullscreen mode);
OsFullscreen OsWindow_GetFullscreen();
void OsWindow_Minimise();
void OsWindow_Restore();
bool OsWindow_IsMinimised();
// Shows and raises the window and asks for the input focus.
void OsWindow_Raise();
// Index of the display the window is on (0 without a window).
int32_t OsWindow_DisplayIndex();

// ---- Mouse ------------------------------------------------------------------------------
// Moves the system pointer to a client point.
void OsWindow_WarpMouse(int32_t x, int32_t y);
