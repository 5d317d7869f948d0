// Draining the SDL event queue (see os_events.h).
#include "runner/os/os_events.h"

#include <SDL.h>

namespace {

// A quit posted while no video layer runs (headless runs, tests) waits here.
bool g_QuitPosted = false;

}  // namespace

OsQuit OsEvents_Pump() {
  if (g_QuitPosted) {
    g_QuitPosted = false;
    return OsQuit::Posted;
  }
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return OsQuit::None;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) return OsQuit::CloseRequested;
    // Input, focus and size events reach the input and display layers once they exist.
  }
  return OsQuit::None;
}

void OsEvents_PostQuit() { g_QuitPosted = true; }
