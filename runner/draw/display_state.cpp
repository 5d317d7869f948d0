// The display's bookkeeping (see display_state.h).
#include "runner/draw/display_state.h"

#include "runner/script/runner_globals.h"

namespace {

DisplayState g_Display;
AppSurfaceState g_AppSurface;

// A run starts without an application surface, drawn automatically.
[[maybe_unused]] const bool g_ResetRegistered = RunnerGlobals_AddResetHook([] {
  g_Display = DisplayState{};
  g_AppSurface = AppSurfaceState{};
});

}  // namespace

DisplayState& Display_State() { return g_Display; }
AppSurfaceState& AppSurface_State() { return g_AppSurface; }
