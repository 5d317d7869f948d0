// The renderer's front door: graphics start-up and shutdown, the hooks that open and
// close each frame, the render size with its default 2D view, the device viewport and
// scissor, and the culling rectangle and frustum that drawing clips against.
//
// The frame loop calls Graphics_StartFrame before the frame's events and
// Graphics_EndFrame after them; everything between draws into the frame render target,
// which the present copies to the back buffer. Main thread only.
#pragma once

#include <cstdint>

#include "runner/render/matrix.h"

struct GraphicsView {
  int32_t renderWidth = 0, renderHeight = 0;
  int32_t viewport[4] = {};        // x, y, width, height last set (read by surfaces, cameras)
  int32_t deviceViewport[4] = {};  // last handed to the device
  int32_t scissor[4] = {};         // last handed to the device
  float viewRect[4] = {};          // x, y, width, height of the current 2D view
  float viewAngle = 0.0f;          // degrees
  float cullRect[4] = {};          // left, top, right, bottom in world units
  float frustum[6][4] = {};        // left, right, top, bottom, near, far planes (a, b, c, d)
  bool sceneOpen = false;
  int64_t frameCount = 0;
  int64_t frameEndTime = 0;  // microseconds, end of the last frame
  int64_t presentTime = 0;   // what the last flip took, less its vertical-blank wait
  int32_t windowLimitWidth = 0, windowLimitHeight = 0;  // the window's recorded size
};
GraphicsView& Graphics_View();

// Start-up of graphics for the game window at that size with the game's option flags.
bool GR_D3D_Init(int32_t width, int32_t height, uint32_t flags);
void Graphics_Shutdown();

// Frame hooks: false without a device.
bool Graphics_StartFrame();
void Graphics_BeginScene();
// Ends the scene; presents when `present`, else paces without presenting.
bool Graphics_EndFrame(bool present);
void Graphics_EndScene();
// Copies the frame render target to the back buffer with a full-screen quad.
void Graphics_PresentFrameTarget();
// A display reset: the swap chain and frame target at the window's size, cleared.
bool Graphics_Reset();

// Sizes, viewport and view.
void Graphics_SetRenderSize(int32_t width, int32_t height);
void Graphics_GetRenderSize(int32_t* width, int32_t* height);
void Graphics_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
// Sets the device viewport and a scissor of the same area.
void Graphics_SetDeviceViewport(int32_t x, int32_t y, int32_t width, int32_t height);
void Graphics_SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height);
// The default 2D view: a look-at from z = -16000 and an orthographic projection whose y
// grows downwards.
void Graphics_SetupView(float x, float y, float width, float height, float angle);
void Graphics_SetCullRect(float x, float y, float width, float height, float angle);
void Graphics_SetViewFromMatrices(const Matrix4& view, const Matrix4& projection, const Matrix4* inverseView,
                                  const Matrix4* inverseViewProjection);
// The frustum planes of the current view and projection (recomputed when they changed).
const float (*Graphics_GetFrustum())[4];
void Frustum_FromMatrix(float out[6][4], const Matrix4& m);
// Reads one pixel of the frame render target: its 32-bit value (red in the lowest byte).
bool Graphics_GetPixel(int32_t x, int32_t y, uint32_t* value);

// The room size the view falls back to with a perspective projection (the room layer
// lends it; 1 by 1 without a room).
using RoomSizeSource = void (*)(int32_t* width, int32_t* height);
void Graphics_SetRoomSizeSource(RoomSizeSource source);
