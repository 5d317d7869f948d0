// Run_Start, Run_StartGame and Run_EndGame: entering the first room and leaving the last.
#include "runner/base/timing.h"
#include "runner/script/game_speed.h"
#include "runner/app/game_data.h"
#include "runner/app/main_loop.h"
#include "runner/app/room_change.h"
#include "runner/app/runner_process.h"
#include "runner/app/startup.h"
#include "runner/app/window.h"
#include "runner/extension/extension_package.h"
#include "runner/instance/lifecycle.h"
#include "runner/instance/object_lists.h"
#include "runner/room/high_score.h"
#include "runner/room/layer_pending.h"
#include "runner/room/room.h"
#include "runner/room/room_run.h"
#include "runner/script/calls.h"
#include "runner/script/error_handler.h"
#include "runner/script/runner_globals.h"
#include "runner/base/console.h"
#include "runner/value/gc.h"

void Run_Start() {
  if (!Runner_IsRunning()) {
    Runner_SetRunning(true);
    Run_StartGame(false);
  }
  const int64_t now = Timing_Microseconds();
  GameSpeed_Reset(GameSpeed_Global());
  Frame_Counters().frameClockStart = now;
  Window_PumpMessages();
  ReleaseConsole_Printf("**********************************.\n");
  ReleaseConsole_Printf("Entering main loop.\n");
  ReleaseConsole_Printf("**********************************.\n");
}

bool Run_StartGame(bool restart) {
  ReleaseConsole_Printf("Done g_EffectsManager.Init()\n");
  ReleaseConsole_Printf("Done RenderStateManager\n");
  ObjectLists_Build();
  ReleaseConsole_Printf("Done ObjectLists\n");
  // Without its extensions the game cannot start: no room is entered and the run ends.
  if (!Extension_Initialize()) {
    Runner_SetRunning(false);
    return false;
  }
  ReleaseConsole_Printf("Done Extension_Initialize\n");
  PersistentInstanceList& persistent = PersistentInstances_List();
  if (persistent.count > 0) {
    ReleaseConsole_Printf("Doing Persistent Instances\n");
    ReleaseConsole_Printf("Done Persistent Instances\n");
  }
  // A start from scratch carries nothing over; a restart keeps the persistent instances
  // and the layers that belong to the game, which hold the UI-layer instances' elements.
  if (!restart) {
    PersistentInstances_Free();
    Layers_FreePending();
  }

  const int32_t request = RoomChange_Request();
  if (request == ROOM_REQUEST_END_GAME || request == ROOM_REQUEST_ABORT_GAME) {
    DebugConsole_Printf("Game ended before loading first room\n");
    Runner_SetRunning(false);
    return false;
  }
  int32_t firstRoom = request;
  if (request == ROOM_REQUEST_RESTART_GAME || request == ROOM_REQUEST_NONE || request < 0)
    firstRoom = RoomOrder_GetFirst();
  ReleaseConsole_Printf("About to startroom\n");
  Room_Start(firstRoom, true);
  // Creation code of the first room may already ask for another room.
  if (RoomChange_Request() >= 0) Room_Switch(RoomChange_Request());
  return true;
}

void Run_EndGame() {
  try {
    Room_End(true);
    // The game-end events may still have added a score.
    HighScore_Save();
    RoomRun_FreeAll();
    // A finalisation function that cannot be found skips the rest of the clean-up.
    if (!Extension_Finalize()) return;
    Window_SetCursor(0);
    // Sounds and render state join here with their layers.
    GC_CollectAll();
  } catch (const BkZVKException& exception) {
    HandleUncaughtScriptException(exception.value);
  }
}
