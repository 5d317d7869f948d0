// The OpenGL context of the game window: the platform half of the graphics device.
//
// The window is made able to carry an OpenGL 3.3 core context (os_window.h); this layer
// makes that context, swaps the window's buffers and sets the swap interval. Without a
// display the window lives on SDL's offscreen driver, where Mesa's software OpenGL
// renders through EGL, so frames can be drawn and read back anywhere. Main thread only.
#pragma once

#include <cstdint>

// Makes and makes current a 3.3 core context on the game window (24-bit depth, 8-bit
// stencil, double-buffered). Null (and the reason in *error) without a window or when the
// driver cannot give one.
void* OsGl_CreateContext(const char** error);
void OsGl_DeleteContext(void* context);
// The address of a GL entry point of the current context's driver, or null.
void* OsGl_GetProcAddress(const char* name);
// Shows the back buffer. Returns at once on drivers without a vertical blank to wait for.
void OsGl_SwapWindow();
// 1 waits for the vertical blank, 0 does not, -1 waits unless the frame is late (adaptive
// sync, where the driver has it). False when the driver refuses the interval.
bool OsGl_SetSwapInterval(int32_t interval);
int32_t OsGl_GetSwapInterval();
// The size of the window's drawable in pixels (0 by 0 without a window).
void OsGl_GetDrawableSize(int32_t* width, int32_t* height);
// Whether swaps can wait for a vertical blank at all: false on the offscreen and dummy
// drivers, which have no display to wait for.
bool OsGl_DriverHasVblank();
