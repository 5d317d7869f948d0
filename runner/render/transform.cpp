// The current transform matrices and the render-target clear (see transform.h).
#include "runner/render/transform.h"

#include <cstring>

#include "runner/render/device.h"
#include "runner/render/device_state.h"
#include "runner/render/gl_api.h"
#include "runner/render/graphics_core.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/render_target.h"
#include "runner/render/vertex_batch.h"

namespace {

Matrix4 g_Block[5];
bool g_BlockReady = false;
bool g_FrustumDirty = true;

void EnsureBlock() {
  if (g_BlockReady) return;
  for (Matrix4& matrix : g_Block) Matrix_Identity(matrix);
  g_BlockReady = true;
}

void RecomputeWorldView() { Matrix_Multiply(g_Block[MATRIX_WORLD_VIEW], g_Block[MATRIX_WORLD], g_Block[MATRIX_VIEW]); }

void RecomputeWorldViewProjection() {
  Matrix_Multiply(g_Block[MATRIX_WORLD_VIEW_PROJECTION], g_Block[MATRIX_WORLD_VIEW], g_Block[MATRIX_PROJECTION]);
}

struct ColourFloats {
  float r, g, b, a;
};
ColourFloats Unpack(uint32_t colour) {
  return {static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
          static_cast<float>((colour >> 16) & 0xFF) / 255.0f, static_cast<float>(colour >> 24) / 255.0f};
}

// The device clear ignores the viewport but not the write masks and the scissor, which
// are set for it and restored through the shadow.
void ClearWhole(uint32_t colour, float depth, int32_t stencil, uint32_t flags) {
  DeviceStateShadow_Save();
  gl.Disable(GL_SCISSOR_TEST);
  GLbitfield mask = 0;
  if (flags & kClearColour) {
    const ColourFloats c = Unpack(colour);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.ClearColor(c.r, c.g, c.b, c.a);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (RenderTarget_HasDepthStencil()) {
    if (flags & kClearDepth) {
      gl.DepthMask(GL_TRUE);
      gl.ClearDepth(depth);
      mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kClearStencil) {
      gl.StencilMask(0xFF);
      gl.ClearStencil(stencil & 0xFF);
      mask |= GL_STENCIL_BUFFER_BIT;
    }
  }
  if (mask) gl.Clear(mask);
  DeviceStateShadow_Restore();
}

// Draws a quad over the viewport with states that write exactly what the flags ask for.
void ClearByQuad(uint32_t colour, float depth, int32_t stencil, uint32_t flags) {
  Matrix4 saved[3];
  std::memcpy(saved, g_Block, sizeof saved);
  Matrix4 identity;
  Matrix_Identity(identity);
  Matrix_Set(MATRIX_WORLD, identity);
  Matrix_Set(MATRIX_VIEW, identity);
  Matrix_Set(MATRIX_PROJECTION, identity);
  DeviceStateShadow_Save();
  DeviceStateShadow_SetRenderState(RS_CULLMODE, 0);
  DeviceStateShadow_SetRenderState(RS_ALPHATESTENABLE, 0);
  DeviceStateShadow_SetRenderState(RS_ALPHABLENDENABLE, 0);
  DeviceStateShadow_SetRenderState(RS_COLORWRITEENABLE, (flags & kClearColour) ? 15 : 0);
  DeviceStateShadow_SetRenderState(RS_ZTESTENABLE, (flags & kClearDepth) ? 1 : 0);
  DeviceStateShadow_SetRenderState(RS_ZFUNC, CMP_ALWAYS);
  DeviceStateShadow_SetRenderState(RS_ZWRITEENABLE, (flags & kClearDepth) ? 1 : 0);
  if (flags & kClearStencil) {
    DeviceStateShadow_SetRenderState(RS_STENCILENABLE, 1);
    DeviceStateShadow_SetRenderState(RS_STENCILFUNC, CMP_ALWAYS);
    DeviceStateShadow_SetRenderState(RS_STENCILMASK, -1);
    DeviceStateShadow_SetRenderState(RS_STENCILWRITEMASK, -1);
    DeviceStateShadow_SetRenderState(RS_STENCILPASS, STENCILOP_REPLACE);
    DeviceStateShadow_SetRenderState(RS_STENCILREF, stencil);
  } else {
    DeviceStateShadow_SetRenderState(RS_STENCILENABLE, 0);
  }
  struct Vertex {
    float x, y, z;
    uint32_t colour;
  };
  static_assert(sizeof(Vertex) == 16);
  // Matrix_Set flushed and applied every waiting render state before the shadow was
  // saved, so the reservation opens a batch at once and its flush applies nothing over
  // the clear's states.
  auto* vertices = reinterpret_cast<Vertex*>(Batch_AllocVertices(PRIM_TRIANGLESTRIP, nullptr, kVertexFormatColour, 4));
  vertices[0] = {-1.0f, -1.0f, depth, colour};
  vertices[1] = {-1.0f, 1.0f, depth, colour};
  vertices[2] = {1.0f, -1.0f, depth, colour};
  vertices[3] = {1.0f, 1.0f, depth, colour};
  Batch_Flush();
  Matrix_Set(MATRIX_WORLD, saved[MATRIX_WORLD]);
  Matrix_Set(MATRIX_VIEW, saved[MATRIX_VIEW]);
  Matrix_Set(MATRIX_PROJECTION, saved[MATRIX_PROJECTION]);
  DeviceStateShadow_Restore();
}

}  // namespace

void Matrix_ResetBlock() {
  g_BlockReady = false;
  EnsureBlock();
  g_FrustumDirty = true;
}

bool& Matrix_FrustumDirty() { return g_FrustumDirty; }

void Matrix_Get(int32_t kind, Matrix4& out) {
  EnsureBlock();
  if (kind >= 0 && kind < 5) out = g_Block[kind];
}

const Matrix4* Matrix_GetPointer(int32_t kind) {
  EnsureBlock();
  return kind >= 0 && kind < 5 ? &g_Block[kind] : nullptr;
}

void Matrix_Set(int32_t kind, const Matrix4& matrix) {
  if (!Graphics_DeviceReady() || kind < MATRIX_VIEW || kind > MATRIX_WORLD) return;
  EnsureBlock();
  Batch_Flush();
  g_Block[kind] = matrix;
  RecomputeWorldView();
  RecomputeWorldViewProjection();
  StateManager_MarkDirty(kStateDirtyMatrices);
  if (kind == MATRIX_VIEW || kind == MATRIX_PROJECTION) g_FrustumDirty = true;
}

void Matrix_SetAll(const Matrix4* world, const Matrix4* view, const Matrix4* projection) {
  if (!Graphics_DeviceReady()) return;
  EnsureBlock();
  Batch_Flush();
  if (world) g_Block[MATRIX_WORLD] = *world;
  if (view) g_Block[MATRIX_VIEW] = *view;
  if (projection) g_Block[MATRIX_PROJECTION] = *projection;
  if (view || projection) g_FrustumDirty = true;
  if (view || world) RecomputeWorldView();
  RecomputeWorldViewProjection();
  StateManager_MarkDirty(kStateDirtyMatrices);
}

void Graphics_Clear(uint32_t colour, float depth, int32_t stencil, uint32_t flags) {
  if (!Graphics_DeviceReady() || flags == 0) return;
  Batch_Flush();
  int32_t targetWidth = 0, targetHeight = 0;
  RenderTarget_GetSize(&targetWidth, &targetHeight);
  const GraphicsView& view = Graphics_View();
  const bool whole = view.deviceViewport[0] == 0 && view.deviceViewport[1] == 0 &&
                     view.deviceViewport[2] == targetWidth && view.deviceViewport[3] == targetHeight;
  constexpr uint32_t kClearAll = kClearColour | kClearDepth | kClearStencil;
  if (whole && flags == kClearAll && FrameTarget_HoldsClear(colour, depth, stencil)) return;
  if (whole) {
    ClearWhole(colour, depth, stencil, flags);
    FrameTarget_NoteDrawn();
    if (flags == kClearAll) FrameTarget_RecordClear(colour, depth, stencil);
  } else {
    ClearByQuad(colour, depth, stencil, flags);
  }
}
