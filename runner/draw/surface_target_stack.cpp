// The surface target stack: surfaces made the render target and the drawing state around
// them saved and restored (see surface_table.h).
#include <vector>

#include "runner/draw/surface_table.h"
#include "runner/render/camera_manager.h"
#include "runner/render/draw_settings.h"
#include "runner/render/graphics_core.h"
#include "runner/render/render_target.h"
#include "runner/render/transform.h"
#include "runner/render/view_apply.h"
#include "runner/texture/texture_table.h"

namespace {

constexpr int32_t kForgottenCamera = -2;

// What a push replaced, given back by its pop.
struct StackEntry {
  int32_t colour = -1, depth = -1;
  int32_t cameraId = -1;
  ViewCamera* fallback = nullptr;  // the active camera when it was the manager's fallback
  int32_t viewport[4] = {};
  Matrix4 view, projection;
  float viewRect[4] = {};
  float viewAngle = 0;
  float cullRect[4] = {};
  bool spriteCullDisabled = false;
};

std::vector<StackEntry>& SurfaceStack() {
  static auto* stack = new std::vector<StackEntry>;
  return *stack;
}

void (*g_GuiViewSetup)() = nullptr;

GpuTexture* DeviceTextureOf(int32_t id) {
  const TextureSlot* slot = Texture_GetIfValid(Surface_GetTexture(id));
  return slot ? slot->device : nullptr;
}

StackEntry SaveTargetState(int32_t colour, int32_t depth) {
  StackEntry entry;
  entry.colour = colour;
  entry.depth = depth;
  const ViewCamera* active = Cameras().GetActiveCamera();
  entry.cameraId = active ? active->id : -1;
  if (active && active == Cameras().GetFallbackCamera()) entry.fallback = Cameras().GetFallbackCamera();
  GraphicsView& view = Graphics_View();
  for (int32_t i = 0; i < 4; ++i) {
    entry.viewport[i] = view.viewport[i];
    entry.viewRect[i] = view.viewRect[i];
    entry.cullRect[i] = view.cullRect[i];
  }
  entry.viewAngle = view.viewAngle;
  Matrix_Get(MATRIX_VIEW, entry.view);
  Matrix_Get(MATRIX_PROJECTION, entry.projection);
  entry.spriteCullDisabled = Draw_Settings().spriteCullDisabled;
  return entry;
}

void RestoreTargetState(const StackEntry& entry) {
  Graphics_SetViewport(entry.viewport[0], entry.viewport[1], entry.viewport[2], entry.viewport[3]);
  Matrix_Set(MATRIX_VIEW, entry.view);
  Matrix_Set(MATRIX_PROJECTION, entry.projection);
  GraphicsView& view = Graphics_View();
  for (int32_t i = 0; i < 4; ++i) {
    view.viewRect[i] = entry.viewRect[i];
    view.cullRect[i] = entry.cullRect[i];
  }
  view.viewAngle = entry.viewAngle;
  if (entry.cameraId >= 0)
    Cameras().SetActiveCamera(entry.cameraId);
  else if (entry.cameraId == -1)
    // The fallback camera has no id: it is restored only while it is still the fallback.
    Cameras().activeCamera = entry.fallback && entry.fallback == Cameras().GetFallbackCamera() ? entry.fallback : nullptr;
  Draw_Settings().spriteCullDisabled = entry.spriteCullDisabled;
}

}  // namespace

bool Surface_PushTarget(int32_t stage, int32_t colourSurface, int32_t depthSurface) {
  if (stage < 0 || stage >= kRenderTargetSlots || !Surface_Exists(colourSurface)) return false;
  if (depthSurface != -1 && !Surface_Exists(depthSurface)) return false;
  StackEntry entry = SaveTargetState(colourSurface, depthSurface);
  if (!Graphics_PushRenderTargets()) return false;
  // A surface in slot 0 starts a new set of targets: what the entry below drew into in
  // the other slots is not drawn into with it.
  if (stage == 0)
    for (int32_t slot = 1; slot < kRenderTargetSlots; ++slot) Graphics_SetRenderTarget(slot, nullptr, nullptr);
  Graphics_SetRenderTarget(stage, DeviceTextureOf(colourSurface),
                           depthSurface == -1 ? nullptr : DeviceTextureOf(depthSurface));
  SurfaceStack().push_back(entry);
  const int32_t width = Surface_GetWidth(colourSurface), height = Surface_GetHeight(colourSurface);
  Graphics_SetViewport(0, 0, width, height);
  View_ApplyDefaultCamera(0, 0, static_cast<float>(width), static_cast<float>(height), 0);
  return true;
}

bool Surface_PopTarget() {
  if (SurfaceStack().empty()) return false;
  const StackEntry entry = SurfaceStack().back();
  SurfaceStack().pop_back();
  Graphics_PopRenderTargets();
  RestoreTargetState(entry);
  if (SurfaceStack().empty() && Gui_Active() && g_GuiViewSetup) g_GuiViewSetup();
  return true;
}

int32_t Surface_StackDepth() { return static_cast<int32_t>(SurfaceStack().size()); }

void Surface_ResetStack() {
  while (!SurfaceStack().empty()) Surface_PopTarget();
}

bool Surface_IsOnStack(int32_t id) {
  for (const StackEntry& entry : SurfaceStack())
    if (entry.colour == id || entry.depth == id) return true;
  return false;
}

void Surface_ForgetCamera(int32_t cameraId) {
  for (StackEntry& entry : SurfaceStack())
    if (entry.cameraId == cameraId) entry.cameraId = kForgottenCamera;
}

bool& Gui_Active() {
  static bool active = false;
  return active;
}

void Surface_SetGuiViewSetup(void (*setup)()) { g_GuiViewSetup = setup; }
