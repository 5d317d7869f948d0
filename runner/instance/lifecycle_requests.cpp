// The end of the game and the room requests: each only writes the room-change request,
// which the frame acts on after the current update stage.
#include <vector>

#include "runner/instance/lifecycle.h"
#include "runner/room/room.h"
#include "runner/script/calls.h"
#include "runner/script/compiled_code.h"
#include "runner/script/error_handler.h"
#include "runner/script/runner_globals.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/value/gc.h"
#include "runner/room/room_state.h"

namespace {

struct GameEndList {
  int32_t count = 0;  // -1 once the list has run
  std::vector<int32_t> codeIndices;
};

GameEndList& GameEndCode() {
  static GameEndList list;
  return list;
}

bool GameIsEnding() {
  const int32_t request = RoomChange_Request();
  return request == ROOM_REQUEST_END_GAME || request == ROOM_REQUEST_ABORT_GAME;
}

// The data file lists global scripts, compiled as functions; code compiled as an event
// runs the same way, without a result.
void RunGameEndEntry(int32_t codeIndex) {
  const CompiledCodeEntry* entry = CompiledCode_Get(codeIndex);
  if (!entry || (!entry->function && !entry->event)) return;
  BkValue result;
  result.flags = 0;
  BkValue_SetUndefined(result);
  try {
    if (entry->function)
      entry->function(g_GlobalObject, g_GlobalObject, &result, 0, nullptr);
    else
      entry->event(g_GlobalObject, g_GlobalObject);
  } catch (const BkZVKException& exception) {
    UncaughtException_Report(exception.value);
  }
  BkValue_Free(result);
}

}  // namespace

// Kept in the room table's request field, which the room builtins already read.
int32_t& RoomChange_Request() { return Room_Requests().requestedRoom; }

bool RoomChange_IsPending() { return Room_Requests().requestedRoom != ROOM_REQUEST_NONE; }

void GameEnd_SetCodeList(const std::vector<int32_t>& codeIndices) {
  GameEndList& list = GameEndCode();
  list.codeIndices = codeIndices;
  list.count = static_cast<int32_t>(codeIndices.size());
}

int32_t GameEnd_CodeCount() { return GameEndCode().count; }

void Game_RequestEnd() {
  LifecycleState& lifecycle = Lifecycle_State();
  if (lifecycle.debuggerRestartInProgress || lifecycle.gameEndRunning) return;
  lifecycle.gameEndRunning = true;
  GameEndList& list = GameEndCode();
  for (int32_t i = 0; i < list.count; ++i) RunGameEndEntry(list.codeIndices[static_cast<size_t>(i)]);
  list.count = -1;
  lifecycle.gameEndRunning = false;
  RoomChange_Request() = ROOM_REQUEST_END_GAME;
}

void Game_RequestRestart() { RoomChange_Request() = ROOM_REQUEST_RESTART_GAME; }

void Room_RequestGoto(int32_t roomIndex, int32_t /*transitionKind*/) {
  if (GameIsEnding()) {
    DebugConsole_Printf("Unable to change room when exiting the game\n");
    return;
  }
  ClassicGame_State().transitionKind = 0;
  if (!Room_Exists(roomIndex)) {
    // The game ends whether or not a script catches the error: a caught error must not
    // leave a request for a room that does not exist.
    RoomChange_Request() = ROOM_REQUEST_ABORT_GAME;
    ShowRuntimeError("Unexisting room number: %d", roomIndex);
    return;
  }
  RoomChange_Request() = roomIndex;
}

void Room_RequestNext() {
  const int32_t current = Room_Current().index;
  if (current == RoomOrder_GetLast()) {
    RoomChange_Request() = ROOM_REQUEST_ABORT_GAME;
    ShowRuntimeError("Moving to next room after the last room.");
    return;
  }
  Room_RequestGoto(RoomOrder_Next(current), 0);
}

void Room_RequestPrevious() {
  const int32_t current = Room_Current().index;
  if (current == RoomOrder_GetFirst()) {
    RoomChange_Request() = ROOM_REQUEST_ABORT_GAME;
    ShowRuntimeError("Moving to previous room before the first room.");
    return;
  }
  Room_RequestGoto(RoomOrder_Previous(current), 0);
}
