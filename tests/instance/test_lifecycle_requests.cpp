// Room requests and the end of the game: each only writes the room-change request (and
// reports what is wrong), and the game-end code runs once.
#include "runner/script/compiled_code.h"
#include "runner/value/gc.h"
#include "tests/instance/lifecycle_world.h"

namespace {

int g_GameEndRuns = 0;
BkObjectBase* g_GameEndSelf = nullptr;

// A game-end entry that also asks for the end of the game, as a script calling game_end would.
void GameEndEntry(BkObjectBase* self, BkObjectBase*) {
  ++g_GameEndRuns;
  g_GameEndSelf = self;
  Game_RequestEnd();
}
const CompiledCodeRegistration kGameEndEntry{"zvk_GlobalScript_testGameEnd", nullptr, GameEndEntry};

class RoomRequests : public LifecycleWorld {
 protected:
  int32_t second = -1, third = -1;
  void SetUp() override {
    LifecycleWorld::SetUp();
    Room_AddNamed("rSecond");
    Room_AddNamed("rThird");
    second = Room_FindByName("rSecond");
    third = Room_FindByName("rThird");
    g_GameEndRuns = 0;
    g_GameEndSelf = nullptr;
  }
  void TearDown() override {
    CompiledCode_ClearTable();
    LifecycleWorld::TearDown();
  }
  void EnterRoom(int32_t index) {
    Room_Current().index = index;
    Room_Current().record = Room_GetByIndex(index);
  }
};

TEST_F(RoomRequests, GotoAnExistingRoomRequestsItAndResetsTheTransition) {
  ClassicGame_State().transitionKind = 5;
  Room_RequestGoto(third, 9);
  EXPECT_EQ(RoomChange_Request(), third);
  EXPECT_EQ(ClassicGame_State().transitionKind, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(RoomRequests, GotoAMissingRoomReportsItAndEndsTheGame) {
  Room_RequestGoto(40, 0);
  EXPECT_EQ(errors.only(), "Unexisting room number: 40");
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_ABORT_GAME);
}

TEST_F(RoomRequests, NextAndPreviousFollowTheRoomOrder) {
  EnterRoom(second);
  Room_RequestNext();
  EXPECT_EQ(RoomChange_Request(), third);
  Room_RequestPrevious();
  EXPECT_EQ(RoomChange_Request(), roomIndex);
  EXPECT_TRUE(errors.empty());
}

// A script may catch the error (it is thrown in a running game): the request must already
// be the end of the game when the error is raised, never the missing room.
TEST_F(RoomRequests, TheEndIsRequestedBeforeTheErrorIsRaised) {
  struct Seen {
    std::vector<int32_t> requests;
  } seen;
  RuntimeError_SetObserver(
      [](const char*, void* user) { static_cast<Seen*>(user)->requests.push_back(RoomChange_Request()); }, &seen);
  Room_RequestGoto(40, 0);
  EnterRoom(third);
  Room_RequestNext();
  EnterRoom(roomIndex);
  Room_RequestPrevious();
  errors.Resume();
  EXPECT_EQ(seen.requests, std::vector<int32_t>(3, ROOM_REQUEST_ABORT_GAME));
}

// The room order of a game need not be the order of its room indices.
TEST_F(RoomRequests, NextAndPreviousFollowAnOrderUnlikeTheIndices) {
  RoomOrder_Set({third, roomIndex, second});
  EnterRoom(roomIndex);
  Room_RequestNext();
  EXPECT_EQ(RoomChange_Request(), second);
  Room_RequestPrevious();
  EXPECT_EQ(RoomChange_Request(), third);
  EXPECT_TRUE(errors.empty());
  // A room outside the order (made at run time) goes on to the order's second room.
  RoomOrder_Set({third, second});
  Room_RequestNext();
  EXPECT_EQ(RoomChange_Request(), second);
}

TEST_F(RoomRequests, NextAfterTheLastAndPreviousBeforeTheFirstEndTheGameAfterTheError) {
  struct Case {
    const char* name;
    bool last;
    void (*request)();
    const char* message;
  };
  const Case cases[] = {
      {"next in the last room", true, Room_RequestNext, "Moving to next room after the last room."},
      {"previous in the first room", false, Room_RequestPrevious, "Moving to previous room before the first room."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    RoomChange_Request() = ROOM_REQUEST_NONE;
    EnterRoom(c.last ? third : roomIndex);
    c.request();
    EXPECT_EQ(errors.only(), c.message);
    EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_ABORT_GAME);
  }
}

TEST_F(RoomRequests, RestartRequestsTheRestart) {
  Game_RequestRestart();
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_RESTART_GAME);
}

TEST_F(RoomRequests, AGotoAfterTheGameEndedOnlyWritesTheConsoleLine) {
  for (int32_t ending : {ROOM_REQUEST_END_GAME, ROOM_REQUEST_ABORT_GAME}) {
    DebugConsoleRecorder console;
    RoomChange_Request() = ending;
    Room_RequestGoto(second, 0);
    EXPECT_EQ(RoomChange_Request(), ending);
    EXPECT_EQ(console.text, "Unable to change room when exiting the game\n");
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(RoomRequests, GameEndRunsItsCodeOnceWithTheGlobalObjectAndRequestsTheEnd) {
  ASSERT_TRUE(CompiledCode_Bind(3, "zvk_GlobalScript_testGameEnd"));
  GameEnd_SetCodeList({3, 3});
  Game_RequestEnd();
  // The entry's own request for the end does nothing while the list runs.
  EXPECT_EQ(g_GameEndRuns, 2);
  EXPECT_EQ(g_GameEndSelf, g_GlobalObject);
  EXPECT_EQ(GameEnd_CodeCount(), -1);
  EXPECT_FALSE(Lifecycle_State().gameEndRunning);
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_END_GAME);
  Game_RequestEnd();
  EXPECT_EQ(g_GameEndRuns, 2) << "the list never runs twice";
}

TEST_F(RoomRequests, GameEndDoesNothingWhileTheDebuggerRestartsTheGame) {
  ASSERT_TRUE(CompiledCode_Bind(0, "zvk_GlobalScript_testGameEnd"));
  GameEnd_SetCodeList({0});
  Lifecycle_State().debuggerRestartInProgress = true;
  Game_RequestEnd();
  EXPECT_EQ(g_GameEndRuns, 0);
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_NONE);
}

}  // namespace
