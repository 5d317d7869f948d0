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
#include "runner/script/compiled_code.h"
#include "runner/value/gc.h"
#include "runner/value/object.h"
#include "test_startup_fixture.h"

namespace {

void Note(const char* event) { AppEvents().entries.push_back(std::string(event) + " " + std::to_string(Room_Current().index)); }
void RunnerCleanUp(BkObjectBase*, BkObjectBase*) { Note("CleanUp"); }
void CarriedCleanUp(BkObjectBase*, BkObjectBase*) { Note("CarriedCleanUp"); }

// What the room creation code saw as self and other.
struct CreationCodeSelf {
  BkObjectBase* self = nullptr;
  BkObjectBase* other = nullptr;
  bool selfIsStruct = false;
};
CreationCodeSelf g_CreationCodeSelf;
void RecordCreationCodeSelf(BkObjectBase* self, BkObjectBase* other) {
  g_CreationCodeSelf.self = self;
  g_CreationCodeSelf.other = other;
  g_CreationCodeSelf.selfIsStruct = self && self->objectKind == OBJECT_KIND_STRUCT;
}

// Both objects of the test game with a Clean Up event.
datafile::GameDescription WithCleanUp(datafile::GameDescription game) {
  game.objects[0].events.push_back({12, 0, "zvk_Object_oAppRunner_CleanUp_0"});
  game.objects[1].events.push_back({12, 0, "zvk_Object_oAppCarried_CleanUp_0"});
  return game;
}

}  // namespace

ZVK_OBJECT_EVENT(oAppRunner, CleanUp, 0, RunnerCleanUp);
ZVK_OBJECT_EVENT(oAppCarried, CleanUp, 0, CarriedCleanUp);
static const CompiledCodeRegistration recordingRoomCode{"zvk_Room_rApp0_RecordsSelf", nullptr, RecordCreationCodeSelf};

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

TEST_F(RoomChange, LeavingAPersistentRoomSetsItsInstancesAsideUntilItIsEnteredAgain) {
  datafile::GameDescription game = AppGameDescription({1, 0});
  game.rooms[0].persistent = true;
  ASSERT_TRUE(Start(game));
  CObjInstance* runner = Room_GetActiveInstances()->instances.front();
  const int32_t id = runner->instanceId;
  runner->SetAlarm(0, 2);
  Room_RequestGoto(1, 0);
  Runner_RunFrames(1);
  ASSERT_EQ(Room_Current().index, 1);

  AppEvents().Clear();
  Runner_RunFrames(3);
  // Regression: the left room's instance stayed in its object's instance lists and the id
  // map, so it went on receiving Step and Alarm events in the next room.
  EXPECT_EQ(AppEvents().Count("Step"), 0);
  EXPECT_EQ(AppEvents().Count("Alarm"), 0);
  EXPECT_EQ(Instance_FindById(id), nullptr);

  Room_RequestGoto(0, 0);
  AppEvents().Clear();
  Runner_RunFrames(1);
  ASSERT_EQ(Room_Current().index, 0);
  // Regression: entering the room again did not put its instances back into the id map.
  EXPECT_EQ(Instance_FindById(id), runner);
  EXPECT_EQ(AppEvents().entries, (std::vector<std::string>{"RoomStart 0"}));

  // Its alarm resumes where it stopped: two more steps, and it fires once.
  AppEvents().Clear();
  Runner_RunFrames(2);
  EXPECT_EQ(AppEvents().Count("Step 0"), 2);
  EXPECT_EQ(AppEvents().Count("Alarm 0"), 1);
}

// Regression: room creation code ran with the global object as self (and outside any
// try), so its instance variables landed on the globals.
TEST_F(RoomChange, RoomCreationCodeRunsWithAStructOfItsOwnAsSelfAndOther) {
  datafile::GameDescription game = AppGameDescription({1});
  game.rooms[0].creationCode = "zvk_Room_rApp0_RecordsSelf";
  g_CreationCodeSelf = CreationCodeSelf{};
  ASSERT_TRUE(Start(game));
  EXPECT_NE(g_CreationCodeSelf.self, nullptr);
  EXPECT_NE(g_CreationCodeSelf.self, g_GlobalObject);
  EXPECT_EQ(g_CreationCodeSelf.other, g_CreationCodeSelf.self);
  EXPECT_TRUE(g_CreationCodeSelf.selfIsStruct);
}

// Regression: persistent instances, and the instances of persistent rooms kept for a later
// visit, never received their Clean Up event when the game ended.
TEST_F(RoomChange, TheEndOfTheGameCleansUpPersistentInstancesAndKeptRooms) {
  // Room 0 holds a runner and the persistent instance; room 1 is persistent and holds a
  // runner; room 2 is empty.
  datafile::GameDescription game = WithCleanUp(AppGameDescription({1, 1, 0}, 0));
  game.rooms[1].persistent = true;
  ASSERT_TRUE(Start(game));
  AppEvents().Clear();
  Room_RequestGoto(1, 0);
  Runner_RunFrames(1);
  // Room 0 is freed: its runner gets its Clean Up, the persistent instance moves on.
  EXPECT_EQ(AppEvents().Count("CleanUp"), 1);
  EXPECT_EQ(AppEvents().Count("CarriedCleanUp"), 0);
  Room_RequestGoto(2, 0);
  Runner_RunFrames(1);
  ASSERT_EQ(Room_Current().index, 2);
  // Room 1 is kept: nothing of it is cleaned up yet.
  EXPECT_EQ(AppEvents().Count("CleanUp"), 1);

  AppEvents().Clear();
  EXPECT_EQ(Runner_Shutdown(), 0);
  EXPECT_EQ(AppEvents().Count("CarriedCleanUp"), 1);
  EXPECT_EQ(AppEvents().Count("CleanUp"), 1);  // the runner of the kept room 1
}

}  // namespace
