// SDL video start-up with the offscreen fallback (see os_video.h).
#include "runner/os/os_video.h"

#include <SDL.h>

#include <cstdlib>

#include "runner/os/os_cursor.h"

namespace {

bool g_Started = false;
bool g_ForceOffscreen = false;

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

bool StartWithDriver(const char* driver) {
  if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return false;
}

}  // namespace

bool OsVideo_Start() {
  if (g_Started) return true;
  // The window is cleared through its plain framebuffer until the renderer exists; an
  // accelerated framebuffer would load OpenGL for nothing (slow, and its drivers keep
  // allocations that are never released).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const bool tryNative = !g_ForceOffscreen && HasDisplay();
  g_Started = (tryNative && StartWithDriver(nullptr)) || StartWithDriver("offscreen");
  return g_Started;
}

void OsVideo_Stop() {
  if (!g_Started) return;
  OsCursor_FreeAll();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  SDL_Quit();
  g_Started = false;
}

bool OsVideo_IsStarted() { return g_Started; }

const char* OsVideo_DriverName() {
  if (!g_Started) return "";
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

void OsVideo_ForceOffscreen(bool on) { g_ForceOffscreen = on; }
