// The graphics device and the swap chain of the game window.
//
// The device is the OpenGL 3.3 core context of the game window (runner/os/os_gl.h); the
// swap chain is the window's double-buffered default framebuffer, presented with a
// buffer swap, whose back buffer is framebuffer 0. Creating the device loads the GL entry
// points and makes the objects every frame needs (the built-in textures and the frame
// render target, the batch's buffers and shaders); the device generation counts the
// devices made, so owners of device objects can tell that theirs belong to a lost one.
// The swap chain is "created" again on every display reset: there the swap interval
// follows the vertical sync setting and the display the window is on is measured.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

// Screen flags: the game's option flags word as the device reads it.
constexpr uint32_t kScreenFlagFullscreen = 0x1;
constexpr uint32_t kScreenFlagVsync = 0x2;
constexpr uint32_t kScreenFlagInterpolate = 0x8;
constexpr uint32_t kScreenFlagKeepAspect = 0x10;
constexpr uint32_t kScreenFlagShowOnce = 0x4000;
// One buffer, no tearing (the old discard swap effect).
constexpr uint32_t kScreenFlagSingleBuffer = 0x40000;

struct GraphicsDevice {
  void* context = nullptr;        // the GL context; null: no device
  bool deviceReady = false;       // device objects exist; other parts check it first
  bool deviceLostReported = false;
  int32_t generation = 0;         // devices made so far
  bool softwareDevice = false;    // a software rasteriser (Mesa llvmpipe and the like)
  std::string rendererName;

  bool swapChainExists = false;
  int32_t swapChainWidth = 0, swapChainHeight = 0;
  int32_t windowWidth = 0, windowHeight = 0;
  uint32_t screenFlags = 0;
  uint32_t flagsAtCreation = 0;
  int32_t vsyncAtCreation = -1;
  int32_t displayAtCreation = -1;  // display index the swap chain was made on
  bool singleBuffer = false;       // made with kScreenFlagSingleBuffer
  bool tearingSupported = false;   // the driver gives adaptive sync (late frames present at once)
  bool allowTearing = true;        // the allow-tearing option
  bool forceRecreate = false;
  int32_t swapInterval = 0;        // the interval in force
  int32_t actualDisplayWidth = 0, actualDisplayHeight = 0;
  int32_t refreshRate = 60;
  uint32_t multisampleMask = 0;    // bit 2, 4, 8 or 16: that sample count is usable
  int32_t requestedMultisample = 0;
  int32_t sync = 0;                // vertical sync wanted
  bool textureInterpolation = false;
  bool keepAspect = false;
  int32_t maxTextureSize = 0;
  bool detailedLog = false;        // the display log of debug_event("DebugActivation")
};
GraphicsDevice& Graphics_Device();

inline bool Graphics_DeviceReady() { return Graphics_Device().deviceReady; }

// Device and swap chain for the game window at that size, then a display reset. Without
// a window there is no device (runs without a window draw nothing) and the result is
// still true: a game runs without graphics.
bool Graphics_InitDevice(int32_t width, int32_t height, uint32_t flags);
// The context and the GL entry points; false (reported) when the driver gives no 3.3
// core context.
bool Device_Create();
// Applies size, vertical sync and flags to the swap chain and makes the back buffer the
// render target, cleared to black.
void SwapChain_Create(int32_t width, int32_t height, uint32_t flags);
// Whether a change needs the swap chain made anew rather than resized.
bool SwapChain_NeedsRecreate(uint32_t flags);
// Releases every device object and the context.
void Graphics_ReleaseDevice();
// The objects a new device gets at once (built-in textures, batch buffers and shaders);
// everything else is made again on its next use.
void Graphics_CreateDeviceObjects();
void Graphics_ReleaseDeviceObjects();

void Display_SetAntialias(int32_t level);
void Display_SetVSync(bool on);
bool Graphics_ShadersSupported();
