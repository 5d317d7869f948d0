// Graphics start-up, frame hooks, render size, viewport and view (see graphics_core.h).
#include "runner/render/graphics_core.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runner/base/console.h"
#include "runner/base/timing.h"
#include "runner/render/device.h"
#include "runner/render/device_state.h"
#include "runner/render/display_reset.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/present.h"
#include "runner/render/readback.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/render_target.h"
#include "runner/render/transform.h"
#include "runner/render/vertex_batch.h"

namespace {

GraphicsView g_View;
RoomSizeSource g_RoomSize = nullptr;

void LimitToWindow(int32_t* width, int32_t* height) {
  const GraphicsDevice& device = Graphics_Device();
  if (device.windowWidth > 0 && *width >= device.windowWidth) *width = device.windowWidth;
  if (device.windowHeight > 0 && *height >= device.windowHeight) *height = device.windowHeight;
}

}  // namespace

GraphicsView& Graphics_View() { return g_View; }
void Graphics_SetRoomSizeSource(RoomSizeSource source) { g_RoomSize = source; }

bool GR_D3D_Init(int32_t width, int32_t height, uint32_t flags) {
  g_View = GraphicsView{};
  g_View.renderWidth = width;
  g_View.renderHeight = height;
  const bool ok = Graphics_InitDevice(width, height, flags);
  GraphicsDevice& device = Graphics_Device();
  LimitToWindow(&g_View.renderWidth, &g_View.renderHeight);
  Matrix_ResetBlock();
  RenderStates().Reset();
  if (device.deviceReady) {
    Batch_SetBaseTextureStage(0);
    DeviceStateShadow_SetDefaults();
    RenderStates().SetRenderState(RS_ALPHABLENDENABLE, 1);
    Graphics_SetStageTexture(0, nullptr);
    Graphics_SetInterpolation(device.textureInterpolation);
    Batch_Flush();
    RenderStates().ApplyAll();
  }
  Graphics_Clear(0xFF000000, 1.0f, 0, kClearColour | kClearDepth | kClearStencil);
  if (device.deviceReady) {
    Batch_Flush();
    g_View.viewport[0] = g_View.viewport[1] = 0;
    g_View.viewport[2] = device.windowWidth;
    g_View.viewport[3] = device.windowHeight;
    Graphics_SetDeviceViewport(0, 0, device.windowWidth, device.windowHeight);
  }
  Graphics_SetupView(0.0f, 0.0f, static_cast<float>(device.windowWidth), static_cast<float>(device.windowHeight), 0.0f);
  return ok;
}

void Graphics_Shutdown() {
  Graphics_ReleaseDevice();
  g_View.sceneOpen = false;
}

bool Graphics_StartFrame() {
  if (!Graphics_DeviceReady()) return false;
  Graphics_BeginScene();
  return true;
}

void Graphics_BeginScene() {
  if (g_View.sceneOpen || !Graphics_DeviceReady()) return;
  ++g_View.frameCount;
  Graphics_ResetStageTextures();
  GpuTexture* frameTarget = Graphics_FrameTarget();
  Graphics_SetRenderTarget(0, frameTarget, frameTarget);
  g_View.sceneOpen = true;
}

void Graphics_EndScene() {
  if (!g_View.sceneOpen) return;
  if (Graphics_DeviceReady()) {
    Batch_Flush();
    Batch_EndFrame();
  }
  g_View.sceneOpen = false;
}

bool Graphics_EndFrame(bool present) {
  if (!Graphics_DeviceReady()) return false;
  Graphics_EndScene();
  g_View.frameEndTime = Timing_Microseconds();
  if (present) {
    const int64_t start = Timing_Microseconds();
    Flip();
    g_View.presentTime = Timing_Microseconds() - Present_State().vblankWaitTime - start;
  } else {
    Timing_WaitWithoutPresent();
    g_View.presentTime = 0;
  }
  return true;
}

