// The letterbox, the application surface's rectangle and the view-port table through
// which window points become room points (see display.h).
//
// Views have no camera matrices yet: a port's camera is the view's own 2D area (the look
// at the view's centre, turned by its angle), which is what a view's camera holds for an
// unchanged view.
#include <cmath>

#include "runner/app/display.h"
#include "runner/app/window.h"
#include "runner/room/room.h"
#include "runner/room/room_state.h"
#include "runner/input/input_state.h"
#include "runner/draw/display_state.h"

namespace {

ViewPortEntry g_Ports[kViewPortCount];
int32_t g_PortsInUse = 0;
float g_ScaleX = 1.0f, g_ScaleY = 1.0f;

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
constexpr int32_t kRoomViewPorts = CRoom::kViewCount;

bool ValidPort(int32_t port) { return port >= 0 && port < kViewPortCount; }

// Nearest integer, halves to even (the rounding mode in force).
int32_t Rnd(float value) { return static_cast<int32_t>(std::nearbyint(value)); }

bool Letterboxed() {
  const AppSurfaceState& surface = AppSurface_State();
  return surface.keepAspect && surface.enabledThisFrame && surface.width > 0 && surface.height > 0;
}

// The application surface's size as the window mapping sees it: the window's own size
// when there is no surface yet.
void SurfaceSize(float* width, float* height) {
  const AppSurfaceState& surface = AppSurface_State();
  int32_t w = 0, h = 0;
  Display_GetBackBufferSize(&w, &h);
  *width = surface.width > 0 ? static_cast<float>(surface.width) : static_cast<float>(w);
  *height = surface.height > 0 ? static_cast<float>(surface.height) : static_cast<float>(h);
}

// The window point in application-surface pixels (letterbox removed, port scale applied);
// false when the window has no area to map from.
bool WindowToSurface(int32_t x, int32_t y, int32_t* px, int32_t* py) {
  int32_t clientWidth = 0, clientHeight = 0, offsetX = 0, offsetY = 0;
  Display_GetBackBufferSize(&clientWidth, &clientHeight);
  Display_LetterboxOffsets(clientWidth, clientHeight, &offsetX, &offsetY);
  const float spanX = static_cast<float>(clientWidth - 2 * offsetX);
  const float spanY = static_cast<float>(clientHeight - 2 * offsetY);
  if (spanX <= 0 || spanY <= 0) return false;
  float surfaceWidth = 0, surfaceHeight = 0;
  SurfaceSize(&surfaceWidth, &surfaceHeight);
  *px = static_cast<int32_t>(static_cast<float>(x - offsetX) * (surfaceWidth / spanX) / g_ScaleX);
  *py = static_cast<int32_t>(static_cast<float>(y - offsetY) * (surfaceHeight / spanY) / g_ScaleY);
  return true;
}

// The view's axes in the room: a = -angle, x axis (cos a, -sin a), y axis (sin a, cos a).
void ViewAxes(const ViewPortEntry& e, float* c, float* s) {
  const float a = -e.angle * kDegreesToRadians;
  *c = std::cos(a);
  *s = std::sin(a);
}

// A port's qualifying test for the room mapping: in use, one of the room's views, visible
// and drawing to the screen.
bool Qualifies(const CRoom* room, int32_t port) {
  if (port >= kRoomViewPorts || !g_Ports[port].inUse) return false;
  const RoomView& view = room->views[port];
  return view.visible && view.surfaceId == -1;
}

bool ContainsPoint(const ViewPortEntry& e, int32_t x, int32_t y) {
  int32_t px = 0, py = 0;
  if (!WindowToSurface(x, y, &px, &py)) return false;
  return e.portX <= static_cast<float>(px) && static_cast<float>(px) < e.portX + e.portWidth &&
         e.portY <= static_cast<float>(py) && static_cast<float>(py) < e.portY + e.portHeight;
}

// Ports 31 down to 0: the first qualifying port containing the point, else the lowest
// qualifying one; -1 when none qualifies.
int32_t FindPort(const CRoom* room, int32_t x, int32_t y, bool* contained) {
  int32_t lowest = -1;
  for (int32_t port = kViewPortCount - 1; port >= 0; --port) {
    if (!Qualifies(room, port)) continue;
    if (ContainsPoint(g_Ports[port], x, y)) {
      *contained = true;
      return port;
    }
    lowest = port;
  }
  *contained = false;
  return lowest;
}

}  // namespace

void Display_GetBackBufferSize(int32_t* width, int32_t* height) {
  *width = Window_GetClientWidth();
  *height = Window_GetClientHeight();
}

