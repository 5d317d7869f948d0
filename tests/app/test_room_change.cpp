// Room changes as the frame dispatches them: the order of the room end and start events,
// requests made while a room ends, the end and restart of the game, persistent instances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/app/room_change.h"
#include "runner/app/runner_process.h"
#include "runner/app/runner_session.h"
#include "runner/instance/instance.h"
#include "runner/instance/lifecycle.h"
#include "runner/instance/room_instances.h"
#include "runner/room/room.h"
#include "test_startup_fixture.h"

namespace {

using RoomChange = AppSession;

TEST_F(RoomChange, GotoEndsTheRoomThenStartsTheNextWithoutGameStart) {
  ASSERT_TRUE(Start(AppGameDescription({1, 2})));
  AppActions().onStep = [] { Room_RequestGoto(1, 0); };
  AppEvents().Clear();
  EXPECT_EQ(Runner_RunFrames(1), 1);
  AppActions().onStep = nullptr;
  EXPECT_EQ(Room_Current().index, 1);
  EXPECT_EQ(AppEvents().entries, (std::vector<std::string>{"Step 0", "RoomEnd 0", "Create 1", "Create 1",
                                                             "RoomStart 1", "RoomStart 1"}));
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_NONE);
}

// A request made by a Room End handler must not replace the one that ended the room.
TEST_F(RoomChange, RequestDuringRoomEndDoesNotTakeEffect) {
  ASSERT_TRUE(Start(AppGameDescription({1, 1, 1})));
  AppActions().onStep = [] { Room_RequestGoto(1, 0); };
  AppActions().onRoomEnd = [] { Room_RequestGoto(2, 0); };
  Runner_RunFrames(1);
  AppActions() = AppEventActions{};
  EXPECT_EQ(Room_Current().index, 1);
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_NONE);
}

TEST_F(RoomChange, GameEndRequestStopsTheLoopAndRunsGameEndOnce) {
  ASSERT_TRUE(Start(AppGameDescription({2})));
  AppActions().onStep = [] { Game_RequestEnd(); };
  AppEvents().Clear();
  EXPECT_EQ(Runner_RunFrames(10), 1);
  EXPECT_FALSE(Runner_SessionRunning());
  AppActions().onStep = nullptr;
  EXPECT_EQ(Runner_Shutdown(), 0);
  EXPECT_EQ(AppEvents().Count("RoomEnd"), 2);
  EXPECT_EQ(AppEvents().Count("GameEnd"), 2);
}

TEST_F(RoomChange, RestartEndsTheGameAndStartsTheFirstRoomAgain) {
  ASSERT_TRUE(Start(AppGameDescription({1, 1})));
  Room_RequestGoto(1, 0);
  Runner_RunFrames(1);
  ASSERT_EQ(Room_Current().index, 1);
  AppEvents().Clear();
  Game_RequestRestart();
  Runner_RunFrames(1);
  EXPECT_EQ(Room_Current().index, 0);
  EXPECT_TRUE(Runner_SessionRunning());
  EXPECT_EQ(AppEvents().entries,
            (std::vector<std::string>{"RoomEnd 1", "GameEnd 1", "Create 0", "GameStart 0", "RoomStart 0"}));
}

TEST_F(RoomChange, DispatchTable) {
  ASSERT_TRUE(Start(AppGameDescription({1})));
  const struct {
    int32_t request;
    bool gameEnds;
    int32_t requestAfter;
  } cases[] = {
      {ROOM_REQUEST_NONE, false, ROOM_REQUEST_NONE},
      {ROOM_REQUEST_LOAD_GAME, false, ROOM_REQUEST_NONE},
      {ROOM_REQUEST_END_GAME, true, ROOM_REQUEST_END_GAME},
      {ROOM_REQUEST_ABORT_GAME, true, ROOM_REQUEST_ABORT_GAME},
  };
  for (const auto& c : cases) {
    Runner_SetRunning(true);
    RoomChange_Request() = c.request;
    EXPECT_EQ(Run_DispatchRoomChange(), c.gameEnds) << c.request;
    EXPECT_EQ(Runner_IsRunning(), !c.gameEnds) << c.request;
    EXPECT_EQ(RoomChange_Request(), c.requestAfter) << c.request;
  }
  RoomChange_Request() = ROOM_REQUEST_NONE;
  Runner_SetRunning(true);
}

TEST_F(RoomChange, PersistentInstanceTravelsToTheNextRoom) {
  ASSERT_TRUE(Start(AppGameDescription({1, 1}, 0)));
  Room_RequestGoto(1, 0);
  AppEvents().Clear();
  Runner_RunFrames(1);
  ASSERT_EQ(Room_Current().index, 1);
  // The carried instance is in the new room and gets its Room Start there.
  EXPECT_EQ(AppEvents().Count("CarriedRoomStart 1"), 1);
  AppEvents().Clear();
  Runner_RunFrames(1);
  EXPECT_EQ(AppEvents().Count("CarriedStep 1"), 1);
  EXPECT_EQ(AppEvents().Count("Step 1"), 1);
}

}  // namespace
