// Render targets and texture stages (see render_target.h).
#include "runner/render/render_target.h"

#include <vector>

#include "runner/os/os_gl.h"
#include "runner/render/device.h"
#include "runner/render/device_report.h"
#include "runner/render/device_state.h"
#include "runner/render/gl_api.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/graphics_core.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/vertex_batch.h"

namespace {

struct TargetEntry {
  GpuTexture* colour[kRenderTargetSlots] = {};
  GpuTexture* depth = nullptr;
};

struct Targets {
  GpuTexture frameTarget;
  GpuTexture whiteTexture;
  TargetEntry current;
  std::vector<TargetEntry> stack;
  bool framebufferBound = false;
  GpuTexture* boundColour = nullptr;
  GLuint stageNames[8] = {};
  bool frameDamaged = true;
  bool frameHoldsClear = false;
  uint32_t clearColour = 0;
  float clearDepth = 0.0f;
  int32_t clearStencil = 0;
};
Targets g_Targets;

void MakeTexture(GpuTexture& texture, int32_t width, int32_t height, const void* pixels) {
  gl.GenTextures(1, &texture.glTexture);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, texture.glTexture);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // One level only: the samplers' mip filters then read level 0, as a texture without
  // mip levels is read on other devices.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  ZV_CHECK_GL("GR_D3D_Device->CreateTexture2D");
  g_Targets.stageNames[0] = texture.glTexture;
  texture.width = width;
  texture.height = height;
  texture.deviceGeneration = Graphics_Device().generation;
  texture.state |= GPU_TEXTURE_READY;
}

void FreeTexture(GpuTexture& texture) {
  RenderStates().ForgetTexture(&texture);
  if (gl.DeleteTextures) {
    if (texture.glFramebuffer) gl.DeleteFramebuffers(1, &texture.glFramebuffer);
    if (texture.glDepthStencil) gl.DeleteRenderbuffers(1, &texture.glDepthStencil);
    if (texture.glTexture) gl.DeleteTextures(1, &texture.glTexture);
  }
  texture.glFramebuffer = texture.glDepthStencil = texture.glTexture = 0;
  texture.state = static_cast<uint8_t>(texture.state & ~GPU_TEXTURE_READY);
  for (GLuint& name : g_Targets.stageNames) name = 0;
}

void MakeFrameTarget() {
  FrameTarget_Damage();
  GpuTexture& target = g_Targets.frameTarget;
  const GraphicsDevice& device = Graphics_Device();
  const int32_t width = device.windowWidth > 0 ? device.windowWidth : 1;
  const int32_t height = device.windowHeight > 0 ? device.windowHeight : 1;
  MakeTexture(target, width, height, nullptr);
  gl.GenRenderbuffers(1, &target.glDepthStencil);
  gl.BindRenderbuffer(GL_RENDERBUFFER, target.glDepthStencil);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  gl.GenFramebuffers(1, &target.glFramebuffer);
  gl.BindFramebuffer(GL_FRAMEBUFFER, target.glFramebuffer);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.glTexture, 0);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.glDepthStencil);
  ZV_CHECK_GL("GR_D3D_Device->CreateRenderTargetView");
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    CheckHResult(GL_INVALID_FRAMEBUFFER_OPERATION, "frame render target", __FILE__, __LINE__);
  target.rgba8 = true;
  // Whatever was bound before is bound again by the next target change.
  g_Targets.boundColour = nullptr;
  g_Targets.framebufferBound = true;
  Graphics_SetRenderTarget(0, &target, &target);
}

// Binds what the current entry names: the first colour target that has a framebuffer,
// else the back buffer.
void BindCurrent() {
  GpuTexture* colour = nullptr;
  for (GpuTexture* slot : g_Targets.current.colour)
    if (slot && slot->glFramebuffer) {
      colour = slot;
      break;
    }
  const bool framebuffer = colour != nullptr;
  if (framebuffer == g_Targets.framebufferBound && colour == g_Targets.boundColour) return;
  if (!Graphics_Device().context) return;
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer ? colour->glFramebuffer : 0);
  if (framebuffer != g_Targets.framebufferBound) StateManager_MarkDirty(kStateDirtyRasterizer);
  g_Targets.framebufferBound = framebuffer;
  g_Targets.boundColour = colour;
  // Viewport and scissor are kept from the top; the rows they cover depend on the target.
  const GraphicsView& view = Graphics_View();
  RenderTarget_SetDeviceViewport(view.deviceViewport[0], view.deviceViewport[1], view.deviceViewport[2],
                                 view.deviceViewport[3]);
  RenderTarget_SetDeviceScissor(view.scissor[0], view.scissor[1], view.scissor[2], view.scissor[3]);
}

int32_t DeviceRow(int32_t y, int32_t height) {
  if (g_Targets.framebufferBound) return y;
  int32_t width = 0, drawableHeight = 0;
  RenderTarget_GetSize(&width, &drawableHeight);
  return drawableHeight - y - height;
}

}  // namespace