void Display_LetterboxOffsets(int32_t width, int32_t height, int32_t* offsetX, int32_t* offsetY) {
  *offsetX = 0;
  *offsetY = 0;
  if (!Letterboxed()) return;
  const AppSurfaceState& surface = AppSurface_State();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float ws = static_cast<float>(surface.width), hs = static_cast<float>(surface.height);
  if (h > w / (ws / hs)) {
    *offsetY = Rnd((h - (hs / ws) * w) * 0.5f);
  } else {
    *offsetX = Rnd((w - (ws / hs) * h) * 0.5f);
  }
}

void Window_GetAppSurfaceRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  int32_t width = 0, height = 0;
  Display_GetBackBufferSize(&width, &height);
  *left = 0;
  *top = 0;
  *right = width;
  *bottom = height;
  if (!Letterboxed()) return;
  int32_t offsetX = 0, offsetY = 0;
  Display_LetterboxOffsets(width, height, &offsetX, &offsetY);
  const AppSurfaceState& surface = AppSurface_State();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float ws = static_cast<float>(surface.width), hs = static_cast<float>(surface.height);
  if (h > w / (ws / hs)) {
    *top = offsetY;
    *right = Rnd(w);
    *bottom = Rnd((hs / ws) * w + static_cast<float>(offsetY));
  } else {
    *left = offsetX;
    *right = Rnd((ws / hs) * h + static_cast<float>(offsetX));
    *bottom = Rnd(h);
  }
}

const ViewPortEntry* ViewPort_Get(int32_t port) { return ValidPort(port) ? &g_Ports[port] : nullptr; }
int32_t ViewPort_CountInUse() { return g_PortsInUse; }

void ViewPort_Register(int32_t port, float portX, float portY, float portWidth, float portHeight, float viewX,
                       float viewY, float viewWidth, float viewHeight, float angle, int32_t surface, int32_t camera) {
  if (!ValidPort(port)) return;
  ViewPortEntry& e = g_Ports[port];
  if (!e.inUse) ++g_PortsInUse;
  e = ViewPortEntry{true, viewX, viewY, viewWidth, viewHeight, portX, portY, portWidth, portHeight, angle, surface, camera};
}

void ViewPort_Unregister(int32_t port) {
  if (!ValidPort(port)) return;
  if (g_Ports[port].inUse) --g_PortsInUse;
  g_Ports[port].inUse = false;
}

void ViewPort_ResetAll() {
  AppSurface_State().enabled = true;
  AppSurface_State().enabledThisFrame = true;
  for (ViewPortEntry& e : g_Ports) e = ViewPortEntry{};
  g_PortsInUse = 0;
  g_ScaleX = g_ScaleY = 1.0f;
}

void ViewPort_RegisterRoomViews() {
  const CRoom* room = CurrentRoom_Get();
  for (int32_t port = 0; port < kRoomViewPorts; ++port) {
    const RoomView* view = room && room->viewsEnabled ? &room->views[port] : nullptr;
    if (!view || !view->visible) {
      ViewPort_Unregister(port);
      continue;
    }
    ViewPort_Register(port, static_cast<float>(view->portX), static_cast<float>(view->portY),
                      static_cast<float>(view->portW), static_cast<float>(view->portH), view->viewX, view->viewY,
                      view->viewW, view->viewH, view->angle, view->surfaceId, view->cameraId);
  }
}

void ViewPort_SetScale(float scaleX, float scaleY) {
  g_ScaleX = scaleX != 0 ? scaleX : 1.0f;
  g_ScaleY = scaleY != 0 ? scaleY : 1.0f;
}

void ViewPort_WindowToRoom(int32_t port, int32_t x, int32_t y, int32_t* outX, int32_t* outY, bool applyCamera) {
  if (!ValidPort(port)) return;
  const ViewPortEntry& e = g_Ports[port];
  if (!e.inUse || e.portWidth == 0 || e.portHeight == 0) return;
  int32_t px = 0, py = 0;
  if (!WindowToSurface(x, y, &px, &py)) return;
  px -= static_cast<int32_t>(e.portX);
  py -= static_cast<int32_t>(e.portY);
  *outX = px;
  *outY = py;
  if (!applyCamera) return;
  // Normalised port position to the view's area, turned about its centre.
  const float nx = static_cast<float>(px) / e.portWidth * 2.0f - 1.0f;
  const float ny = static_cast<float>(py) / e.portHeight * 2.0f - 1.0f;
  const float vx = nx * e.viewWidth * 0.5f, vy = ny * e.viewHeight * 0.5f;
  float c = 1, s = 0;
  ViewAxes(e, &c, &s);
  const float centreX = e.viewX + e.viewWidth * 0.5f, centreY = e.viewY + e.viewHeight * 0.5f;
  *outX = static_cast<int32_t>(centreX + vx * c + vy * s + 0.5f);
  *outY = static_cast<int32_t>(centreY - vx * s + vy * c + 0.5f);
}

