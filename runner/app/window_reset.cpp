// The display reset: what the graphics code does with the window when a reset was asked
// for (full-screen switches, program resizes, pending positions, re-centring), carried
// out on the window directly until the renderer has a swap chain to rebuild.
#include "runner/app/display.h"
#include "runner/app/window.h"
#include "runner/render/device.h"
#include "runner/render/display_reset.h"
#include "runner/os/os_window.h"

namespace {

OsFullscreen WantedMode(const WindowState& w) {
  if (!w.fullscreen) return OsFullscreen::Off;
  return w.borderlessFullscreen ? OsFullscreen::Desktop : OsFullscreen::Exclusive;
}

}  // namespace

void Display_ApplyReset() {
  DisplayResetState& reset = DisplayReset_State();
  if (!reset.requested) return;
  WindowState& w = Window_State();
  reset.requested = false;
  const OsFullscreen wanted = WantedMode(w);
  const OsFullscreen current = OsWindow_GetFullscreen();
  if (wanted != current) {
    if (!OsWindow_SetFullscreen(wanted)) w.fullscreen = current != OsFullscreen::Off;
    if (wanted == OsFullscreen::Off) {
      // Leaving full screen: the windowed style and size come back.
      OsWindow_SetBordered(w.showBorder);
      if (!reset.programResizePending) OsWindow_SetClientSize(w.savedWindowedWidth, w.savedWindowedHeight);
    }
  }
  if (reset.programResizePending && !w.fullscreen) {
    OsWindow_SetClientSize(reset.pendingCanvasWidth, reset.pendingCanvasHeight);
    reset.programResizePending = false;
  }
  if (reset.positionPending && !w.fullscreen) {
    OsWindow_SetClientPosition(reset.pendingX, reset.pendingY);
    reset.positionPending = false;
  }
  OsWindow_GetClientSize(&w.clientWidth, &w.clientHeight);
  // The swap chain and the frame render target follow the client size.
  const GraphicsDevice& device = Graphics_Device();
  if (device.deviceReady && (w.clientWidth != device.windowWidth || w.clientHeight != device.windowHeight))
    Graphics_RequestReset();
  if (!w.fullscreen) {
    if (reset.recentre) Window_Center();
    Window_KeepOnMonitor();
  }
  reset.recentre = false;
}
