// Window positions and room positions: the application surface's place in the window
// (letterbox bars when its aspect is kept), the view-port table through which window
// points become room points, and the displays (size, refresh, pixel density, monitor
// rectangles).
#pragma once

#include <cstdint>
#include <vector>

// ---- Application surface and letterbox -----------------------------------------------------
// The surface's size and switches are the runner's AppSurface_State (runner_globals.h).
// The back buffer the surface is shown in: the window's client size until the renderer
// keeps its own.
void Display_GetBackBufferSize(int32_t* width, int32_t* height);
// The bars' offsets for a back buffer of width by height: 0, 0 without letterboxing.
void Display_LetterboxOffsets(int32_t width, int32_t height, int32_t* offsetX, int32_t* offsetY);
// The rectangle the application surface covers in the window: left, top, right, bottom.
void Window_GetAppSurfaceRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);

// ---- View ports ----------------------------------------------------------------------------
constexpr int32_t kViewPortCount = 32;
struct ViewPortEntry {
  bool inUse = false;
  float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
  float portX = 0, portY = 0, portWidth = 0, portHeight = 0;
  float angle = 0;
  int32_t surface = -1;
  int32_t camera = -1;
};
const ViewPortEntry* ViewPort_Get(int32_t port);
int32_t ViewPort_CountInUse();
void ViewPort_Register(int32_t port, float portX, float portY, float portWidth, float portHeight, float viewX,
                       float viewY, float viewWidth, float viewHeight, float angle, int32_t surface, int32_t camera);
void ViewPort_Unregister(int32_t port);
void ViewPort_ResetAll();
// Registers ports 0-7 from the current room's visible views (the room drawing's job once
// the renderer exists); unregisters the others, or all when views are off.
void ViewPort_RegisterRoomViews();
// The scale factors of the per-view drawing (1 unless the drawing is scaled).
void ViewPort_SetScale(float scaleX, float scaleY);

void ViewPort_WindowToRoom(int32_t port, int32_t x, int32_t y, int32_t* outX, int32_t* outY, bool applyCamera);
void ViewPort_RoomToWindow(int32_t port, float x, float y, int32_t* outX, int32_t* outY);
void Input_WindowToRoomPosition(int32_t x, int32_t y, int32_t* outX, int32_t* outY, bool applyCamera);
// The port under a window point (-1 when none), and the same search returning the
// converted point.
int32_t ViewPort_IndexAt(int32_t x, int32_t y);
const ViewPortEntry* ViewPort_ViewAt(int32_t x, int32_t y, int32_t* outX, int32_t* outY, bool applyCamera);
// Room position of mouse device 0 through one view's port.
int32_t Window_ViewMouseX(int32_t view);
int32_t Window_ViewMouseY(int32_t view);
// Recomputes the room positions of the mouse devices from their window positions.
void Input_RefreshMouseRoomPositions();

// ---- Displays -----------------------------------------------------------------------------
// The size and refresh rate of the display the window is on (of the first display
// without a window); 0 when there is no video layer.
int32_t Display_GetWidth();
int32_t Display_GetHeight();
int32_t Display_GetFrequency();
// Dots per inch; 96 when the display cannot be asked.
float Display_GetDpiX();
float Display_GetDpiY();

struct MonitorRecord {
  double visible[4] = {};  // left, top, right, bottom of the rectangle's part on it; zeros when none
  double monitor[4] = {};  // the monitor's left, top, right, bottom
};
// One record per display, in display order.
std::vector<MonitorRecord> Monitor_GetVisibleRects(double left, double top, double right, double bottom);
// The monitor with the largest overlap (first on a tie); without overlap the nearest one
// when `nearest`, else -1.
int32_t Monitor_ChooseForRect(double x, double y, double width, double height,
                              const std::vector<MonitorRecord>& monitors, bool nearest);
// Moves the window back onto a monitor when it lies on none.
void Window_KeepOnMonitor();
