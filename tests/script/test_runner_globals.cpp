// The runner's start values: RunnerGlobals_Free puts back the records it keeps and the
// records other layers keep for the runner (input, the room's extras, the display).
#include <gtest/gtest.h>

#include "runner/draw/display_state.h"
#include "runner/input/input_state.h"
#include "runner/room/room_state.h"
#include "runner/script/runner_globals.h"

namespace {

// Regression: these records moved out of the runner's globals into their subsystems; a
// run must still start from their defaults, or the next run reads the last run's keys,
// view, request and application surface.
TEST(RunnerGlobals, FreeResetsTheRecordsOtherLayersKeepForTheRunner) {
  RunnerGlobals_Init();
  Input_State().key = 65;
  Input_State().mouseButton[3] = 2;
  Input_State().typed = {104, 105};
  Room_Extras().viewCurrent = 5;
  Room_Requests().requestedRoom = 7;
  Display_State().fontTexturePageSize = 512;
  AppSurface_State().surfaceId = 3;
  AppSurface_State().enabled = false;

  RunnerGlobals_Free();

  EXPECT_EQ(Input_State().key, 0);
  EXPECT_EQ(Input_State().mouseButton[3], 0);
  EXPECT_TRUE(Input_State().typed.empty());
  EXPECT_EQ(Room_Extras().viewCurrent, 0);
  EXPECT_EQ(Room_Requests().requestedRoom, -1);
  EXPECT_EQ(Display_State().fontTexturePageSize, 2048);
  EXPECT_EQ(AppSurface_State().surfaceId, kNoApplicationSurface);
  EXPECT_TRUE(AppSurface_State().enabled);
}

// A record registered for reset is reset by every Free, once per registration.
TEST(RunnerGlobals, RegisteredResetRunsOnEveryFree) {
  static int resets = 0;
  resets = 0;
  RunnerGlobals_AddResetHook([] { ++resets; });
  RunnerGlobals_Init();
  RunnerGlobals_Free();
  RunnerGlobals_Init();
  RunnerGlobals_Free();
  EXPECT_EQ(resets, 2);
}

}  // namespace
