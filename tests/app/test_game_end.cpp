// The game and room builtins in a running game: game_end ends the game after the frame
// with the exit code the process returns, once even when the game-end code calls it
// again; the room builtins change rooms after the stage that asked, to the right room;
// a room that does not exist ends the game through the error path.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runner/app/runner_session.h"
#include "runner/builtins/game_room_builtins.h"
#include "runner/instance/lifecycle.h"
#include "runner/room/room.h"
#include "runner/script/calls.h"
#include "runner/script/compiled_code.h"
#include "runner/base/console.h"
#include "runner/value/builtin_table.h"
#include "test_startup_fixture.h"
#include "support/console_recorder.h"
#include "support/test_values.h"

namespace {

BkValue RoomRef(int32_t index) { return tv::Ref(REFTYPE_ROOM, index); }

// Calls a builtin by name as compiled code does.
void CallGameBuiltin(const char* name, std::vector<BkValue> arguments = {}) {
  int32_t index = -1;
  ASSERT_TRUE(Function_IndexFromName(name, &index)) << name;
  std::vector<BkValue*> pointers;
  for (BkValue& v : arguments) pointers.push_back(&v);
  BkValue result;
  result.flags = 0;
  BkValue_SetUndefined(result);
  CallBuiltinByIndex(nullptr, nullptr, &result, static_cast<int>(arguments.size()), index, pointers.data());
  BkValue_Free(result);
}

int& GameEndCodeRuns() {
  static int runs = 0;
  return runs;
}

// The game-end code entry of the test game: asks for exit code 3 while the game ends.
BkValue* GameEndProbe(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) {
  ++GameEndCodeRuns();
  CallGameBuiltin("game_end", {tv::Real(3)});
  return result;
}

}  // namespace

static const CompiledCodeRegistration gameEndProbe{"zvk_GlobalScript_GameEndProbe", GameEndProbe, nullptr};

