// The display's bookkeeping (see display_state.h).
#include "runner/draw/display_state.h"

#include "runner/script/runner_globals.h"
#include "runner/texture/font_page_size.h"

namespace {

DisplayState g_Display;
AppSurfaceState g_AppSurface;

// A run starts without an application surface, drawn automatically.
[[maybe_unused]] const bool g_ResetRegistered = RunnerGlobals_AddResetHook([] {
  g_Display = DisplayState{};
  g_AppSurface = AppSurfaceState{};
});

// Glyph caches start from the display's font texture page size.
[[maybe_unused]] const bool g_PageSizeLent =
    Font_SetTexturePageSizeSource([] { return Display_State().fontTexturePageSize; });

}  // namespace

DisplayState& Display_State() { return g_Display; }
AppSurfaceState& AppSurface_State() { return g_AppSurface; }
