// Run_Update: the stages of one update of the game world, and the deferred changes
// applied after each of them.
#include <vector>

#include "runner/app/main_loop.h"
#include "runner/instance/collision_tree.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_types.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/lifecycle.h"
#include "runner/instance/room_instances.h"
#include "runner/instance/step_passes.h"
#include "runner/room/room.h"
#include "runner/room/room_run.h"

namespace {

UpdateStageObserver g_StageObserver = nullptr;

// What the first stage learns about the room's instances for the later ones.
struct UpdateScan {
  bool anyTimeline = false;
  bool anyPath = false;
};

std::vector<CObjInstance*> ActiveSnapshot() {
  RoomInstanceList* list = Room_GetActiveInstances();
  return list ? list->instances.ToVector() : std::vector<CObjInstance*>{};
}

void EnterStage(int32_t stage) {
  if (g_StageObserver) g_StageObserver(stage);
}

// The check after a stage: apply what event code changed, and stop the update when a
// room change is now pending.
bool ApplyAndContinue() {
  Run_ApplyPendingChanges();
  return !RoomChange_IsPending();
}

UpdateScan PreviousPositionsAndImages() {
  UpdateScan scan;
  for (CObjInstance* instance : ActiveSnapshot()) {
    if (!instance->IsActive()) continue;
    instance->state.xprevious = instance->x;
    instance->state.yprevious = instance->y;
    if (instance->state.pathTimeline) {
      PathTimelineState& record = *instance->state.pathTimeline;
      record.pathPositionPrevious = record.pathPosition;
      if (record.pathIndex >= 0) scan.anyPath = true;
    }
    Instance_AdvanceImage(instance);
    if (instance->instanceFlags & INSTANCE_FLAG_TIMELINE_RUNNING) scan.anyTimeline = true;
  }
  return scan;
}

// Friction and gravity, the path, then the move by the velocity. An instance made during
// this stage does not move in it (its end of path is not reported either).
void Motion() {
  for (CObjInstance* instance : ActiveSnapshot()) {
    if (!instance->IsActive()) continue;
    instance->ApplyFrictionAndGravity();
    if (Instance_ComputePathPosition(instance))
      Instance_PerformEventSafe(instance, instance, EVENT_OTHER, EVENT_OTHER_END_OF_PATH);
    if (!instance->IsActive()) continue;
    instance->SetPosition(instance->x + instance->state.hspeed, instance->y + instance->state.vspeed);
  }
}

bool CurrentRoomHasPhysicsWorld() {
  const CRoom* record = Room_Current().record;
  return record && record->physicsWorld;
}

}  // namespace

void Run_SetStageObserver(UpdateStageObserver observer) { g_StageObserver = observer; }

void Run_ApplyPendingChanges() {
  // The room's lists are walked only when some instance changed its activation: this
  // runs after every stage, and most stages change nothing.
  if (!Instance_Collections().set.empty()) RoomRun_ApplyActivationChanges();
  PendingObjectChanges_CommitAll();
  RoomRun_ApplyDepthChanges();
  // Particle systems and layer elements waiting for removal, and the audio layer's
  // deferred work, join here once those subsystems exist.
}

void Run_Update() {
  EnterStage(1);
  const UpdateScan scan = PreviousPositionsAndImages();
  EnterStage(2);
  RoomRun_UpdateLayers();
  EnterStage(3);
  EventPass_Step(EVENT_STEP_BEGIN);
  if (!ApplyAndContinue()) return;
  EnterStage(4);  // network socket events, once the network layer exists
  if (!ApplyAndContinue()) return;
  EnterStage(5);
  if (scan.anyTimeline) EventPass_Timelines();
  if (!ApplyAndContinue()) return;
  EnterStage(6);
  EventPass_TimeSources();
  if (!ApplyAndContinue()) return;
  EnterStage(7);
  EventPass_Alarms();
  if (!ApplyAndContinue()) return;
  EnterStage(8);  // keyboard events, once the input layer exists
  if (!ApplyAndContinue()) return;
  EnterStage(9);  // joystick events
  if (!ApplyAndContinue()) return;
  EnterStage(10);  // mouse events
  if (!ApplyAndContinue()) return;
  EnterStage(11);
  EventPass_Step(EVENT_STEP_NORMAL);
  if (!ApplyAndContinue()) return;
  EnterStage(12);  // sequence broadcast messages
  EnterStage(13);
  // A room with a physics world moves its instances by the world's step, which joins
  // here with the physics layer.
  const bool physicsStepped = CurrentRoomHasPhysicsWorld();
  if (!physicsStepped) Motion();
  if (!ApplyAndContinue()) return;
  EnterStage(14);
  EventPass_Boundaries();
  if (!ApplyAndContinue()) return;
  EnterStage(15);
  EventPass_AsyncResults();
  if (!ApplyAndContinue()) return;
  EnterStage(16);
  // A physics world reports its contacts itself.
  if (!physicsStepped) Collision_RunPairPass();
  if (!ApplyAndContinue()) return;
  EnterStage(17);
  EventPass_Step(EVENT_STEP_END);
  if (!ApplyAndContinue()) return;
  EnterStage(18);  // particle systems
  EnterStage(19);  // the wallpaper link
}
