// The game window's OpenGL context on SDL (see os_gl.h).
#include "runner/os/os_gl.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstring>

#include "runner/os/os_window.h"

namespace {

// GL drivers stay loaded for the life of the process. SDL unloads them when video stops,
// and a game restarted in the same process would load them again; their long-lived
// allocations would then show as leaks of an unloaded module. Loading them once more with
// RTLD_NODELETE keeps them (a library that is absent is simply passed over).
void PinDriverLibraries() {
  static bool pinned = false;
  if (pinned) return;
  pinned = true;
  static const char* const kLibraries[] = {
      "libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libEGL.so.1", "libEGL_mesa.so.0",
      "libGLdispatch.so.0", "libgbm.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
  };
  for (const char* library : kLibraries) dlopen(library, RTLD_LAZY | RTLD_NODELETE | RTLD_GLOBAL);
}

SDL_Window* Window() { return static_cast<SDL_Window*>(OsWindow_NativeHandle()); }

}  // namespace

void* OsGl_CreateContext(const char** error) {
  SDL_Window* window = Window();
  if (!window) {
    if (error) *error = "no window";
    return nullptr;
  }
  PinDriverLibraries();
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, context);
  return context;
}

void OsGl_DeleteContext(void* context) {
  if (!context) return;
  if (SDL_Window* window = Window()) SDL_GL_MakeCurrent(window, nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void* OsGl_GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

void OsGl_SwapWindow() {
  if (SDL_Window* window = Window()) SDL_GL_SwapWindow(window);
}

bool OsGl_SetSwapInterval(int32_t interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

int32_t OsGl_GetSwapInterval() { return SDL_GL_GetSwapInterval(); }

void OsGl_GetDrawableSize(int32_t* width, int32_t* height) {
  int w = 0, h = 0;
  if (SDL_Window* window = Window()) SDL_GL_GetDrawableSize(window, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

bool OsGl_DriverHasVblank() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}
