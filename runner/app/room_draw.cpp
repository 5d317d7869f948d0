// The draw phase of a frame: the room drawn once per visible view through the view's
// camera (or once for the whole room when views are off), framed by Pre-Draw and
// Post-Draw, and then the GUI pass in window space.
//
// Order of one frame: the application surface made, resized or freed; Pre-Draw over all
// layers into the window (clearing it to the window colour just before the first handler
// when the room clears the display); the application surface made the target (cleared
// to the window colour when the room clears the display); then per visible view the
// camera's follow, viewport, begin script, matrices, a depth and stencil clear, Draw
// Begin, the layers with their elements and Draw events, Draw End and the end script;
// Post-Draw in window space; the application surface drawn into the window; the GUI pass
// (Draw GUI Begin, the GUI layers, Draw GUI, Draw GUI End) with its own projection; the
// surface-stack balance check and the cursor sprite. After every event pass the deferred
// changes of the main loop are applied.
#include "runner/app/room_draw.h"

#include <algorithm>
#include <cmath>

#include "runner/app/application_surface.h"
#include "runner/app/display.h"
#include "runner/app/main_loop.h"
#include "runner/base/runtime_error.h"
#include "runner/builtins/platform_state.h"
#include "runner/draw/display_state.h"
#include "runner/draw/surface_table.h"
#include "runner/input/input_state.h"
#include "runner/instance/event_types.h"
#include "runner/render/camera_manager.h"
#include "runner/render/device.h"
#include "runner/render/draw_depth.h"
#include "runner/render/draw_settings.h"
#include "runner/render/graphics_core.h"
#include "runner/render/render_target.h"
#include "runner/render/transform.h"
#include "runner/render/vertex_batch.h"
#include "runner/render/view_apply.h"
#include "runner/room/layer_draw.h"
#include "runner/room/room.h"
#include "runner/room/room_state.h"
#include "runner/script/runner_globals.h"
#include "runner/sprite/sprite.h"

