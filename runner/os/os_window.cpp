// The SDL game window (see os_window.h).
#include "runner/os/os_window.h"

#include <SDL.h>

#include <cstring>

namespace {

SDL_Window* g_Window = nullptr;

// What the window surface was last filled with. Nothing else draws into the surface, so
// the frame's stand-in fills it again only when the surface, its size or the colour
// changed: filling a large window every frame cost an idle game more than all the rest of
// its frame.
struct SurfaceFill {
  const SDL_Surface* surface = nullptr;
  int width = 0, height = 0;
  Uint32 pixel = 0;
};
SurfaceFill g_LastFill;

Uint32 PixelAt(const SDL_Surface* surface, int x, int y) {
  Uint32 value = 0;
  std::memcpy(&value, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4, sizeof value);
  return value;
}

bool HoldsFill(const SDL_Surface* surface, Uint32 pixel) {
  if (surface != g_LastFill.surface || surface->w != g_LastFill.width || surface->h != g_LastFill.height ||
      pixel != g_LastFill.pixel)
    return false;
  if (surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface) || !surface->pixels) return false;
  // A surface made anew (after a resize) may sit at the old address with the old size; it
  // starts blank, which its corners show.
  return PixelAt(surface, 0, 0) == pixel && PixelAt(surface, surface->w - 1, surface->h - 1) == pixel;
}

}  // namespace

bool OsWindow_Create(int32_t width, int32_t height, const char* title) {
  return OsWindow_CreateStyled(width, height, title, OsWindowStyle{});
}

bool OsWindow_CreateStyled(int32_t width, int32_t height, const char* title, OsWindowStyle style) {
  if (g_Window) return true;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  if (width <= 0 || height <= 0) return false;
  Uint32 flags = 0;
  if (style.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (style.borderless) flags |= SDL_WINDOW_BORDERLESS;
  if (style.openGl) {
    // The attributes choose the window's pixel format, so they are set before it exists.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    flags |= SDL_WINDOW_OPENGL;
  }
  g_Window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  return g_Window != nullptr;
}

void OsWindow_Destroy() {
  if (!g_Window) return;
  SDL_DestroyWindow(g_Window);
  g_Window = nullptr;
  g_LastFill = SurfaceFill{};
}

bool OsWindow_Exists() { return g_Window != nullptr; }

void* OsWindow_NativeHandle() { return g_Window; }

void OsWindow_SetTitle(const char* title) {
  if (g_Window) SDL_SetWindowTitle(g_Window, title ? title : "");
}

void OsWindow_GetClientSize(int32_t* width, int32_t* height) {
  int w = 0, h = 0;
  if (g_Window) SDL_GetWindowSize(g_Window, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

void OsWindow_ClearAndPresent(uint32_t colour) {
  if (!g_Window) return;
  SDL_Surface* surface = SDL_GetWindowSurface(g_Window);
  if (!surface) return;
  const Uint32 pixel = SDL_MapRGB(surface->format, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  if (!HoldsFill(surface, pixel)) {
    SDL_FillRect(surface, nullptr, pixel);
    g_LastFill = SurfaceFill{surface, surface->w, surface->h, pixel};
  }
  SDL_UpdateWindowSurface(g_Window);
}

bool OsWindow_PresentWaitsForVblank() { return false; }

bool OsWindow_HasFocus() {
  return g_Window && (SDL_GetWindowFlags(g_Window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void OsWindow_SetClientSize(int32_t width, int32_t height) {
  if (g_Window && width > 0 && height > 0) SDL_SetWindowSize(g_Window, width, height);
}

void OsWindow_GetClientPosition(int32_t* x, int32_t* y) {
  int px = 0, py = 0;
  if (g_Window) SDL_GetWindowPosition(g_Window, &px, &py);
  if (x) *x = px;
  if (y) *y = py;
}

void OsWindow_SetClientPosition(int32_t x, int32_t y) {
  if (g_Window) SDL_SetWindowPosition(g_Window, x, y);
}

void OsWindow_GetFrame(int32_t* top, int32_t* left, int32_t* bottom, int32_t* right) {
  int t = 0, l = 0, b = 0, r = 0;
  if (g_Window && SDL_GetWindowBordersSize(g_Window, &t, &l, &b, &r) != 0) t = l = b = r = 0;
  if (top) *top = t;
  if (left) *left = l;
  if (bottom) *bottom = b;
  if (right) *right = r;
}

void OsWindow_SetBordered(bool bordered) {
  if (g_Window) SDL_SetWindowBordered(g_Window, bordered ? SDL_TRUE : SDL_FALSE);
}

void OsWindow_SetResizable(bool resizable) {
  if (g_Window) SDL_SetWindowResizable(g_Window, resizable ? SDL_TRUE : SDL_FALSE);
}

void OsWindow_SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight) {
  if (!g_Window) return;
  SDL_SetWindowMinimumSize(g_Window, minWidth > 0 ? minWidth : 1, minHeight > 0 ? minHeight : 1);
  // SDL reads 0 as "no maximum" only when both are 0; a single limit takes a large other side.
  constexpr int kNoLimit = 16384;
  if (maxWidth <= 0 && maxHeight <= 0) {
    SDL_SetWindowMaximumSize(g_Window, 0, 0);
  } else {
    SDL_SetWindowMaximumSize(g_Window, maxWidth > 0 ? maxWidth : kNoLimit, maxHeight > 0 ? maxHeight : kNoLimit);
  }
}

bool OsWindow_SetFullscreen(OsFullscreen mode) {
  if (!g_Window) return false;
  const Uint32 flags = mode == OsFullscreen::Exclusive ? SDL_WINDOW_FULLSCREEN
                       : mode == OsFullscreen::Desktop ? SDL_WINDOW_FULLSCREEN_DESKTOP
                                                       : 0;
  return SDL_SetWindowFullscreen(g_Window, flags) == 0;
}

OsFullscreen OsWindow_GetFullscreen() {
  if (!g_Window) return OsFullscreen::Off;
  const Uint32 flags = SDL_GetWindowFlags(g_Window);
  if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return OsFullscreen::Desktop;
  if (flags & SDL_WINDOW_FULLSCREEN) return OsFullscreen::Exclusive;
  return OsFullscreen::Off;
}

void OsWindow_Minimise() {
  if (g_Window) SDL_MinimizeWindow(g_Window);
}

void OsWindow_Restore() {
  if (g_Window) SDL_RestoreWindow(g_Window);
}

bool OsWindow_IsMinimised() { return g_Window && (SDL_GetWindowFlags(g_Window) & SDL_WINDOW_MINIMIZED) != 0; }

void OsWindow_Raise() {
  if (!g_Window) return;
  SDL_ShowWindow(g_Window);
  SDL_RaiseWindow(g_Window);
}

int32_t OsWindow_DisplayIndex() {
  if (!g_Window) return 0;
  const int index = SDL_GetWindowDisplayIndex(g_Window);
  return index < 0 ? 0 : index;
}

void OsWindow_WarpMouse(int32_t x, int32_t y) {
  if (g_Window) SDL_WarpMouseInWindow(g_Window, x, y);
}
