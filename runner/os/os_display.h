// The displays (monitors) the video layer knows: their rectangles on the desktop, the
// current mode and the pixel density.
#pragma once

#include <cstdint>

struct OsRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Number of displays; 0 when the video layer is not started.
int32_t OsDisplay_Count();
// The display's rectangle on the desktop. False for an index that does not exist.
bool OsDisplay_GetBounds(int32_t index, OsRect* rect);
// The display's current mode: size in pixels and refresh rate (0 when not known).
bool OsDisplay_GetMode(int32_t index, int32_t* width, int32_t* height, int32_t* refreshHz);
// Dots per inch on x and y. False when the display cannot be asked.
bool OsDisplay_GetDpi(int32_t index, float* dpiX, float* dpiY);