namespace {

constexpr int32_t kViewsMask = 3;  // room layers and screen-space layers
constexpr int32_t kGuiMask = 4;

struct PortScale {
  float x = 1.0f, y = 1.0f;
};
PortScale g_PortScale;

void RenderSize(int32_t* width, int32_t* height) { Graphics_GetRenderSize(width, height); }

// The size of what the room is drawn into: the application surface, else the window.
void ApplicationSize(int32_t* width, int32_t* height) {
  if (ApplicationSurface_InUse()) {
    *width = AppSurface_State().width;
    *height = AppSurface_State().height;
  } else {
    RenderSize(width, height);
  }
}

uint32_t WindowColour() { return FrameLoop_State().clearColour & 0xFFFFFFu; }

// Depth and stencil go with the colour: nothing drawn before this clear may show through
// them, and a full clear is one the frame target can recognise as unchanged.
void ClearWithWindowColour() {
  Graphics_Clear(WindowColour() | 0xFF000000u, 1.0f, 0, kClearColour | kClearDepth | kClearStencil);
}

// An event pass across the layers, then the changes it asked for.
void Dispatch(int32_t subtype, int32_t typeMask) {
  Layers_DispatchEvent(EVENT_DRAW, subtype, typeMask);
  Run_ApplyPendingChanges();
}

int32_t Round(float value) { return static_cast<int32_t>(value + 0.5f); }

// Surfaces a script set as target and did not reset before the room draw popped its own
// target; the frame's balance check counts them with what is still on the stack.
int32_t g_UnbalancedPops = 0;

// Pops the surface stack down to `depth` entries, counting the script's leftovers above
// the entry the room draw pushed itself.
void PopDownTo(int32_t depth) {
  if (Surface_StackDepth() > depth + 1) g_UnbalancedPops += Surface_StackDepth() - depth - 1;
  while (Surface_StackDepth() > depth) Surface_PopTarget();
}

// One view's drawing with its camera applied: depth and stencil cleared when the room
// clears the display, then Draw Begin, the layers, Draw End.
void DrawOneView(const CRoom& room) {
  // A target untouched since its full clear already holds depth 1 and stencil 0.
  const uint32_t clear = WindowColour() | 0xFF000000u;
  if (room.clearDisplayBuffer && !FrameTarget_HoldsClear(clear, 1.0f, 0) && !RenderTarget_BoundHoldsClear(clear))
    Graphics_Clear(0, 1.0f, 0, kClearDepth | kClearStencil);
  Dispatch(EVENT_DRAW_BEGIN, kViewsMask);
  Layers_Draw(kViewsMask);
  Run_ApplyPendingChanges();
  Dispatch(EVENT_DRAW_END, kViewsMask);
}

void DrawViews(CRoom& room) {
  const PortScale saved = g_PortScale;
  for (int32_t i = 0; i < CRoom::kViewCount; ++i) {
    Room_Extras().viewCurrent = i;
    g_PortScale = saved;
    const RoomView& view = room.views[i];
    if (!view.visible) continue;
    // A view with a surface draws into it whole; one whose surface is gone draws into
    // its port.
    const int32_t stackDepth = Surface_StackDepth();
    const bool intoSurface = view.surfaceId != -1 && Surface_Exists(view.surfaceId);
    if (intoSurface) {
      Batch_Flush();
      Cameras().SetActiveCamera(view.cameraId);
      Surface_PushTarget(0, view.surfaceId, -1);
      Graphics_SetViewport(0, 0, Surface_GetWidth(view.surfaceId), Surface_GetHeight(view.surfaceId));
    } else {
      Graphics_SetViewport(Round(static_cast<float>(view.portX) * g_PortScale.x),
                           Round(static_cast<float>(view.portY) * g_PortScale.y),
                           Round(static_cast<float>(view.portW) * g_PortScale.x),
                           Round(static_cast<float>(view.portH) * g_PortScale.y));
    }
    Cameras().SetActiveCamera(view.cameraId);
    if (ViewCamera* camera = Cameras().GetActiveCamera()) {
      camera->RunBeginScript();
      // The script may have destroyed the camera.
      if ((camera = Cameras().GetCamera(view.cameraId)) != nullptr) camera->Update();
    }
    DrawOneView(room);
    Cameras().SetActiveCamera(view.cameraId);
    if (ViewCamera* camera = Cameras().GetActiveCamera()) camera->RunEndScript();
    Cameras().SetActiveCamera(-1);
    if (intoSurface) PopDownTo(stackDepth);
  }
  g_PortScale = saved;
  Batch_Flush();
}

void DrawWholeRoom(CRoom& room) {
  Room_Extras().viewCurrent = 0;
  Batch_Flush();
  int32_t width = 0, height = 0;
  ApplicationSize(&width, &height);
  Graphics_SetViewport(0, 0, width, height);
  View_ApplyDefaultCamera(0, 0, static_cast<float>(room.width), static_cast<float>(room.height), 0);
  if (ViewCamera* camera = Cameras().GetActiveCamera()) {
    camera->RunBeginScript();
    if ((camera = Cameras().GetActiveCamera()) != nullptr) camera->Update();
  }
  DrawOneView(room);
  if (ViewCamera* camera = View_DefaultCamera()) camera->RunEndScript();
  Cameras().SetActiveCamera(-1);
}

// The GUI's view: GUI units to window pixels, scaled to the GUI size when one is set,
// with (0, 0) at the window's top-left corner.
void GuiTransform(int32_t renderWidth, int32_t renderHeight, Matrix4& view, float* sx, float* sy, float* ox,
                  float* oy) {
  const GuiSizeSettings& gui = GuiSize_Settings();
  *sx = gui.width > 0 ? static_cast<float>(renderWidth) / static_cast<float>(gui.width) : 1.0f;
  *sy = gui.height > 0 ? static_cast<float>(renderHeight) / static_cast<float>(gui.height) : 1.0f;
  if (gui.maximised) {
    *sx = gui.scaleX;
    *sy = gui.scaleY;
  }
  *ox = -static_cast<float>(renderWidth) / 2.0f;
  *oy = -static_cast<float>(renderHeight) / 2.0f;
  if (gui.maximised && gui.offsetX != kGuiOffsetUnset) *ox += gui.offsetX;
  if (gui.maximised && gui.offsetY != kGuiOffsetUnset) *oy += gui.offsetY;
  Matrix_Identity(view);
  view.m[0] = *sx;
  view.m[5] = *sy;
  view.m[12] = *ox;
  view.m[13] = *oy;
  view.m[14] = 16000.0f;  // in front of the GUI projection's near plane, as a 2D view's eye
}

void DrawGui() {
  Gui_Active() = true;
  int32_t rw = 0, rh = 0;
  RenderSize(&rw, &rh);
  Graphics_SetViewport(0, 0, rw, rh);
  GuiView_Setup();
  Dispatch(EVENT_DRAW_BEGIN, kGuiMask);
  Dispatch(EVENT_DRAW_GUI_BEGIN, kViewsMask);
  Layers_Draw(kGuiMask);
  Run_ApplyPendingChanges();
  Dispatch(EVENT_DRAW_GUI, kViewsMask);
  Dispatch(EVENT_DRAW_END, kGuiMask);
  Dispatch(EVENT_DRAW_GUI_END, kViewsMask);
  Gui_Active() = false;
}

// The cursor sprite at the mouse, in window pixels over everything else.
void DrawCursor(int32_t rw, int32_t rh) {
  const ClassicGameState& classic = ClassicGame_State();
  if (!Sprite_Exists(classic.cursorSprite) || !SpriteDraw_Services().drawExt) return;
  Matrix4 view;
  Matrix_Identity(view);
  view.m[12] = -static_cast<float>(rw) / 2.0f;
  view.m[13] = -static_cast<float>(rh) / 2.0f;
  view.m[14] = 16000.0f;
  Matrix_Set(MATRIX_VIEW, view);
  bool& cullDisabled = Draw_Settings().spriteCullDisabled;
  const bool saved = cullDisabled;
  cullDisabled = true;
  SpriteDraw_Services().drawExt(classic.cursorSprite, static_cast<float>(classic.cursorSpriteFrame),
                                Input_State().mouseWindowX, Input_State().mouseWindowY, 1, 1, 0, 0xFFFFFF, 1);
  Batch_Flush();
  cullDisabled = saved;
}

[[maybe_unused]] const bool g_GuiViewLent = (Surface_SetGuiViewSetup(GuiView_Setup), true);

}  // namespace

