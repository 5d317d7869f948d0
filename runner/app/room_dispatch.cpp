// Run_DispatchRoomChange and Room_Switch.
#include "runner/app/game_data.h"
#include "runner/app/main_loop.h"
#include "runner/app/room_change.h"
#include "runner/app/runner_process.h"
#include "runner/app/startup.h"
#include "runner/builtins/platform_state.h"
#include "runner/instance/lifecycle.h"
#include "runner/room/room.h"
#include "runner/script/debug_log.h"

namespace {

RoomChangeHooks g_Hooks;
// The debugger's log kind for room switches.
constexpr int kDebugLogKindRoomSwitch = 2;

}  // namespace

RoomChangeHooks& RoomChange_Hooks() { return g_Hooks; }

bool Run_DispatchRoomChange() {
  const int32_t request = RoomChange_Request();
  switch (request) {
    case ROOM_REQUEST_END_GAME:
    case ROOM_REQUEST_ABORT_GAME:
      Runner_SetRunning(false);
      return true;
    case ROOM_REQUEST_LOAD_GAME:
      RoomChange_Request() = ROOM_REQUEST_NONE;
      if (g_Hooks.clearInput) g_Hooks.clearInput();
      if (g_Hooks.queueGameLoad) g_Hooks.queueGameLoad();
      return false;
    case ROOM_REQUEST_NONE:
      return false;
    case ROOM_REQUEST_RESTART_GAME:
      Run_EndGame();
      GuiSize_Reset();
      VirtualKeys_Clear();
      // Gamepad discovery events and the debugger's re-arm join here with those layers.
      Run_StartGame(true);
      return false;
    default:
      if (request >= 0) {
        Room_Switch(request);
      } else {
        // No such request exists; drop it rather than stop every later frame early.
        RoomChange_Request() = ROOM_REQUEST_NONE;
      }
      return false;
  }
}

void Room_Switch(int32_t roomIndex) {
  if (GameData_Header().debugOff == 0) {
    const char* from = Room_GetName(Room_Current().index);
    const char* to = Room_GetName(roomIndex);
    DebugLog_Add(kDebugLogKindRoomSwitch, "Room switch from %s to %s", from ? from : "", to ? to : "");
  }
  Room_End(false);
  Room_Start(roomIndex, false);
}
