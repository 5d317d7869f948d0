// Display builtins of the platform group: pixel density, the GUI size and the application
// surface switches.
#include <cmath>

#include "runner/script/runner_services.h"
#include "runner/builtins/platform_builtins.h"
#include "runner/builtins/platform_state.h"
#include "runner/draw/display_state.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/value_holder.h"

namespace {

// Width or height of the GUI: its own when set, else the window's (maximised, or no
// surface) or the surface's, divided by the scale (0 taken as 1).
double GuiExtent(int32_t own, int32_t windowExtent, int32_t surfaceExtent, float scale) {
  const bool noSurface = AppSurface_State().surfaceId == kNoApplicationSurface || surfaceExtent <= 0;
  const double w = own >= 0 ? own : (GuiSize_Settings().maximised || noSurface ? windowExtent : surfaceExtent);
  const double s = scale == 0 ? 1.0 : scale;
  return static_cast<double>(static_cast<int32_t>(w / s));
}

}  // namespace

ZV_PLATFORM_BUILTIN(display_get_dpi_x) { BkValue_AssignReal(result, RunnerDisplay_DpiX()); }
ZV_PLATFORM_BUILTIN(display_get_dpi_y) { BkValue_AssignReal(result, RunnerDisplay_DpiY()); }

ZV_PLATFORM_BUILTIN(display_set_gui_size) {
  BkValue_AssignReal(result, 0.0);
  FixedArguments<2> a(argc, args);
  GuiSizeSettings& gui = GuiSize_Settings();
  gui = GuiSizeSettings{};
  gui.width = BkGI32(a.data(), 0);
  gui.height = BkGI32(a.data(), 1);
  // The GUI transform is recomputed when the GUI stage next begins (the renderer's).
}

ZV_PLATFORM_BUILTIN(display_set_gui_maximise) {
  FixedArguments<4> a(argc, args);
  GuiSizeSettings& gui = GuiSize_Settings();
  gui = GuiSizeSettings{};
  gui.maximised = true;
  // Exactly (-1, -1) keeps the defaults.
  if (argc == 2 && BkGF(a.data(), 0) == -1.0f && BkGF(a.data(), 1) == -1.0f) return;
  if (argc > 0) gui.scaleX = BkGF(a.data(), 0);
  if (argc > 1) gui.scaleY = BkGF(a.data(), 1);
  if (argc > 2) gui.offsetX = BkGF(a.data(), 2);
  if (argc > 3) gui.offsetY = BkGF(a.data(), 3);
}

ZV_PLATFORM_BUILTIN(display_get_gui_width) {
  const GuiSizeSettings& gui = GuiSize_Settings();
  BkValue_AssignReal(result, GuiExtent(gui.width, RunnerWindow_ClientWidth(), AppSurface_State().width, gui.scaleX));
}

ZV_PLATFORM_BUILTIN(display_get_gui_height) {
  const GuiSizeSettings& gui = GuiSize_Settings();
  BkValue_AssignReal(result, GuiExtent(gui.height, RunnerWindow_ClientHeight(), AppSurface_State().height, gui.scaleY));
}

ZV_PLATFORM_BUILTIN(application_surface_enable) {
  FixedArguments<1> a(argc, args);
  AppSurfaceState& surface = AppSurface_State();
  const double flag = BkGR(a.data(), 0);
  if (surface.enabled) {
    surface.savedWidth = surface.width;
    surface.savedHeight = surface.height;
  }
  surface.enabled = flag > 0.5;
}

ZV_PLATFORM_BUILTIN(application_surface_is_enabled) {
  BkValue_AssignReal(result, AppSurface_State().enabled ? 1.0 : 0.0);
}

ZV_PLATFORM_BUILTIN(application_surface_draw_enable) {
  FixedArguments<1> a(argc, args);
  AppSurface_State().drawEnabled = BkGR(a.data(), 0) > 0.5;
}

ZV_PLATFORM_BUILTIN(application_surface_is_draw_enabled) {
  BkValue_AssignReal(result, AppSurface_State().drawEnabled ? 1.0 : 0.0);
}

ZV_PLATFORM_BUILTIN(application_get_position) {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  RunnerWindow_AppSurfaceRect(&left, &top, &right, &bottom);
  BkValue_SetRealArray(result, 4, static_cast<double>(left), static_cast<double>(top), static_cast<double>(right),
                       static_cast<double>(bottom));
}
