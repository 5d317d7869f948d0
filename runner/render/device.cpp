// The graphics device and the swap chain (see device.h).
#include "runner/render/device.h"

#include <cstring>

#include "runner/base/console.h"
#include "runner/os/os_display.h"
#include "runner/os/os_gl.h"
#include "runner/os/os_window.h"
#include "runner/render/device_report.h"
#include "runner/render/device_state.h"
#include "runner/render/display_reset.h"
#include "runner/render/gl_api.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/surface_format.h"
#include "runner/render/present.h"
#include "runner/render/render_target.h"
#include "runner/render/shader_program.h"
#include "runner/render/vertex_batch.h"

namespace {

GraphicsDevice g_Device;

// A failure outside GL's own error codes (no context, too old a driver).
constexpr uint32_t kDeviceResultCreateFailed = 0x80004005;

void DebugLog(const char* text) {
  if (g_Device.detailedLog) DebugConsole_Printf("%s", text);
}

bool IsSoftwareRenderer(const std::string& name) {
  return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
         name.find("swrast") != std::string::npos || name.find("Software") != std::string::npos;
}

void MeasureDisplay() {
  int32_t width = 0, height = 0, refresh = 0;
  if (!OsDisplay_GetMode(OsWindow_DisplayIndex(), &width, &height, &refresh)) {
    // No display to ask (an offscreen run): the window is the whole screen.
    OsWindow_GetClientSize(&width, &height);
  }
  g_Device.actualDisplayWidth = width;
  g_Device.actualDisplayHeight = height;
  if (refresh > 0) g_Device.refreshRate = refresh;
}

// Adaptive sync stands for the tearing support of a swap chain: with it a late frame is
// shown at once instead of waiting for the next vertical blank.
bool ProbeTearingSupport() {
  if (g_Device.singleBuffer) {
    DebugConsole_Printf(
        "Adaptive sync is not supported with a single buffer - frame rate may be capped to monitor refresh rate\n");
    return false;
  }
  const bool supported = OsGl_SetSwapInterval(-1);
  DebugLog(supported ? "Adaptive sync is supported - late frames are shown at once\n"
                     : "Adaptive sync is not supported - frame rate may be capped to monitor refresh rate\n");
  return supported;
}

}  // namespace

GraphicsDevice& Graphics_Device() { return g_Device; }

bool Device_Create() {
  g_Device.deviceLostReported = false;
  const char* error = nullptr;
  void* context = OsGl_CreateContext(&error);
  if (!context) {
    std::string call = "OsGl_CreateContext: ";
    call += error ? error : "";
    CheckHResult(kDeviceResultCreateFailed, call.c_str(), __FILE__, __LINE__);
    return false;
  }
  const char* missing = nullptr;
  if (!GL_Load(&missing)) {
    std::string call = "GL_Load: ";
    call += missing ? missing : "";
    CheckHResult(kDeviceResultCreateFailed, call.c_str(), __FILE__, __LINE__);
    OsGl_DeleteContext(context);
    return false;
  }
  GLint major = 0, minor = 0;
  gl.GetIntegerv(GL_MAJOR_VERSION, &major);
  gl.GetIntegerv(GL_MINOR_VERSION, &minor);
  if (major < 3 || (major == 3 && minor < 3)) {
    CheckHResult(kDeviceResultCreateFailed, "OpenGL 3.3 core context", __FILE__, __LINE__);
    GL_Unload();
    OsGl_DeleteContext(context);
    return false;
  }
  const GLubyte* renderer = gl.GetString(GL_RENDERER);
  g_Device.rendererName = renderer ? reinterpret_cast<const char*>(renderer) : "";
  g_Device.softwareDevice = IsSoftwareRenderer(g_Device.rendererName);
  g_Device.context = context;
  ++g_Device.generation;
  DebugConsole_Printf(g_Device.softwareDevice ? "OpenGL: Using software device\n" : "OpenGL: Using hardware device\n");
  while (gl.GetError() != GL_NO_ERROR) {
  }
  return true;
}

bool SwapChain_NeedsRecreate(uint32_t flags) {
  if (g_Device.sync != g_Device.vsyncAtCreation) {
    DebugConsole_Printf("VSync setting changed (was: %d, want: %d) - need to recreate swap chain\n",
                        g_Device.vsyncAtCreation, g_Device.sync);
    return true;
  }
  if (flags != g_Device.flagsAtCreation) {
    DebugConsole_Printf("Screen flags changed (was: 0x%08X, want: 0x%08X) - need to recreate swap chain\n",
                        g_Device.flagsAtCreation, flags);
    return true;
  }
  if (OsWindow_DisplayIndex() != g_Device.displayAtCreation) {
    DebugConsole_Printf("Swap chain display changed (was: %d, now: %d) - need to recreate swap chain\n",
                        g_Device.displayAtCreation, OsWindow_DisplayIndex());
    return true;
  }
  return false;
}

