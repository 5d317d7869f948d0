// Room_End and Room_Start: the events and the order of a room's end and start.
#include "runner/app/room_draw.h"
#include "runner/render/camera_manager.h"
#include "runner/app/main_loop.h"
#include "runner/app/room_change.h"
#include "runner/instance/collision_tree.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_types.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/lifecycle.h"
#include "runner/room/room.h"
#include "runner/room/room_run.h"
#include "runner/script/calls.h"
#include "runner/script/compiled_code.h"
#include "runner/script/error_handler.h"
#include "runner/script/runner_globals.h"

namespace {

// Instance flags this sequence reads beyond the named ones.
constexpr uint32_t kFlagCleanUpArmed = 0x4;
constexpr uint32_t kFlagAlreadyCreated = 0x100;
constexpr uint32_t kFlagsSkippedAtCreation = 0x100001;  // dead or deferred-destroyed

bool g_RoomStarted = false;

bool HasCurrentRoom() { return Room_Current().record != nullptr; }

// Applies what the events changed and sweeps the instances they destroyed.
void SettleAfterEvents(bool roomEnding) {
  Run_ApplyPendingChanges();
  RoomRun_RemoveDeadInstances(roomEnding);
}

// Runs one instance code (creation or pre-creation) by code index; an uncaught script
// exception ends the game as it does in an event.
void RunInstanceCode(CObjInstance* instance, int32_t codeIndex) {
  const CompiledCodeEntry* code = CompiledCode_Get(codeIndex);
  if (!code || !code->event) return;
  try {
    code->event(instance, instance);
  } catch (const BkZVKException& exception) {
    HandleUncaughtScriptException(exception.value);
  }
}

// Instance code runs only with a room and, while a room change is pending, only for
// what outlives the change: a persistent instance, a persistent room, a UI-layer instance.
bool MayRunInstanceCode(const CObjInstance* instance) {
  if (!HasCurrentRoom()) return false;
  if (RoomChange_Request() == ROOM_REQUEST_NONE) return true;
  return (instance->instanceFlags & (INSTANCE_FLAG_PERSISTENT | INSTANCE_FLAG_COLLISION_SPACE_1)) != 0 ||
         RoomRun_CurrentIsPersistent();
}

void CreateRoomInstance(CObjInstance* instance) {
  if (instance->instanceFlags & kFlagAlreadyCreated) {
    instance->instanceFlags &= ~kFlagAlreadyCreated;
    return;
  }
  if (instance->instanceFlags & kFlagsSkippedAtCreation) return;
  if (instance->instanceFlags & INSTANCE_FLAG_DEACTIVATED) return;
  Instance_PerformEventSafe(instance, instance, EVENT_PRE_CREATE, 0);
  if (MayRunInstanceCode(instance)) {
    CurrentEventState saved = CurrentEvent();
    CurrentEvent().objectIndex = instance->objectIndex;
    CurrentEvent().type = EVENT_PRE_CREATE;
    CurrentEvent().number = 0;
    RunInstanceCode(instance, instance->state.preCreationCode);
    CurrentEvent() = saved;
  }
  instance->instanceFlags |= kFlagCleanUpArmed;
  Instance_PerformEventSafe(instance, instance, EVENT_CREATE, 0);
  if (MayRunInstanceCode(instance)) RunInstanceCode(instance, instance->state.creationCode);
}

}  // namespace

bool Room_HasStarted() { return g_RoomStarted; }

void Room_ApplyActivationChanges() { RoomRun_ApplyActivationChanges(); }

void Room_End(bool gameEnd) {
  if (!HasCurrentRoom()) return;
  SettleAfterEvents(true);

  // A room change requested during Room End or Game End does not take effect: the
  // request that caused this end comes back afterwards.
  const int32_t remembered = RoomChange_Request();
  RoomChange_Request() = ROOM_REQUEST_NONE;
  Room_PerformEventOnAll(EVENT_OTHER, EVENT_OTHER_ROOM_END);
  SettleAfterEvents(true);
  if (gameEnd) {
    Room_PerformEventOnAll(EVENT_OTHER, EVENT_OTHER_GAME_END);
    // Persistent instances outlive every room, so no room's end gives them their Clean Up.
    if (CRoom* room = Room_Current().record) room->RunPersistentCleanUp();
    SettleAfterEvents(true);
  }
  RoomChange_Request() = remembered;

  Room_ApplyActivationChanges();
  PersistentInstances_Collect(true);
  // The cameras cloned for the room's views go with it unless the room is kept.
  if (CRoom* room = Room_Current().record) {
    for (const RoomView& view : room->views)
      if (ViewCamera* camera = Cameras().GetCamera(view.cameraId)) camera->keepAtRoomEnd = room->persistent;
  }
  Cameras().RoomEnd();
  RoomRun_Leave(RoomRun_CurrentIsPersistent());
  // A persistent room keeps its instances but not their tree entries: the next start
  // rebuilds the trees.
  Collision_ResetTrees();
  Instance_Collections().set.clear();
}

void Room_Start(int32_t roomIndex, bool firstRoom) {
  RoomChange_Request() = ROOM_REQUEST_NONE;
  if (firstRoom && RoomChange_Hooks().clearInput) RoomChange_Hooks().clearInput();

  bool fresh = false;
  if (!RoomRun_Enter(roomIndex, &fresh)) return;
  Collision_RebuildTrees(true);
  PersistentInstances_PlaceInRoom();
  RoomRun_StartLayers();
  Cameras().RoomStart();
  // The application surface takes the new room's size (its ports' with views).
  Display_FitToRoom();

  if (fresh) {
    for (int32_t id : RoomRun_TakeCreationList()) {
      if (CObjInstance* instance = Instance_FindById(id)) CreateRoomInstance(instance);
    }
  }
  SettleAfterEvents(false);
  PersistentInstances_List().count = 0;

  if (firstRoom) {
    Room_PerformEventOnAll(EVENT_OTHER, EVENT_OTHER_GAME_START);
    SettleAfterEvents(false);
  }
  if (fresh) {
    CurrentEventState saved = CurrentEvent();
    CurrentEvent().objectIndex = -1;
    CurrentEvent().type = -2;
    CurrentEvent().number = -1;
    RoomRun_RunCreationCode();
    CurrentEvent() = saved;
  }
  Room_PerformEventOnAll(EVENT_OTHER, EVENT_OTHER_ROOM_START);
  SettleAfterEvents(false);
  g_RoomStarted = true;
}
