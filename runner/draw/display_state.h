// The display's bookkeeping: the application surface, the surface count the resource
// statistics read, and the font texture page size.
#pragma once

#include <cstdint>

struct DisplayState {
  int32_t surfaceCount = 0;  // read by the resource statistics; the surface table is the authority
  int64_t fontTexturePageSize = 2048;
};
DisplayState& Display_State();

// The application surface's bookkeeping, shared by the frame draw, the window services and
// the application-surface builtins. The renderer makes and frees the surface itself.
constexpr int32_t kNoApplicationSurface = static_cast<int32_t>(0xFEEEDEAD);
struct AppSurfaceState {
  int32_t surfaceId = kNoApplicationSurface;
  int32_t width = -1, height = -1;
  bool enabled = true;           // the room is drawn into the surface
  bool enabledThisFrame = true;  // the copy of `enabled` taken when the frame's drawing starts
  bool wasEnabled = true;        // `enabled` in the previous frame
  bool drawEnabled = true;       // the runner draws the surface to the window after the draw events
  int32_t savedWidth = -1, savedHeight = -1;  // the size to restore when switched on again
  int32_t pendingResizeWidth = -1, pendingResizeHeight = -1;
  bool pendingResize = false;
  bool keepAspect = false;  // letterbox the surface in the window (the display's keep-aspect flag)
  int32_t requestedWidth = -1, requestedHeight = -1;  // the size the room asks for
  bool creating = false;  // set while the application surface itself is being made
  int32_t createdWidth = -1, createdHeight = -1;  // the size it was made (or last resized) at
};
AppSurfaceState& AppSurface_State();