void GuiView_Setup() {
  int32_t rw = 0, rh = 0;
  RenderSize(&rw, &rh);
  Graphics_SetViewport(0, 0, rw, rh);
  Matrix4 projection, view;
  Matrix_BuildOrtho(projection, static_cast<float>(rw), -static_cast<float>(rh), 1.0f, 32000.0f);
  Matrix_Set(MATRIX_PROJECTION, projection);
  float sx, sy, ox, oy;
  GuiTransform(rw, rh, view, &sx, &sy, &ox, &oy);
  float* cull = Graphics_View().cullRect;
  cull[0] = static_cast<float>(static_cast<int32_t>(std::floor((-rw / 2.0f - ox) / sx)));
  cull[1] = static_cast<float>(static_cast<int32_t>(std::floor((-rh / 2.0f - oy) / sy)));
  cull[2] = static_cast<float>(static_cast<int32_t>(std::ceil((rw / 2.0f - ox) / sx)));
  cull[3] = static_cast<float>(static_cast<int32_t>(std::ceil((rh / 2.0f - oy) / sy)));
  Matrix_Set(MATRIX_VIEW, view);
}

void Views_Update() {
  CRoom* room = CurrentRoom_Get();
  if (!room) return;
  if (!room->viewsEnabled) {
    for (int32_t i = 0; i < CRoom::kViewCount; ++i) ViewPort_Unregister(i);
    ViewPort_SetScale(1, 1);
    return;
  }
  for (int32_t i = 0; i < CRoom::kViewCount; ++i) {
    const RoomView& view = room->views[i];
    if (!view.visible || view.cameraId == -1) continue;
    if (ViewCamera* camera = Cameras().GetCamera(view.cameraId)) {
      Room_Extras().viewCurrent = i;
      camera->UpdateFollow();
      Room_Extras().viewCurrent = 0;
    }
  }
  float left = 999999, top = 999999, right = -999999, bottom = -999999;
  for (int32_t i = 0; i < CRoom::kViewCount; ++i) {
    const RoomView& view = room->views[i];
    ViewPort_Unregister(i);
    if (!view.visible) continue;
    const ViewCamera* camera = Cameras().GetCamera(view.cameraId);
    ViewPort_Register(i, static_cast<float>(view.portX), static_cast<float>(view.portY),
                      static_cast<float>(view.portW), static_cast<float>(view.portH),
                      camera ? camera->viewX : view.viewX, camera ? camera->viewY : view.viewY,
                      camera ? camera->viewWidth : view.viewW, camera ? camera->viewHeight : view.viewH,
                      camera ? camera->angle : view.angle, view.surfaceId, view.cameraId);
    left = std::min(left, static_cast<float>(view.portX));
    top = std::min(top, static_cast<float>(view.portY));
    right = std::max(right, static_cast<float>(view.portX + view.portW));
    bottom = std::max(bottom, static_cast<float>(view.portY + view.portH));
  }
  // The ports' union fills the application size: the factor from port units to pixels.
  int32_t width = 0, height = 0;
  ApplicationSize(&width, &height);
  g_PortScale.x = static_cast<float>(width) / (right - left);
  g_PortScale.y = static_cast<float>(height) / (bottom - top);
  // The mouse is mapped from the window to the ports through the same factor. With no
  // visible port the factor is meaningless (negative), and no port is there to map to.
  const bool anyPort = right > left && bottom > top;
  ViewPort_SetScale(anyPort ? g_PortScale.x : 1.0f, anyPort ? g_PortScale.y : 1.0f);
}