void Graphics_PresentFrameTarget() {
  GpuTexture* frameTarget = Graphics_FrameTarget();
  if (!frameTarget) return;
  Graphics_PushRenderTargets();
  for (int32_t slot = 0; slot < kRenderTargetSlots; ++slot) Graphics_SetRenderTarget(slot, nullptr, nullptr);
  Matrix4 saved[3];
  Matrix_Get(MATRIX_WORLD, saved[0]);
  Matrix_Get(MATRIX_VIEW, saved[1]);
  Matrix_Get(MATRIX_PROJECTION, saved[2]);
  Matrix4 identity;
  Matrix_Identity(identity);
  Matrix_SetAll(&identity, &identity, &identity);
  DeviceStateShadow_SetRenderState(RS_ALPHABLENDENABLE, 0);
  DeviceStateShadow_Save();
  DeviceStateShadow_SetRenderState(RS_COLORWRITEENABLE, 15);
  DeviceStateShadow_SetRenderState(RS_ALPHATESTENABLE, 0);
  DeviceStateShadow_SetRenderState(RS_CULLMODE, 0);
  DeviceStateShadow_SetRenderState(RS_ZTESTENABLE, 0);
  const GraphicsDevice& device = Graphics_Device();
  Graphics_SetDeviceViewport(0, 0, device.swapChainWidth, device.swapChainHeight);
  struct Vertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
  };
  static_assert(sizeof(Vertex) == 24);
  auto* quad = reinterpret_cast<Vertex*>(Batch_AllocVertices(PRIM_TRIANGLESTRIP, frameTarget, kVertexFormatTextured, 4));
  quad[0] = {0.0f, 1.0f, 0xFFFFFFFF, -1.0f, -1.0f, 0.0f};
  quad[1] = {0.0f, 0.0f, 0xFFFFFFFF, -1.0f, 1.0f, 0.0f};
  quad[2] = {1.0f, 1.0f, 0xFFFFFFFF, 1.0f, -1.0f, 0.0f};
  quad[3] = {1.0f, 0.0f, 0xFFFFFFFF, 1.0f, 1.0f, 0.0f};
  Batch_Flush();
  Matrix_SetAll(&saved[0], &saved[1], &saved[2]);
  DeviceStateShadow_Restore();
  DeviceStateShadow_SetRenderState(RS_ALPHABLENDENABLE, 1);
  Graphics_SetDeviceViewport(0, 0, device.windowWidth, device.windowHeight);
  Graphics_PopRenderTargets();
}

bool Graphics_Reset() {
  Graphics_ResetDisplay();
  Graphics_Clear(0xFF000000, 1.0f, 0, kClearColour | kClearDepth | kClearStencil);
  RenderStates().ApplyAll();
  return true;
}

void Graphics_SetRenderSize(int32_t width, int32_t height) {
  LimitToWindow(&width, &height);
  if (width == g_View.renderWidth && height == g_View.renderHeight) return;
  g_View.renderWidth = width;
  g_View.renderHeight = height;
  if (Graphics_DeviceReady()) {
    Batch_Flush();
    g_View.viewport[0] = g_View.viewport[1] = 0;
    g_View.viewport[2] = width;
    g_View.viewport[3] = height;
    Graphics_SetDeviceViewport(0, 0, width, height);
  }
  Graphics_SetupView(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f);
}

void Graphics_GetRenderSize(int32_t* width, int32_t* height) {
  if (width) *width = g_View.renderWidth;
  if (height) *height = g_View.renderHeight;
}

void Graphics_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!Graphics_DeviceReady()) return;
  Batch_Flush();
  g_View.viewport[0] = x;
  g_View.viewport[1] = y;
  g_View.viewport[2] = width;
  g_View.viewport[3] = height;
  Graphics_SetDeviceViewport(x, y, width, height);
}

void Graphics_SetDeviceViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  g_View.deviceViewport[0] = x;
  g_View.deviceViewport[1] = y;
  g_View.deviceViewport[2] = width;
  g_View.deviceViewport[3] = height;
  RenderTarget_SetDeviceViewport(x, y, width, height);
  // The scissor test is always on, so by default it limits drawing to the viewport.
  Graphics_SetScissorRect(x, y, width, height);
}

void Graphics_SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  g_View.scissor[0] = x;
  g_View.scissor[1] = y;
  g_View.scissor[2] = width;
  g_View.scissor[3] = height;
  RenderTarget_SetDeviceScissor(x, y, width, height);
}

void Graphics_SetupView(float x, float y, float width, float height, float angle) {
  g_View.viewRect[0] = x;
  g_View.viewRect[1] = y;
  g_View.viewRect[2] = width;
  g_View.viewRect[3] = height;
  g_View.viewAngle = angle;
  Graphics_SetCullRect(x, y, width, height, angle);
  const float radians = angle * kDegreesToRadians;
  const float eye[3] = {x + width / 2.0f, y + height / 2.0f, -16000.0f};
  const float at[3] = {x + width / 2.0f, y + height / 2.0f, 0.0f};
  const float up[3] = {std::sin(-radians), std::cos(-radians), 0.0f};
  Matrix4 view, projection;
  Matrix_BuildLookAt(view, eye, at, up);
  Matrix_BuildOrtho(projection, width, -height, 1.0f, 32000.0f);
  Matrix_SetAll(nullptr, &view, &projection);
}

