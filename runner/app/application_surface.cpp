// The application surface (see application_surface.h).
#include "runner/app/application_surface.h"

#include "runner/draw/display_state.h"
#include "runner/draw/shader_current.h"
#include "runner/draw/surface_table.h"
#include "runner/render/device_state.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/graphics_core.h"
#include "runner/render/transform.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/vertex_batch.h"
#include "runner/texture/texture_table.h"

namespace {

constexpr uint32_t kCompositeColour = 0xFFFFFF;

bool AppSurfaceExists(const AppSurfaceState& surface) {
  return surface.surfaceId != kNoApplicationSurface && Surface_Exists(surface.surfaceId);
}

void MakeAppSurface(AppSurfaceState& surface) {
  surface.creating = true;
  const int32_t id = Surface_Create(surface.width, surface.height, -1, kSurfaceDefaultFormat);
  surface.creating = false;
  surface.surfaceId = id >= 0 ? id : kNoApplicationSurface;
  surface.createdWidth = surface.width;
  surface.createdHeight = surface.height;
}

// The image rectangle of a surface of sw x sh scaled whole into (x, y, width, height).
void KeepAspectRect(float sw, float sh, float* x, float* y, float* width, float* height) {
  const float fitHeight = *width * sh / sw;
  if (*height > fitHeight) {
    *y += (*height - fitHeight) / 2;
    *height = fitHeight;
  } else if (*height < fitHeight) {
    const float fitWidth = *height * sw / sh;
    *x += (*width - fitWidth) / 2;
    *width = fitWidth;
  }
}

}  // namespace

bool ApplicationSurface_Prepare() {
  AppSurfaceState& surface = AppSurface_State();
  int32_t renderWidth = 0, renderHeight = 0;
  Graphics_GetRenderSize(&renderWidth, &renderHeight);
  if (surface.enabled) {
    if (!surface.wasEnabled || surface.width <= 0 || surface.height <= 0) {
      surface.width = surface.requestedWidth > 0 ? surface.requestedWidth : renderWidth;
      surface.height = surface.requestedHeight > 0 ? surface.requestedHeight : renderHeight;
    }
    if (!AppSurfaceExists(surface)) MakeAppSurface(surface);
    if (surface.pendingResize) {
      surface.pendingResize = false;
      if (Surface_Resize(surface.surfaceId, surface.pendingResizeWidth, surface.pendingResizeHeight)) {
        surface.width = surface.pendingResizeWidth;
        surface.height = surface.pendingResizeHeight;
        surface.createdWidth = surface.width;
        surface.createdHeight = surface.height;
      }
    }
  } else {
    surface.width = renderWidth;
    surface.height = renderHeight;
    if (AppSurfaceExists(surface)) Surface_Free(surface.surfaceId, true);
    surface.surfaceId = kNoApplicationSurface;
  }
  surface.wasEnabled = surface.enabled;
  surface.enabledThisFrame = ApplicationSurface_InUse();
  return surface.enabledThisFrame;
}

bool ApplicationSurface_InUse() {
  const AppSurfaceState& surface = AppSurface_State();
  return surface.enabled && AppSurfaceExists(surface);
}

void ApplicationSurface_Request(int32_t width, int32_t height) {
  AppSurfaceState& surface = AppSurface_State();
  surface.requestedWidth = width;
  surface.requestedHeight = height;
  if (!AppSurfaceExists(surface)) {
    // Made at this size when the frame's drawing next starts.
    surface.width = width;
    surface.height = height;
  } else if (width != surface.createdWidth || height != surface.createdHeight) {
    surface.pendingResize = true;
    surface.pendingResizeWidth = width;
    surface.pendingResizeHeight = height;
  }
}

void ApplicationSurface_Draw(int32_t surface, float x, float y, float width, float height, bool keepAspect,
                             bool resetStates) {
  Batch_Flush();
  const SurfaceRecord* record = Surface_Find(surface);
  const TextureSlot* slot = record ? Texture_GetIfValid(record->texture) : nullptr;
  if (!slot || !slot->device) return;
  ShaderRecord* shader = Shader_Current();
  if (resetStates) {
    for (int32_t state : {RS_CULLMODE, RS_ZTESTENABLE, RS_LIGHTING, RS_FOGENABLE, RS_ALPHABLENDENABLE,
                          RS_ALPHATESTENABLE, RS_STENCILENABLE})
      DeviceStateShadow_SetRenderState(state, 0);
    Shader_SetPending(nullptr);
    Shader_ApplyPending();
  }
  if (keepAspect)
    KeepAspectRect(static_cast<float>(record->width), static_cast<float>(record->height), &x, &y, &width, &height);
  // A surface holding nothing but an opaque clear, drawn over the whole target, is that
  // clear: made one, an idle room leaves the window as it was and it need not be
  // presented again.
  const GraphicsView& view = Graphics_View();
  const GpuTexture* device = slot->device;
  if (resetStates && device->holdsClear && (device->heldClearColour >> 24) == 0xFF && x == 0 && y == 0 &&
      width == static_cast<float>(view.viewport[2]) && height == static_cast<float>(view.viewport[3]) &&
      view.viewport[0] == 0 && view.viewport[1] == 0) {
    Graphics_Clear(device->heldClearColour, 1.0f, 0, kClearColour | kClearDepth | kClearStencil);
  } else {
    Surface_DrawStretched(surface, x, y, width, height, kCompositeColour, 1.0f);
  }
  Batch_Flush();
  if (resetStates) {
    RenderStates().ApplyAll();
    Shader_SetPending(shader);
    Shader_ApplyPending();
  }
}
