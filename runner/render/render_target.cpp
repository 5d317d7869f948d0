// The render-target stack, its binding on the device and the built-in textures (see
// render_target.h). The sampler stages are in texture_stages.cpp.
#include "runner/render/render_target.h"

#include <algorithm>
#include <cstring>

#include "runner/os/os_gl.h"
#include "runner/render/device.h"
#include "runner/render/device_report.h"
#include "runner/render/device_state.h"
#include "runner/render/gl_api.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/graphics_core.h"
#include "runner/render/vertex_batch.h"

namespace {

struct TargetEntry {
  GpuTexture* colour[kRenderTargetSlots] = {};
  GpuTexture* depth = nullptr;
};

// What the device has attached, to skip attaching the same again.
struct Attached {
  uint32_t colour[kRenderTargetSlots] = {};
  uint32_t depthTexture = 0;
  uint32_t depthBuffer = 0;
  bool operator==(const Attached& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
};

struct Targets {
  GpuTexture* frameTarget = nullptr;
  GpuTexture* whiteTexture = nullptr;
  TargetEntry entries[kRenderTargetMaxDepth + 1];
  int32_t depth = 0;
  // The device binding.
  uint32_t framebuffer = 0;  // the one framebuffer surfaces and the frame target attach to
  int32_t framebufferGeneration = 0;
  bool attachedValid = false;
  Attached attached;
  bool framebufferBound = false;
  GpuTexture* boundColour = nullptr;  // the first colour target bound
  int32_t boundWidth = 0, boundHeight = 0;
  bool boundDepth = false;
  // The frame target's contents.
  bool frameDamaged = true;
  bool frameHoldsClear = false;
  uint32_t clearColour = 0;
  float clearDepth = 0.0f;
  int32_t clearStencil = 0;
};
Targets g_Targets;

TargetEntry& Top() { return g_Targets.entries[g_Targets.depth]; }

bool Stale(const GpuTexture* texture) {
  return !texture->device || texture->device->generation != Graphics_Device().generation;
}

void Remake(GpuTexture* texture) {
  if (!Stale(texture)) return;
  GpuTexture_FreeDeviceObjects(texture);
  SetupD3DTexture(texture, kMipModeKeep, nullptr, 0, 0);
}

uint32_t Framebuffer() {
  const int32_t generation = Graphics_Device().generation;
  if (g_Targets.framebuffer && g_Targets.framebufferGeneration == generation) return g_Targets.framebuffer;
  g_Targets.framebuffer = 0;
  gl.GenFramebuffers(1, &g_Targets.framebuffer);
  g_Targets.framebufferGeneration = generation;
  g_Targets.attachedValid = false;
  return g_Targets.framebuffer;
}

// Sets the viewport and scissor again after a target change: their rows depend on the
// target (framebuffers are drawn upside down) and its size.
void AfterBindingChange(bool framebuffer) {
  if (framebuffer != g_Targets.framebufferBound) StateManager_MarkDirty(kStateDirtyRasterizer);
  g_Targets.framebufferBound = framebuffer;
  const GraphicsView& view = Graphics_View();
  RenderTarget_SetDeviceViewport(view.deviceViewport[0], view.deviceViewport[1], view.deviceViewport[2],
                                 view.deviceViewport[3]);
  RenderTarget_SetDeviceScissor(view.scissor[0], view.scissor[1], view.scissor[2], view.scissor[3]);
}

// Attaches what the entry names. The entry draws multisampled only when every colour
// target is multisampled with one sample count and its depth buffer matches; otherwise
// the colour textures are attached themselves (resolved first), so an entry never mixes.
void Attach(const TargetEntry& entry) {
  int32_t samples = -1;
  bool multisampled = true;
  for (GpuTexture* colour : entry.colour) {
    if (!colour || !colour->device) continue;
    const GpuTextureDeviceObjects& objects = *colour->device;
    if (!objects.multisampled || (samples >= 0 && samples != objects.samples)) multisampled = false;
    samples = objects.samples;
  }
  GpuTexture* depth = entry.depth;
  uint32_t depthTexture = 0, depthBuffer = 0;
  if (depth && depth->device) {
    if (depth->flags & kGpuTextureDepth) {
      depthTexture = depth->device->texture;
      multisampled = false;
    } else if (depth->device->depthStencil) {
      depthBuffer = depth->device->depthStencil;
      const bool bufferMultisampled = depth->device->samples > 1;
      if (samples < 0) multisampled = bufferMultisampled;
      if (bufferMultisampled != multisampled || (multisampled && depth->device->samples != samples)) {
        // A buffer of another sample count cannot be attached beside these colours.
        if (bufferMultisampled) depthBuffer = 0;
        if (samples >= 0 && multisampled) multisampled = depth->device->samples == samples;
      }
    }
  }
  if (samples < 0 && !depthBuffer) multisampled = false;
  Attached wanted;
  for (int32_t slot = 0; slot < kRenderTargetSlots; ++slot) {
    GpuTexture* colour = entry.colour[slot];
    if (!colour || !colour->device) continue;
    GpuTextureDeviceObjects& objects = *colour->device;
    if (multisampled) {
      wanted.colour[slot] = objects.multisampled;
      objects.flags |= kDeviceObjectsUnresolved;
    } else {
      GpuTexture_Prepare(colour, true, kMipModeKeep);
      wanted.colour[slot] = colour->device->texture;
    }
  }
  wanted.depthTexture = depthTexture;
  wanted.depthBuffer = depthBuffer;
  const uint32_t framebuffer = Framebuffer();
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (g_Targets.attachedValid && wanted == g_Targets.attached) return;
  GLenum drawBuffers[kRenderTargetSlots];
  for (int32_t slot = 0; slot < kRenderTargetSlots; ++slot) {
    const GLenum point = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(slot);
    if (multisampled)
      gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, wanted.colour[slot]);
    else
      gl.FramebufferTexture2D(GL_FRAMEBUFFER, point, GL_TEXTURE_2D, wanted.colour[slot], 0);
    drawBuffers[slot] = wanted.colour[slot] ? point : GL_NONE;
  }
  if (depthTexture) {
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
  } else {
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
  }
  gl.DrawBuffers(kRenderTargetSlots, drawBuffers);
  ZV_CHECK_GL("GR_D3D_Context->OMSetRenderTargets");
  const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) CheckHResult(status, "GR_D3D_Context->OMSetRenderTargets", __FILE__, __LINE__);
  g_Targets.attached = wanted;
  g_Targets.attachedValid = true;
}

}  // namespace