void SwapChain_Create(int32_t width, int32_t height, uint32_t flags) {
  g_Device.screenFlags = flags;
  g_Device.windowWidth = g_Device.swapChainWidth = width;
  g_Device.windowHeight = g_Device.swapChainHeight = height;
  if (!g_Device.context) return;
  if (OsWindow_IsMinimised()) {
    DebugLog("Not recreating swapchain as current window is minimised\n");
    return;
  }
  if (width < 1 || height < 1) {
    DebugConsole_Printf("Not recreating swapchain as requested dimensions (%d) by (%d) are invalid\n", width, height);
    return;
  }
  bool recreate = true;
  if (g_Device.swapChainExists) {
    recreate = SwapChain_NeedsRecreate(flags) || g_Device.forceRecreate;
    g_Device.forceRecreate = false;
    if (recreate) {
      DebugLog("Destroying swap chain for recreation\n");
    } else if (g_Device.detailedLog) {
      DebugConsole_Printf("Resizing swap chain to %d by %d...\n", width, height);
    }
  }
  Batch_Flush();
  if (recreate) {
    // The default framebuffer follows the window by itself; what a new swap chain
    // settles is the display it is on, its single-buffer choice and the swap interval.
    MeasureDisplay();
    g_Device.singleBuffer = (flags & kScreenFlagSingleBuffer) != 0;
    g_Device.tearingSupported = ProbeTearingSupport();
    if (g_Device.detailedLog) DebugConsole_Printf("Creating swap chain at %d by %d\n", width, height);
    g_Device.vsyncAtCreation = g_Device.sync;
    g_Device.flagsAtCreation = flags;
    g_Device.displayAtCreation = OsWindow_DisplayIndex();
    g_Device.swapChainExists = true;
    SwapChain_ApplyInterval(g_Device.sync ? 1 : 0, true);
  }
  int32_t drawableWidth = 0, drawableHeight = 0;
  OsGl_GetDrawableSize(&drawableWidth, &drawableHeight);
  if (g_Device.detailedLog) DebugConsole_Printf("Setting viewport to %d by %d\n\n", drawableWidth, drawableHeight);
  Graphics_BindBackBuffer();
  gl.Disable(GL_SCISSOR_TEST);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl.Viewport(0, 0, drawableWidth, drawableHeight);
  gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  // The masks and the scissor test are device state the state manager owns.
  StateManager_MarkDirty(kStateDirtyAll);
  DisplayReset_ClearPendingWindowSize();
  Present_RestartStatistics();
}

void Graphics_CreateDeviceObjects() {
  GLint maxTexture = 0;
  gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  g_Device.maxTextureSize = maxTexture;
  SurfaceFormat_ProbeDevice();
  Graphics_InvalidateStageBindings();
  Graphics_CreateBuiltinTextures();
  Batch_CreateDeviceObjects();
  Shader_RecreateAllDeviceObjects();
  StateManager_MarkDirty(kStateDirtyAll);
  g_Device.deviceReady = true;
}

void Graphics_ReleaseDeviceObjects() {
  Graphics_FreeBuiltinTextures();
  // Every record keeps its pixel source; its device objects are made again on next use.
  GpuTexture_ReleaseAllDeviceObjects(false);
  Graphics_InvalidateStageBindings();
  Batch_ReleaseDeviceObjects();
  Shader_ReleaseAllDeviceObjects();
  StateManager_ReleaseAll();
  g_Device.deviceReady = false;
}

bool Graphics_InitDevice(int32_t width, int32_t height, uint32_t flags) {
  g_Device.requestedMultisample = 0;
  g_Device.sync = (flags & kScreenFlagVsync) ? 1 : 0;
  g_Device.screenFlags = flags;
  g_Device.windowWidth = g_Device.swapChainWidth = width;
  g_Device.windowHeight = g_Device.swapChainHeight = height;
  if (!OsWindow_Exists()) {
    DebugConsole_Printf("No game window: drawing without a graphics device\n");
    return true;
  }
  if (!Device_Create()) return true;
  SwapChain_Create(width, height, flags);
  Graphics_CreateDeviceObjects();
  g_Device.textureInterpolation = (flags & kScreenFlagInterpolate) != 0;
  g_Device.keepAspect = (flags & kScreenFlagKeepAspect) != 0;
  GLint maxSamples = 0;
  gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  g_Device.multisampleMask = 0;
  for (int32_t samples = 2; samples <= 16; samples *= 2)
    if (samples <= maxSamples) g_Device.multisampleMask |= static_cast<uint32_t>(samples);
  GraphicsResetM();
  return true;
}

void Graphics_ReleaseDevice() {
  if (g_Device.context) {
    Batch_Flush();
    Graphics_ReleaseDeviceObjects();
    gl.Finish();
    GL_Unload();
    OsGl_DeleteContext(g_Device.context);
    g_Device.context = nullptr;
  }
  g_Device.swapChainExists = false;
  g_Device.vsyncAtCreation = -1;
  g_Device.flagsAtCreation = 0;
  g_Device.displayAtCreation = -1;
  g_Device.deviceReady = false;
}

void Display_SetAntialias(int32_t level) {
  g_Device.requestedMultisample =
      level != 0 && (static_cast<uint32_t>(level) & g_Device.multisampleMask) != 0 ? level : 0;
}

void Display_SetVSync(bool on) { g_Device.sync = on ? 1 : 0; }
bool Graphics_ShadersSupported() { return true; }
