// Display reset and device loss (see display_reset.h).
#include "runner/render/display_reset.h"

#include "runner/base/console.h"
#include "runner/os/os_window.h"
#include "runner/render/device.h"
#include "runner/render/device_report.h"
#include "runner/render/device_state.h"
#include "runner/render/gl_api.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/graphics_core.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/render_target.h"
#include "runner/render/transform.h"
#include "runner/render/vertex_batch.h"

namespace {

GraphicsResetState g_Reset;

constexpr uint32_t kResultInvalidCall = 0x887A0001;
constexpr uint32_t kResultWasStillDrawing = 0x887A000A;
constexpr uint32_t kResultDeviceReset = 0x887A0007;

}  // namespace

GraphicsResetState& GraphicsReset_State() { return g_Reset; }

void Graphics_RequestReset() { g_Reset.pendingResetCountdown = 1; }

bool Graphics_StepPendingReset() {
  if (g_Reset.pendingResetCountdown > 1) {
    --g_Reset.pendingResetCountdown;
    return false;
  }
  if (g_Reset.pendingResetCountdown != 1) return false;
  g_Reset.pendingResetCountdown = 0;
  Graphics_Reset();
  return true;
}

bool Graphics_ResetDisplay() {
  GraphicsResetM();
  return true;
}

void DisplayReset_ClearPendingWindowSize() {
  g_Reset.pendingWindowWidth = -1;
  g_Reset.pendingWindowHeight = -1;
}

void GraphicsResetM() {
  GraphicsDevice& device = Graphics_Device();
  if (device.detailedLog)
    DebugConsole_Printf("GraphicsResetM called with %d %d\n", g_Reset.pendingWindowWidth, g_Reset.pendingWindowHeight);
  // The window code has placed and sized the window; the swap chain and the frame target
  // follow its client size.
  int32_t width = 0, height = 0;
  OsWindow_GetClientSize(&width, &height);
  if (width <= 0 || height <= 0) {
    width = device.windowWidth;
    height = device.windowHeight;
  }
  SwapChain_Create(width, height, device.screenFlags);
  Graphics_RecreateFrameTarget();
  Graphics_SetRenderSize(width, height);
  Graphics_Clear(0xFF000000, 1.0f, 0, kClearColour | kClearDepth | kClearStencil);
  DisplayReset_ClearPendingWindowSize();
}

void HandleDeviceLost(uint32_t result) {
  const GraphicsDevice& device = Graphics_Device();
  switch (result) {
    case kDeviceResultOk:
      return;
    case kDeviceResultDeviceRemoved:
    case kDeviceResultContextLost:
    case kResultDeviceReset:
      Graphics_RecreateDevice();
      return;
    case kResultInvalidCall:
      if (device.detailedLog)
        DebugConsole_Printf("HandleDeviceLost calling to CreateSwapChain at size %d %d focus %d\n", device.swapChainWidth,
                            device.swapChainHeight, OsWindow_HasFocus() ? 1 : 0);
      SwapChain_Create(device.swapChainWidth, device.swapChainHeight, device.screenFlags);
      Graphics_RecreateFrameTarget();
      return;
    case kResultWasStillDrawing:
      return;
    default:
      CheckHResult(result, "", __FILE__, __LINE__);
  }
}

void Graphics_RecreateDevice() {
  GraphicsDevice& device = Graphics_Device();
  const int32_t width = device.swapChainWidth, height = device.swapChainHeight;
  const uint32_t flags = device.screenFlags;
  // Whatever was batched belongs to the lost device.
  Batch_EndFrame();
  // Render targets hold their only copy on the device: it is read back while the old
  // context still answers and given to the new device.
  if (device.context) GpuTexture_ReleaseAllDeviceObjects(true);
  Graphics_ReleaseDevice();
  if (!Device_Create()) return;
  SwapChain_Create(width, height, flags);
  Graphics_CreateDeviceObjects();
  ++g_Reset.devicesRecreated;
  // Every requested state reaches the new device at the next flush; the view and
  // viewport are handed to it again.
  RenderStates().ApplyAll();
  const GraphicsView& view = Graphics_View();
  Graphics_SetDeviceViewport(view.deviceViewport[0], view.deviceViewport[1], view.deviceViewport[2],
                             view.deviceViewport[3]);
  Graphics_SetScissorRect(view.scissor[0], view.scissor[1], view.scissor[2], view.scissor[3]);
}

void Graphics_SimulateDeviceLoss() { g_Reset.simulatedLossPending = true; }

bool DisplayReset_TakeSimulatedLoss() {
  if (!g_Reset.simulatedLossPending) return false;
  g_Reset.simulatedLossPending = false;
  return true;
}