void Graphics_CreateBuiltinTextures() {
  const uint8_t white[4] = {255, 255, 255, 255};
  MakeTexture(g_Targets.whiteTexture, 1, 1, white);
  MakeFrameTarget();
}

void Graphics_FreeBuiltinTextures() {
  FreeTexture(g_Targets.whiteTexture);
  FreeTexture(g_Targets.frameTarget);
  g_Targets.current = TargetEntry{};
  g_Targets.stack.clear();
  g_Targets.boundColour = nullptr;
  g_Targets.framebufferBound = false;
}

void Graphics_RecreateFrameTarget() {
  if (!Graphics_Device().context) return;
  Batch_Flush();
  const bool wasCurrent = g_Targets.boundColour == &g_Targets.frameTarget;
  FreeTexture(g_Targets.frameTarget);
  g_Targets.boundColour = nullptr;
  MakeFrameTarget();
  if (!wasCurrent) {
    g_Targets.current = TargetEntry{};
    BindCurrent();
  }
}

GpuTexture* Graphics_FrameTarget() { return g_Targets.frameTarget.glFramebuffer ? &g_Targets.frameTarget : nullptr; }

void Graphics_SetRenderTarget(int32_t slot, GpuTexture* colour, GpuTexture* depth) {
  if (slot < 0 || slot >= kRenderTargetSlots) return;
  Batch_Flush();
  g_Targets.current.colour[slot] = colour;
  if (slot == 0) g_Targets.current.depth = depth;
  BindCurrent();
}

void Graphics_PushRenderTargets() { g_Targets.stack.push_back(g_Targets.current); }

void Graphics_PopRenderTargets() {
  if (g_Targets.stack.empty()) return;
  Batch_Flush();
  g_Targets.current = g_Targets.stack.back();
  g_Targets.stack.pop_back();
  BindCurrent();
}

void Graphics_BindBackBuffer() {
  g_Targets.current = TargetEntry{};
  g_Targets.framebufferBound = true;  // forces the rebind
  g_Targets.boundColour = nullptr;
  BindCurrent();
}

bool RenderTarget_IsFramebuffer() { return g_Targets.framebufferBound; }

bool RenderTarget_HasDepthStencil() {
  // The back buffer has its own; a framebuffer target has one when it was made with it.
  return !g_Targets.framebufferBound || (g_Targets.boundColour && g_Targets.boundColour->glDepthStencil != 0);
}

void RenderTarget_GetSize(int32_t* width, int32_t* height) {
  if (g_Targets.framebufferBound && g_Targets.boundColour) {
    *width = g_Targets.boundColour->width;
    *height = g_Targets.boundColour->height;
    return;
  }
  OsGl_GetDrawableSize(width, height);
}

void RenderTarget_SetDeviceViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!Graphics_Device().context) return;
  gl.Viewport(x, DeviceRow(y, height), width, height);
}

void RenderTarget_SetDeviceScissor(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!Graphics_Device().context) return;
  gl.Scissor(x, DeviceRow(y, height), width < 0 ? 0 : width, height < 0 ? 0 : height);
}

void Graphics_SetStageTexture(int32_t stage, GpuTexture* texture) {
  if (stage < 0 || stage >= 8) return;
  RenderStateManager& states = RenderStates();
  if (!states.GetStageTexture(stage) && texture) StateManager_MarkDirty(kStateDirtySampler0 << stage);
  states.RecordStageTexture(stage, texture);
  if (!Graphics_Device().context) return;
  const GLuint name = texture && texture->glTexture ? texture->glTexture : g_Targets.whiteTexture.glTexture;
  if (g_Targets.stageNames[stage] == name) return;
  gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
  gl.BindTexture(GL_TEXTURE_2D, name);
  g_Targets.stageNames[stage] = name;
}

void Graphics_ResetStageTextures() {
  for (int32_t stage = 0; stage < 8; ++stage) Graphics_SetStageTexture(stage, nullptr);
}

void Graphics_InvalidateStageBindings() {
  for (GLuint& name : g_Targets.stageNames) name = 0xFFFFFFFF;
}

void FrameTarget_NoteDrawn() {
  if (g_Targets.boundColour == &g_Targets.frameTarget) FrameTarget_Damage();
}

void FrameTarget_Damage() {
  g_Targets.frameDamaged = true;
  g_Targets.frameHoldsClear = false;
}

bool FrameTarget_IsDamaged() { return g_Targets.frameDamaged; }
void FrameTarget_MarkPresented() { g_Targets.frameDamaged = false; }

bool FrameTarget_HoldsClear(uint32_t colour, float depth, int32_t stencil) {
  return g_Targets.boundColour == &g_Targets.frameTarget && g_Targets.frameHoldsClear &&
         g_Targets.clearColour == colour && g_Targets.clearDepth == depth && g_Targets.clearStencil == stencil;
}

void FrameTarget_RecordClear(uint32_t colour, float depth, int32_t stencil) {
  if (g_Targets.boundColour != &g_Targets.frameTarget) return;
  g_Targets.frameHoldsClear = true;
  g_Targets.clearColour = colour;
  g_Targets.clearDepth = depth;
  g_Targets.clearStencil = stencil;
}
