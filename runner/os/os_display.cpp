// Displays through SDL (see os_display.h).
#include "runner/os/os_display.h"

#include <SDL.h>

int32_t OsDisplay_Count() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0;
  const int count = SDL_GetNumVideoDisplays();
  return count < 0 ? 0 : count;
}

bool OsDisplay_GetBounds(int32_t index, OsRect* rect) {
  if (index < 0 || index >= OsDisplay_Count()) return false;
  SDL_Rect r;
  if (SDL_GetDisplayBounds(index, &r) != 0) return false;
  if (rect) *rect = OsRect{r.x, r.y, r.x + r.w, r.y + r.h};
  return true;
}

bool OsDisplay_GetMode(int32_t index, int32_t* width, int32_t* height, int32_t* refreshHz) {
  if (index < 0 || index >= OsDisplay_Count()) return false;
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(index, &mode) != 0) return false;
  if (width) *width = mode.w;
  if (height) *height = mode.h;
  if (refreshHz) *refreshHz = mode.refresh_rate;
  return true;
}

bool OsDisplay_GetDpi(int32_t index, float* dpiX, float* dpiY) {
  if (index < 0 || index >= OsDisplay_Count()) return false;
  float d = 0, h = 0, v = 0;
  if (SDL_GetDisplayDPI(index, &d, &h, &v) != 0 || h <= 0 || v <= 0) return false;
  if (dpiX) *dpiX = h;
  if (dpiY) *dpiY = v;
  return true;
}