void Graphics_CreateWhiteStageTexture() {
  if (!g_Targets.whiteTexture) {
    g_Targets.whiteTexture = GpuTexture_Create(16, 16, 1, 0, kSurfaceFormatRGBA8Unorm);
    uint8_t white[16 * 16 * 4];
    std::memset(white, 0xFF, sizeof white);
    Graphics_CopySurface(g_Targets.whiteTexture, 16, 16, white, sizeof white, kSurfaceFormatRGBA8Unorm);
  }
  GpuTexture_FreeDeviceObjects(g_Targets.whiteTexture);
  GpuTexture_Prepare(g_Targets.whiteTexture, true, kMipModeOff);
}

void Graphics_CreateFrameTarget() {
  const GraphicsDevice& device = Graphics_Device();
  const int32_t width = std::max(device.windowWidth, 1), height = std::max(device.windowHeight, 1);
  if (!g_Targets.frameTarget)
    g_Targets.frameTarget = GpuTexture_Create(width, height, 1, kGpuCreateRenderTarget | kGpuCreateDepth | kGpuCreateProtected,
                                              kSurfaceFormatRGBA8Unorm);
  GpuTexture_FreeDeviceObjects(g_Targets.frameTarget);
  g_Targets.frameTarget->width = width;
  g_Targets.frameTarget->height = height;
  SetupD3DTexture(g_Targets.frameTarget, kMipModeKeep, nullptr, 0, 0);
  FrameTarget_Damage();
}

void Graphics_CreateBuiltinTextures() {
  Graphics_CreateWhiteStageTexture();
  Graphics_CreateFrameTarget();
  g_Targets.attachedValid = false;
  g_Targets.boundColour = nullptr;
  Graphics_SetRenderTarget(0, g_Targets.frameTarget, g_Targets.frameTarget);
}

