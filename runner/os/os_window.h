// The one game window: an SDL window with a plain framebuffer until the renderer draws
// into it. All calls are main-thread only; without a window they do nothing.
#pragma once

#include <cstdint>

// Creates the window with that client size, centred, hidden-free. False (and no window)
// when the video layer is not started or the window cannot be made.
bool OsWindow_Create(int32_t width, int32_t height, const char* title);
void OsWindow_Destroy();
bool OsWindow_Exists();
void OsWindow_SetTitle(const char* title);
// The client size; 0 by 0 without a window.
void OsWindow_GetClientSize(int32_t* width, int32_t* height);
// Fills the client area with a colour (red in bits 0-7, green 8-15, blue 16-23) and
// shows it: the frame's stand-in until the renderer exists.
void OsWindow_ClearAndPresent(uint32_t colour);
// Whether the window has the input focus (false without a window).
bool OsWindow_HasFocus();
