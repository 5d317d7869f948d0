// What the running room's record does not hold yet (see room_state.h).
#include "runner/room/room_state.h"

#include "runner/room/room.h"
#include "runner/script/runner_globals.h"

namespace {

RoomExtraState g_RoomExtras;
RoomRequestState g_RoomTable;

// A run starts with no view drawn, no physics world and no request.
[[maybe_unused]] const bool g_ResetRegistered = RunnerGlobals_AddResetHook([] {
  g_RoomExtras = RoomExtraState{};
  g_RoomTable = RoomRequestState{};
});

}  // namespace

CRoom* CurrentRoom_Get() { return Room_Current().record; }
RoomExtraState& Room_Extras() { return g_RoomExtras; }
RoomRequestState& Room_Requests() { return g_RoomTable; }