void ViewPort_RoomToWindow(int32_t port, float x, float y, int32_t* outX, int32_t* outY) {
  *outX = Rnd(x);
  *outY = Rnd(y);
  if (!ValidPort(port)) return;
  const ViewPortEntry& e = g_Ports[port];
  if (!e.inUse || e.viewWidth == 0 || e.viewHeight == 0) return;
  float c = 1, s = 0;
  ViewAxes(e, &c, &s);
  const float dx = x - (e.viewX + e.viewWidth * 0.5f), dy = y - (e.viewY + e.viewHeight * 0.5f);
  const float nx = (dx * c - dy * s) / (e.viewWidth * 0.5f);
  const float ny = (dx * s + dy * c) / (e.viewHeight * 0.5f);
  *outX = static_cast<int32_t>((nx * 0.5f + 0.5f) * e.portWidth + e.portX);
  *outY = static_cast<int32_t>((ny * 0.5f + 0.5f) * e.portHeight + e.portY);
}

void Input_WindowToRoomPosition(int32_t x, int32_t y, int32_t* outX, int32_t* outY, bool applyCamera) {
  const CRoom* room = CurrentRoom_Get();
  if (room) {
    bool contained = false;
    const int32_t port = FindPort(room, x, y, &contained);
    if (port >= 0) {
      ViewPort_WindowToRoom(port, x, y, outX, outY, applyCamera);
      return;
    }
  }
  int32_t clientWidth = 0, clientHeight = 0, offsetX = 0, offsetY = 0;
  Display_GetBackBufferSize(&clientWidth, &clientHeight);
  Display_LetterboxOffsets(clientWidth, clientHeight, &offsetX, &offsetY);
  float factorX = 1.0f, factorY = 1.0f;
  const float spanX = static_cast<float>(clientWidth - 2 * offsetX);
  const float spanY = static_cast<float>(clientHeight - 2 * offsetY);
  if (room && spanX > 0 && spanY > 0) {
    factorX = static_cast<float>(room->width) / spanX;
    factorY = static_cast<float>(room->height) / spanY;
  }
  *outX = static_cast<int32_t>(static_cast<float>(x - offsetX) * factorX);
  *outY = static_cast<int32_t>(static_cast<float>(y - offsetY) * factorY);
}

int32_t ViewPort_IndexAt(int32_t x, int32_t y) {
  const CRoom* room = CurrentRoom_Get();
  if (!room) return -1;
  bool contained = false;
  const int32_t port = FindPort(room, x, y, &contained);
  return contained ? port : -1;
}

const ViewPortEntry* ViewPort_ViewAt(int32_t x, int32_t y, int32_t* outX, int32_t* outY, bool applyCamera) {
  const int32_t port = ViewPort_IndexAt(x, y);
  if (port < 0) return nullptr;
  ViewPort_WindowToRoom(port, x, y, outX, outY, applyCamera);
  return &g_Ports[port];
}

int32_t Window_ViewMouseX(int32_t view) {
  int32_t x = 0, y = 0;
  ViewPort_WindowToRoom(view, Mouse_GetWindowX(), Mouse_GetWindowY(), &x, &y, true);
  return x;
}

int32_t Window_ViewMouseY(int32_t view) {
  int32_t x = 0, y = 0;
  ViewPort_WindowToRoom(view, Mouse_GetWindowX(), Mouse_GetWindowY(), &x, &y, true);
  return y;
}

void Input_RefreshMouseRoomPositions() {
  InputState& input = Input_State();
  const int32_t wx = Mouse_GetWindowX(), wy = Mouse_GetWindowY();
  if (!CurrentRoom_Get()) {
    input.mouseRoomX[0] = static_cast<float>(wx);
    input.mouseRoomY[0] = static_cast<float>(wy);
    return;
  }
  int32_t rx = 0, ry = 0;
  Input_WindowToRoomPosition(wx, wy, &rx, &ry, true);
  input.mouseRoomX[0] = static_cast<float>(rx);
  input.mouseRoomY[0] = static_cast<float>(ry);
}
