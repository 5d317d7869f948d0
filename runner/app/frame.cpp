// Run_Frame and its parts outside the update: input, draw and the collector step.
#include "runner/script/runner_globals.h"
#include "runner/app/main_loop.h"
#include "runner/app/room_draw.h"

#include "runner/script/game_speed.h"
#include "runner/input/input_state.h"
#include "runner/builtins/platform_state.h"
#include "runner/instance/lifecycle.h"
#include "runner/os/os_window.h"
#include "runner/render/display_reset.h"
#include "runner/render/graphics_core.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/transform.h"
#include "runner/room/layer_element_pending.h"
#include "runner/room/room_run.h"
#include "runner/value/gc.h"
#include "runner/texture/texture_load_manager.h"

namespace {

FrameLoopState g_Loop;
RollbackFrameCallback g_RollbackCallback = nullptr;
// The record handed to the rollback layer's callback; it only needs a stable address.
struct RollbackFrameRecord {
  int64_t frame = 0;
} g_RollbackRecord;

constexpr int32_t kCollectorStepRequest = -1;  // a budgeted step of the usual generation
constexpr double kDefaultGameSpeed = 60.0;

// Another window has the focus and the game pauses then.
bool PausedForFocus() { return g_Loop.pauseWhenUnfocused && OsWindow_Exists() && !OsWindow_HasFocus(); }

}  // namespace

FrameLoopState& FrameLoop_State() { return g_Loop; }

void Game_Prepare() {
  GameSpeed_SetFps(GameSpeed_Global(), kDefaultGameSpeed);
  g_Loop = FrameLoopState{};
}

void Run_FrameBegin() {
  // Every requested state reaches the device again at the start of each frame's work.
  RenderStates().ApplyAll();
  Graphics_StepPendingReset();
  Graphics_StartFrame();
}

void Run_FrameInput() {
  // The pause event lasts the one frame after the focus went to another application.
  PauseEvent_Step();
}

void Run_Draw() {
  if (RoomChange_IsPending()) return;
  // Texture loads move on one step a frame, before anything draws.
  TextureLoadManager_Global().Update();
  RoomRun_RemoveDeadInstances(false);
  if (g_Loop.drawEnabled) {
    Room_DrawFrame();
  }
  // The cursor sprite animates one image a frame.
  ++ClassicGame_State().cursorSpriteFrame;
  Run_ApplyPendingChanges();
  ++g_Loop.drawnFrames;
}

void Run_CollectGarbage() {
  if (RoomChange_IsPending()) return;
  GC_Step(kCollectorStepRequest);
}

void Run_Frame() {
  if (g_RollbackCallback) {
    g_RollbackCallback(&g_RollbackRecord);
    return;
  }
  Run_FrameBegin();
  Run_FrameInput();
  if (!PausedForFocus()) {
    Run_Update();
    if (!RoomChange_IsPending()) {
      Run_Draw();
      Run_CollectGarbage();
    }
  }
  // Elements destroyed by builtins during the frame leave their room now.
  LayerElements_RemovePending();
  // Pressed and released keys and buttons last one frame, whichever way it ended.
  Input_StepEnd();
}

void Rollback_SetStateCallback(RollbackFrameCallback callback) { g_RollbackCallback = callback; }
void* Rollback_GetFrameRecord() { return &g_RollbackRecord; }
