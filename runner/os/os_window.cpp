// The SDL game window (see os_window.h).
#include "runner/os/os_window.h"

#include <SDL.h>

namespace {

SDL_Window* g_Window = nullptr;

}  // namespace

bool OsWindow_Create(int32_t width, int32_t height, const char* title) {
  if (g_Window) return true;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  if (width <= 0 || height <= 0) return false;
  g_Window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  return g_Window != nullptr;
}

void OsWindow_Destroy() {
  if (!g_Window) return;
  SDL_DestroyWindow(g_Window);
  g_Window = nullptr;
}

bool OsWindow_Exists() { return g_Window != nullptr; }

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
  SDL_FillRect(surface, nullptr, pixel);
  SDL_UpdateWindowSurface(g_Window);
}

bool OsWindow_HasFocus() {
  return g_Window && (SDL_GetWindowFlags(g_Window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}