void Display_FitToRoom() {
  const CRoom* room = CurrentRoom_Get();
  if (!room) return;
  int32_t w = room->width, h = room->height;
  if (room->viewsEnabled) {
    w = h = 8;
    for (const RoomView& view : room->views) {
      if (!view.visible) continue;
      w = std::max(w, view.portX + view.portW);
      h = std::max(h, view.portY + view.portH);
    }
  }
  // Never larger than the window, as the room was drawn before it had a surface: a big
  // room is drawn at the window's resolution, not at its own.
  const GraphicsDevice& device = Graphics_Device();
  if (device.windowWidth > 0) w = std::min(w, device.windowWidth);
  if (device.windowHeight > 0) h = std::min(h, device.windowHeight);
  // The window keeps its size: the room's size is the application surface's, which is
  // drawn scaled into the window.
  ApplicationSurface_Request(std::max(w, 1), std::max(h, 1));
}

void Room_DrawFrame() {
  CRoom* room = CurrentRoom_Get();
  int32_t rw = 0, rh = 0;
  RenderSize(&rw, &rh);
  g_UnbalancedPops = 0;
  const int32_t baseDepth = Surface_StackDepth();
  const bool appSurface = ApplicationSurface_Prepare();
  const AppSurfaceState& application = AppSurface_State();

  Graphics_SetViewport(0, 0, rw, rh);
  View_ApplyDefaultCamera(0, 0, static_cast<float>(rw), static_cast<float>(rh), 0);
  g_PortScale = PortScale{};
  const bool clearDisplay = !room || room->clearDisplayBuffer;
  const bool cleared = Layers_DispatchPreDraw(EVENT_DRAW, EVENT_DRAW_PRE, clearDisplay, WindowColour());
  Run_ApplyPendingChanges();
  // With the application surface the window is cleared in Post-Draw, where it shows
  // around a letterboxed surface; drawn into straight, it is cleared now.
  const bool deferredClear = clearDisplay && !cleared && appSurface && room;
  if (clearDisplay && !cleared && !deferredClear) ClearWithWindowColour();
  if (!room) return;

  if (appSurface) {
    Surface_PushTarget(0, application.surfaceId, -1);
    // The room's picture starts from the window colour every frame, as it does drawn
    // straight into the window: nothing of the last frame shows through.
    if (clearDisplay) ClearWithWindowColour();
  }
  Views_Update();
  if (room->viewsEnabled) {
    if (room->clearViewportBackground) ClearWithWindowColour();
    DrawViews(*room);
  } else {
    DrawWholeRoom(*room);
  }
  if (appSurface) PopDownTo(baseDepth);

  // Post-Draw in window space.
  Graphics_SetViewport(0, 0, rw, rh);
  Graphics_SetupView(0, 0, static_cast<float>(rw), static_cast<float>(rh), 0);
  View_ApplyDefaultCamera(0, 0, static_cast<float>(rw), static_cast<float>(rh), 0);
  const PortScale saved = g_PortScale;
  g_PortScale = PortScale{};
  if (deferredClear) ClearWithWindowColour();
  Dispatch(EVENT_DRAW_POST, kViewsMask);
  g_PortScale = saved;
  Draw_SetDepth(0);

  if (appSurface && application.drawEnabled)
    ApplicationSurface_Draw(application.surfaceId, 0, 0, static_cast<float>(rw), static_cast<float>(rh),
                            application.keepAspect, true);

  DrawGui();

  const int32_t unbalanced = Surface_StackDepth() - baseDepth + g_UnbalancedPops;
  if (unbalanced != 0) {
    ShowRuntimeError("Unbalanced surface stack. You MUST use surface_reset_target() for each set. {%d}\n", unbalanced);
    // The next frame starts from the window again rather than inside the script's
    // surfaces, so the fault is reported once, not every frame.
    while (Surface_StackDepth() > baseDepth) Surface_PopTarget();
    return;
  }
  DrawCursor(rw, rh);
  Room_Extras().viewCurrent = 0;
}

void RoomDraw_PortScale(float* x, float* y) {
  *x = g_PortScale.x;
  *y = g_PortScale.y;
}