void Graphics_SetCullRect(float x, float y, float width, float height, float angle) {
  float* cull = g_View.cullRect;
  if (std::fabs(angle) < 0.001f) {
    cull[0] = x - 0.999f;
    cull[1] = y - 0.999f;
    cull[2] = x + width + 0.999f;
    cull[3] = y + height + 0.999f;
    return;
  }
  const float radians = angle * kDegreesToRadians;
  const float c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
  const float boxWidth = c * width + s * height;
  const float boxHeight = s * width + c * height;
  cull[0] = x + (width - boxWidth) / 2.0f;
  cull[1] = y + (height - boxHeight) / 2.0f;
  cull[2] = x + (width + boxWidth) / 2.0f;
  cull[3] = y + (height + boxHeight) / 2.0f;
}

void Graphics_SetViewFromMatrices(const Matrix4& view, const Matrix4& projection, const Matrix4* inverseView,
                                  const Matrix4* inverseViewProjection) {
  if (projection.m[11] != 0.0f) {
    int32_t roomWidth = 1, roomHeight = 1;
    if (g_RoomSize) g_RoomSize(&roomWidth, &roomHeight);
    g_View.viewRect[0] = g_View.viewRect[1] = 0.0f;
    g_View.viewRect[2] = static_cast<float>(roomWidth);
    g_View.viewRect[3] = static_cast<float>(roomHeight);
    g_View.viewAngle = 0.0f;
    Graphics_SetCullRect(0.0f, 0.0f, g_View.viewRect[2], g_View.viewRect[3], 0.0f);
    return;
  }
  Matrix4 inverseViewStorage, inverseViewProjectionStorage;
  if (!inverseView) {
    inverseViewStorage = view;
    Matrix_Inverse(inverseViewStorage);
    inverseView = &inverseViewStorage;
  }
  if (!inverseViewProjection) {
    Matrix_Multiply(inverseViewProjectionStorage, view, projection);
    Matrix_Inverse(inverseViewProjectionStorage);
    inverseViewProjection = &inverseViewProjectionStorage;
  }
  const float* r0 = inverseViewProjection->m;
  const float* r1 = inverseViewProjection->m + 4;
  const float length0 = r0[0] * r0[0] + r0[1] * r0[1] + r0[2] * r0[2];
  const float length1 = r1[0] * r1[0] + r1[1] * r1[1] + r1[2] * r1[2];
  const float width = length0 > 0.0f ? 2.0f * std::sqrt(length0) : 0.0f;
  const float height = length1 > 0.0f ? 2.0f * std::sqrt(length1) : 0.0f;
  const float centreX = inverseView->m[12], centreY = inverseView->m[13];
  float angle = 0.0f;
  if (length1 > 0.0f) {
    const float norm = std::sqrt(length1);
    float theta = std::acos(std::clamp(r1[1] / norm, -1.0f, 1.0f));
    if (r1[0] / norm < 0.0f) theta = 6.2831855f - theta;
    angle = theta * 360.0f / 6.2831855f;
  }
  g_View.viewRect[0] = centreX - width / 2.0f;
  g_View.viewRect[1] = centreY - height / 2.0f;
  g_View.viewRect[2] = width;
  g_View.viewRect[3] = height;
  g_View.viewAngle = angle;
  Graphics_SetCullRect(g_View.viewRect[0], g_View.viewRect[1], width, height, angle);
}

void Frustum_FromMatrix(float out[6][4], const Matrix4& m) {
  float c[4][4];
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) c[i][k] = m.m[4 * k + i];
  for (int k = 0; k < 4; ++k) {
    out[0][k] = c[3][k] + c[0][k];
    out[1][k] = c[3][k] - c[0][k];
    out[2][k] = c[3][k] - c[1][k];
    out[3][k] = c[3][k] + c[1][k];
    out[4][k] = c[2][k];
    out[5][k] = c[3][k] - c[2][k];
  }
  for (int p = 0; p < 6; ++p) {
    const float length = std::sqrt(out[p][0] * out[p][0] + out[p][1] * out[p][1] + out[p][2] * out[p][2]);
    if (length > 0.0f)
      for (int k = 0; k < 4; ++k) out[p][k] /= length;
  }
}

const float (*Graphics_GetFrustum())[4] {
  if (Matrix_FrustumDirty()) {
    Matrix4 combined;
    Matrix_Multiply(combined, *Matrix_GetPointer(MATRIX_VIEW), *Matrix_GetPointer(MATRIX_PROJECTION));
    Frustum_FromMatrix(g_View.frustum, combined);
    Matrix_FrustumDirty() = false;
  }
  return g_View.frustum;
}

bool Graphics_GetPixel(int32_t x, int32_t y, uint32_t* value) {
  *value = 0;
  int32_t format = 0;
  std::unique_ptr<uint8_t[]> pixels = Graphics_ReadScreenRect(x, y, 1, 1, &format);
  if (!pixels) return false;
  std::memcpy(value, pixels.get(), sizeof *value);
  return true;
}