void Graphics_FreeBuiltinTextures() {
  GpuTexture_FreeDeviceObjects(g_Targets.whiteTexture);
  GpuTexture_FreeDeviceObjects(g_Targets.frameTarget);
  if (g_Targets.framebuffer && gl.DeleteFramebuffers &&
      g_Targets.framebufferGeneration == Graphics_Device().generation)
    gl.DeleteFramebuffers(1, &g_Targets.framebuffer);
  g_Targets.framebuffer = 0;
  g_Targets.attachedValid = false;
  g_Targets.boundColour = nullptr;
  g_Targets.framebufferBound = false;
}

void Graphics_RecreateFrameTarget() {
  if (!Graphics_Device().context) return;
  Batch_Flush();
  Graphics_CreateFrameTarget();
  Graphics_ApplyRenderTargets();
}

GpuTexture* Graphics_FrameTarget() {
  return g_Targets.frameTarget && g_Targets.frameTarget->device ? g_Targets.frameTarget : nullptr;
}
GpuTexture* Graphics_WhiteStageTexture() { return g_Targets.whiteTexture; }

bool Graphics_SetRenderTarget(int32_t slot, GpuTexture* colour, GpuTexture* depth) {
  Batch_Flush();
  if (slot < 0 || slot >= kRenderTargetSlots) return false;
  TargetEntry& top = Top();
  if (slot == 0 && !depth) {
    top.colour[0] = colour;
    top.depth = colour;
  } else {
    top.colour[slot] = colour;
    if (slot == 0) top.depth = depth;
  }
  Graphics_ApplyRenderTargets();
  return true;
}

bool Graphics_PushRenderTargets() {
  if (g_Targets.depth >= kRenderTargetMaxDepth) return false;
  ++g_Targets.depth;
  Top() = g_Targets.entries[g_Targets.depth - 1];
  return true;
}

bool Graphics_PopRenderTargets() {
  Batch_Flush();
  if (g_Targets.depth > 0) --g_Targets.depth;
  Graphics_ApplyRenderTargets();
  return true;
}

int32_t Graphics_RenderTargetDepth() { return g_Targets.depth; }

void Graphics_ApplyRenderTargets() {
  if (!Graphics_Device().context || !gl.BindFramebuffer) return;
  TargetEntry& top = Top();
  GpuTexture* first = nullptr;
  for (GpuTexture* colour : top.colour) {
    if (!colour) continue;
    Remake(colour);
    if (!first && colour->device) first = colour;
    for (int32_t stage = 0; stage < kSamplerStages; ++stage)
      if (Graphics_GetBoundStageTexture(stage) == colour) Graphics_BindStageTexture(stage, nullptr, true);
  }
  if (top.depth) Remake(top.depth);
  const bool anyColour = first && first->device && first->device->texture;
  const bool anyDepth = top.depth && top.depth->device &&
                        ((top.depth->flags & kGpuTextureDepth) ? top.depth->device->texture != 0
                                                                : top.depth->device->depthStencil != 0);
  if (!anyColour && !anyDepth) {
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_Targets.boundColour = nullptr;
    g_Targets.boundDepth = true;
    OsGl_GetDrawableSize(&g_Targets.boundWidth, &g_Targets.boundHeight);
    AfterBindingChange(false);
    return;
  }
  Attach(top);
  g_Targets.boundColour = first;
  g_Targets.boundDepth = anyDepth && (g_Targets.attached.depthTexture || g_Targets.attached.depthBuffer);
  const GpuTexture* sized = first ? first : top.depth;
  g_Targets.boundWidth = sized->device->width;
  g_Targets.boundHeight = sized->device->height;
  AfterBindingChange(true);
}

void Graphics_BindBackBuffer() {
  Top() = TargetEntry{};
  Graphics_ApplyRenderTargets();
}

bool RenderTarget_IsFramebuffer() { return g_Targets.framebufferBound; }
bool RenderTarget_HasDepthStencil() { return !g_Targets.framebufferBound || g_Targets.boundDepth; }

void RenderTarget_GetSize(int32_t* width, int32_t* height) {
  if (g_Targets.framebufferBound) {
    *width = g_Targets.boundWidth;
    *height = g_Targets.boundHeight;
    return;
  }
  OsGl_GetDrawableSize(width, height);
}