namespace {

class GameEndInGame : public AppSession {
 protected:
  // The release console is taken after the start-up, which sets up the runner's own.
  bool StartRecording(datafile::GameDescription game, const char* commandLine = nullptr) {
    GameEndCodeRuns() = 0;
    if (!Start(game, commandLine)) return false;
    previous_ = ReleaseConsole_Set(&release_);
    return true;
  }
  void TearDown() override {
    AppSession::TearDown();
    if (previous_) ReleaseConsole_Set(previous_);
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  ConsoleText release_;
  tagIConsole* previous_ = nullptr;
};

TEST_F(GameEndInGame, GameEndFromAnEventEndsTheGameWithItsExitCode) {
  ASSERT_TRUE(StartRecording(AppGameDescription({2})));
  AppActions().onStep = [] { CallGameBuiltin("game_end", {tv::Real(5)}); };
  AppEvents().Clear();
  EXPECT_EQ(Runner_RunFrames(10), 1);
  EXPECT_FALSE(Runner_SessionRunning());
  AppActions().onStep = nullptr;
  // The pending end stops the rest of the frame: the second instance has no Step.
  EXPECT_EQ(AppEvents().Count("Step"), 1);
  EXPECT_EQ(release_.text, "###game_end###5\n");
  EXPECT_EQ(Runner_Shutdown(), 5);
  EXPECT_EQ(AppEvents().Count("GameEnd"), 2);
}

TEST_F(GameEndInGame, GameEndInsideTheGameEndCodeOnlyChangesTheExitCode) {
  datafile::GameDescription game = AppGameDescription({1});
  game.gameEnd = {"zvk_GlobalScript_GameEndProbe"};
  ASSERT_TRUE(StartRecording(game));
  AppActions().onStep = [] {
    CallGameBuiltin("game_end");
    CallGameBuiltin("game_end");  // twice in one step: the game-end code still runs once
  };
  EXPECT_EQ(Runner_RunFrames(10), 1);
  AppActions().onStep = nullptr;
  EXPECT_EQ(GameEndCodeRuns(), 1);
  EXPECT_EQ(Count(release_.text, "###game_end###"), 2) << release_.text;
  EXPECT_EQ(Count(release_.text, "###game_end###3\n"), 2) << release_.text;
  EXPECT_EQ(Runner_Shutdown(), 3);
  EXPECT_EQ(GameEndCodeRuns(), 1) << "the teardown does not run the list again";
}

TEST_F(GameEndInGame, TheDirectFormEndsTheGameToo) {
  ASSERT_TRUE(StartRecording(AppGameDescription({1})));
  AppActions().onStep = [] {
    BkValue code = tv::Real(9);
    BkValue* arguments[] = {&code};
    Game_EndFromArgs(1, arguments);
  };
  EXPECT_EQ(Runner_RunFrames(10), 1);
  AppActions().onStep = nullptr;
  EXPECT_NE(release_.text.find("###game_end###9\n"), std::string::npos) << release_.text;
  EXPECT_EQ(Runner_Shutdown(), 9);
}

TEST_F(GameEndInGame, RoomBuiltinsChangeRoomsAfterTheStageThatAsked) {
  ASSERT_TRUE(StartRecording(AppGameDescription({2, 1, 1})));
  const struct {
    const char* name;
    std::function<void()> action;
    int32_t roomAfter;
    std::vector<std::string> events;
  } steps[] = {
      // The event that asks ends the frame's work in the old room: the second instance of
      // the first room has no Step, both have Room End.
      {"next from the first", [] { CallGameBuiltin("room_goto_next"); }, 1,
       {"Step 0", "RoomEnd 0", "RoomEnd 0", "Create 1", "RoomStart 1"}},
      {"goto the last", [] { CallGameBuiltin("room_goto", {RoomRef(2)}); }, 2,
       {"Step 1", "RoomEnd 1", "Create 2", "RoomStart 2"}},
      {"previous", [] { CallGameBuiltin("room_goto_previous"); }, 1,
       {"Step 2", "RoomEnd 2", "Create 1", "RoomStart 1"}},
      {"restart the room", [] { CallGameBuiltin("room_restart"); }, 1,
       {"Step 1", "RoomEnd 1", "Create 1", "RoomStart 1"}},
      {"game restart", [] { CallGameBuiltin("game_restart"); }, 0,
       {"Step 1", "RoomEnd 1", "GameEnd 1", "Create 0", "Create 0", "GameStart 0", "GameStart 0", "RoomStart 0",
        "RoomStart 0"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    AppEvents().Clear();
    bool asked = false;
    AppActions().onStep = [&] {
      if (asked) return;
      asked = true;
      s.action();
    };
    EXPECT_EQ(Runner_RunFrames(1), 1);
    AppActions().onStep = nullptr;
    EXPECT_TRUE(Runner_SessionRunning());
    EXPECT_EQ(Room_Current().index, s.roomAfter);
    EXPECT_EQ(AppEvents().entries, s.events);
    EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_NONE);
  }
  EXPECT_EQ(Runner_Shutdown(), 0);
}

// A room request that cannot be carried out is an error of the event that made it; no
// script catches it, so the game ends through the error path with exit code 1.
TEST_F(GameEndInGame, ImpossibleRoomRequestsEndTheGameWithTheirError) {
  const struct {
    const char* name;
    std::function<void()> action;
    const char* message;
  } cases[] = {
      {"next after the last", [] { CallGameBuiltin("room_goto_next"); }, "Moving to next room after the last room."},
      {"previous before the first", [] { CallGameBuiltin("room_goto_previous"); },
       "Moving to previous room before the first room."},
      {"goto past the table", [] { CallGameBuiltin("room_goto", {RoomRef(5)}); },
       "room_goto argument 1 invalid reference to (room) - requested 5 max is 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    release_.text.clear();
    ASSERT_TRUE(StartRecording(AppGameDescription({1}), "-noerrors"));
    AppActions().onStep = c.action;
    EXPECT_EQ(Runner_RunFrames(10), 1);
    AppActions().onStep = nullptr;
    EXPECT_FALSE(Runner_SessionRunning());
    EXPECT_NE(release_.text.find(c.message), std::string::npos) << release_.text;
    EXPECT_EQ(release_.text.find("###game_end###"), std::string::npos);
    EXPECT_EQ(Runner_Shutdown(), 1);
    ReleaseConsole_Set(previous_);
    previous_ = nullptr;
  }
}

}  // namespace
