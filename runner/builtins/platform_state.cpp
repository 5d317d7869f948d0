// The platform group's state: GUI size settings, the pause event, device window
// positions (see platform_state.h).
#include "runner/builtins/platform_state.h"

#include "runner/input/input_state.h"
#include "runner/script/runner_services.h"
#include "runner/draw/display_state.h"
#include "runner/base/console.h"

namespace {

GuiSizeSettings g_Gui;
PauseEventState g_Pause;

// A platform hook with no work here, run at the start of every pause-event step.
void PauseEvent_PlatformHook() {}

}  // namespace

GuiSizeSettings& GuiSize_Settings() { return g_Gui; }
void GuiSize_Reset() { g_Gui = GuiSizeSettings{}; }

PauseEventState& PauseEvent_State() { return g_Pause; }
void PauseEvent_Raise() { g_Pause.pending = true; }

void PauseEvent_Step() {
  PauseEvent_PlatformHook();
  if (g_Pause.pending) {
    DebugConsole_Printf("Pause event has been registered for this frame\n");
    g_Pause.paused = true;
    g_Pause.pending = false;
  } else if (g_Pause.paused) {
    DebugConsole_Printf("Pause event has been unregistered\n");
    g_Pause.paused = false;
  }
}

void GuiSpace_FromWindow(float x, float y, float* guiX, float* guiY) {
  // Maximised: GUI (0, 0) sits at the offset (the window's top-left when unset) and one
  // GUI unit is scale window pixels.
  if (g_Gui.maximised) {
    const float originX = g_Gui.offsetX == kGuiOffsetUnset ? 0.0f : g_Gui.offsetX;
    const float originY = g_Gui.offsetY == kGuiOffsetUnset ? 0.0f : g_Gui.offsetY;
    const float scaleX = g_Gui.scaleX != 0 ? g_Gui.scaleX : 1.0f;
    const float scaleY = g_Gui.scaleY != 0 ? g_Gui.scaleY : 1.0f;
    *guiX = (x - originX) / scaleX;
    *guiY = (y - originY) / scaleY;
    return;
  }
  // Otherwise the GUI (its own size, or the surface's) is stretched over the surface's
  // rectangle in the window.
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  RunnerWindow_AppSurfaceRect(&left, &top, &right, &bottom);
  const AppSurfaceState& surface = AppSurface_State();
  const float guiWidth = static_cast<float>(g_Gui.width >= 0 ? g_Gui.width : (surface.width > 0 ? surface.width : right - left));
  const float guiHeight =
      static_cast<float>(g_Gui.height >= 0 ? g_Gui.height : (surface.height > 0 ? surface.height : bottom - top));
  const float spanX = static_cast<float>(right - left), spanY = static_cast<float>(bottom - top);
  *guiX = spanX > 0 ? (x - static_cast<float>(left)) * guiWidth / spanX : x;
  *guiY = spanY > 0 ? (y - static_cast<float>(top)) * guiHeight / spanY : y;
}

// Only the mouse (device 0) has a window position until touch input exists.
int32_t Mouse_GetDeviceWindowX(int32_t device) { return device == 0 ? static_cast<int32_t>(Input_State().mouseWindowX) : 0; }
int32_t Mouse_GetDeviceWindowY(int32_t device) { return device == 0 ? static_cast<int32_t>(Input_State().mouseWindowY) : 0; }

int32_t Platform_GetOsType() { return 0; }