namespace {
int32_t DeviceRow(int32_t y, int32_t height) {
  if (g_Targets.framebufferBound) return y;
  int32_t width = 0, drawableHeight = 0;
  RenderTarget_GetSize(&width, &drawableHeight);
  return drawableHeight - y - height;
}
}  // namespace

void RenderTarget_SetDeviceViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!Graphics_Device().context) return;
  gl.Viewport(x, DeviceRow(y, height), width, height);
}

void RenderTarget_SetDeviceScissor(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!Graphics_Device().context) return;
  gl.Scissor(x, DeviceRow(y, height), width < 0 ? 0 : width, height < 0 ? 0 : height);
}

void RenderTargets_Remove(GpuTexture* texture) {
  if (!texture) return;
  bool topChanged = false;
  for (int32_t depth = 0; depth <= g_Targets.depth; ++depth) {
    TargetEntry& entry = g_Targets.entries[depth];
    for (GpuTexture*& colour : entry.colour)
      if (colour == texture) {
        colour = nullptr;
        topChanged |= depth == g_Targets.depth;
      }
    if (entry.depth == texture) {
      entry.depth = nullptr;
      topChanged |= depth == g_Targets.depth;
    }
  }
  // The device must not go on drawing into a texture that is going away.
  if (topChanged) {
    Batch_Flush();
    Graphics_ApplyRenderTargets();
  }
}

bool RenderTargets_IsColourTarget(GpuTexture* texture) {
  for (int32_t depth = 0; depth <= g_Targets.depth; ++depth)
    for (GpuTexture* colour : g_Targets.entries[depth].colour)
      if (colour == texture) return true;
  return false;
}

void RenderTargets_NoteDeviceObjectsGone(GpuTexture* texture) {
  texture->holdsClear = false;
  if (texture == g_Targets.boundColour || Top().depth == texture) g_Targets.attachedValid = false;
  for (GpuTexture* colour : Top().colour)
    if (colour == texture) g_Targets.attachedValid = false;
}

void FrameTarget_NoteDrawn() {
  for (GpuTexture* colour : Top().colour)
    if (colour) colour->holdsClear = false;
  if (g_Targets.boundColour && g_Targets.boundColour == g_Targets.frameTarget) FrameTarget_Damage();
}

void FrameTarget_Damage() {
  g_Targets.frameDamaged = true;
  g_Targets.frameHoldsClear = false;
}

bool FrameTarget_IsDamaged() { return g_Targets.frameDamaged; }
void FrameTarget_MarkPresented() { g_Targets.frameDamaged = false; }

bool FrameTarget_HoldsClear(uint32_t colour, float depth, int32_t stencil) {
  return g_Targets.boundColour && g_Targets.boundColour == g_Targets.frameTarget && g_Targets.frameHoldsClear &&
         g_Targets.clearColour == colour && g_Targets.clearDepth == depth && g_Targets.clearStencil == stencil;
}

bool RenderTarget_BoundHoldsClear(uint32_t colour) {
  return g_Targets.boundColour && g_Targets.boundColour->holdsClear && g_Targets.boundColour->heldClearColour == colour;
}

void FrameTarget_RecordClear(uint32_t colour, float depth, int32_t stencil) {
  if (g_Targets.boundColour && depth == 1.0f && stencil == 0) {
    g_Targets.boundColour->holdsClear = true;
    g_Targets.boundColour->heldClearColour = colour;
  }
  if (!g_Targets.boundColour || g_Targets.boundColour != g_Targets.frameTarget) return;
  g_Targets.frameHoldsClear = true;
  g_Targets.clearColour = colour;
  g_Targets.clearDepth = depth;
  g_Targets.clearStencil = stencil;
}

bool RenderTargets_TopHolds(GpuTexture* texture, bool* asDepth) {
  const TargetEntry& top = Top();
  if (top.depth == texture && !(top.colour[0] == texture)) {
    *asDepth = true;
    return true;
  }
  for (GpuTexture* colour : top.colour)
    if (colour == texture) {
      *asDepth = false;
      return true;
    }
  return false;
}
