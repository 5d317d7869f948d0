// The game, room and scheduler builtins outside a running game: what each writes into
// the room-change request and the exit code, what it reports, the room order, sleeping,
// the scheduler resolution, the launch that game_change makes, and the saved-game forms
// that have no state to write yet.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "runner/base/timing.h"
#include "runner/app/command_line.h"
#include "runner/app/process_paths.h"
#include "runner/app/runner_process.h"
#include "runner/builtins/game_change_launch.h"
#include "runner/builtins/game_room_builtins.h"
#include "runner/instance/lifecycle.h"
#include "runner/room/room.h"
#include "struct_world.h"
#include "support/awkward_calls.h"
#include "support/console_recorder.h"

namespace {

std::vector<int64_t>& CoarseWaits() {
  static std::vector<int64_t> waits;
  return waits;
}
void RecordWait(int64_t microseconds) { CoarseWaits().push_back(microseconds); }

std::vector<GameChangeLaunch>& Launches() {
  static std::vector<GameChangeLaunch> launches;
  return launches;
}
int LaunchSucceeds(const GameChangeLaunch& launch) {
  Launches().push_back(launch);
  return 0;
}
int LaunchFails(const GameChangeLaunch& launch) {
  Launches().push_back(launch);
  return ENOENT;
}

// Three rooms whose order is not their index order: rFirst (2), rMiddle (0), rLast (1).
class GameBuiltins : public StructWorld {
 protected:
  void SetUp() override {
    StructWorld::SetUp();
    Function_Game_Register();
    Room_AddNamed("rMiddle");
    Room_AddNamed("rLast");
    Room_AddNamed("rFirst");
    RoomOrder_Set({kFirst, kMiddle, kLast});
    RoomChange_Request() = ROOM_REQUEST_NONE;
    Room_Current().index = kFirst;
    Runner_Process().exitCode = 0;
    Timing_SetCoarseWait(RecordWait);
    GameChange_SetLauncher(LaunchSucceeds);
    CoarseWaits().clear();
    Launches().clear();
  }
  void TearDown() override {
    Timing_SetSchedulerResolution(0);
    Timing_SetCoarseWait(nullptr);
    GameChange_SetLauncher(nullptr);
    RunnerOptions_Global().wallpaper = false;
    Lifecycle_State() = LifecycleState{};
    GameEnd_SetCodeList({});
    RoomChange_Request() = ROOM_REQUEST_NONE;
    Room_Current().index = -1;
    Runner_Process().exitCode = 0;
    Rooms_FreeAll();
    StructWorld::TearDown();
  }

  static constexpr int32_t kMiddle = 0, kLast = 1, kFirst = 2;
  static BkValue Room(int32_t index) { return tv::Ref(REFTYPE_ROOM, index); }
  static int32_t RoomOf(const tv::Owned& r) {
    EXPECT_EQ(r.kind(), static_cast<uint32_t>(KIND_REF));
    EXPECT_EQ(BkValue_RefType(r.v), REFTYPE_ROOM);
    return BkValue_RefIndex(r.v);
  }
  static double Number(const tv::Owned& r) { return r.kind() == KIND_REAL ? r.v.real : -12345.0; }
};

TEST_F(GameBuiltins, RoomNextAndPreviousFollowTheRoomOrderNotTheIndices) {
  const struct {
    const char* builtin;
    int32_t room;
    int32_t answer;
  } cases[] = {
      {"room_next", kFirst, kMiddle},  {"room_next", kMiddle, kLast},     {"room_next", kLast, -1},
      {"room_previous", kLast, kMiddle}, {"room_previous", kMiddle, kFirst}, {"room_previous", kFirst, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoomOf(Call(c.builtin, {Room(c.room)})), c.answer) << c.builtin << " " << c.room;
    EXPECT_EQ(RoomOf(Call(c.builtin, {tv::Real(c.room)})), c.answer) << c.builtin << " as a number";
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
  // A room that does not exist is reported by the reader and has no neighbour.
  EXPECT_EQ(RoomOf(Call("room_next", {Room(9)})), -1);
  EXPECT_EQ(errors.only(), "room_next argument 1 invalid reference to (room) - requested 9 max is 3");
}

TEST_F(GameBuiltins, RoomRequestsWriteTheRequestOrEndTheGameWithTheirReport) {
  const struct {
    const char* name;
    int32_t currentRoom;
    const char* builtin;
    std::vector<BkValue> arguments;
    int32_t request;
    std::vector<std::string> reports;
  } cases[] = {
      {"goto a room", kFirst, "room_goto", {Room(kLast)}, kLast, {}},
      {"goto by number", kFirst, "room_goto", {tv::Real(kMiddle)}, kMiddle, {}},
      {"goto past the table", kFirst, "room_goto", {Room(7)}, ROOM_REQUEST_ABORT_GAME,
       {"room_goto argument 1 invalid reference to (room) - requested 7 max is 3", "Unexisting room number: 7"}},
      {"goto a negative room", kFirst, "room_goto", {tv::Real(-1)}, ROOM_REQUEST_ABORT_GAME,
       {"room_goto argument 1 invalid reference to (room) - requested -1 max is 3", "Unexisting room number: -1"}},
      {"next", kMiddle, "room_goto_next", {}, kLast, {}},
      {"next after the last", kLast, "room_goto_next", {}, ROOM_REQUEST_ABORT_GAME,
       {"Moving to next room after the last room."}},
      {"previous", kLast, "room_goto_previous", {}, kMiddle, {}},
      {"previous before the first", kFirst, "room_goto_previous", {}, ROOM_REQUEST_ABORT_GAME,
       {"Moving to previous room before the first room."}},
      {"restart", kMiddle, "room_restart", {}, kMiddle, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    RoomChange_Request() = ROOM_REQUEST_NONE;
    Room_Current().index = c.currentRoom;
    std::vector<BkValue*> pointers;
    std::vector<BkValue> values = c.arguments;
    for (BkValue& v : values) pointers.push_back(&v);
    tv::Owned result;
    CallBuiltinByIndex(nullptr, nullptr, &result.v, static_cast<int>(values.size()), IndexOf(c.builtin),
                       pointers.data());
    EXPECT_EQ(RoomChange_Request(), c.request);
    EXPECT_EQ(errors.messages(), c.reports);
    EXPECT_EQ(result.kind(), static_cast<uint32_t>(KIND_UNDEFINED));
  }
}

TEST_F(GameBuiltins, RoomRequestsWhileTheGameEndsOnlySaySo) {
  for (const int32_t ending : {ROOM_REQUEST_END_GAME, ROOM_REQUEST_ABORT_GAME}) {
    for (const char* builtin : {"room_goto", "room_restart", "room_goto_next"}) {
      DebugConsoleRecorder console;
      RoomChange_Request() = ending;
      Room_Current().index = kFirst;
      Call(builtin, {Room(kMiddle)});
      EXPECT_EQ(RoomChange_Request(), ending) << builtin;
      EXPECT_EQ(console.text, "Unable to change room when exiting the game\n") << builtin;
    }
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(GameBuiltins, GameEndStoresTheExitCodeRequestsTheEndAndWritesTheEndLine) {
  ReleaseConsoleRecorder release;
  Call("game_end", {});
  EXPECT_EQ(Game_ExitCode(), 0);
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_END_GAME);
  Call("game_end", {tv::Real(3.7)});
  // The exit code is what the process returns: the process record's own field.
  EXPECT_EQ(Runner_Process().exitCode, 3);
  Call("game_end", {});
  EXPECT_EQ(Game_ExitCode(), 3) << "no argument keeps the code";
  EXPECT_EQ(release.text, "###game_end###0\n###game_end###3\n###game_end###3\n");
}

TEST_F(GameBuiltins, GameEndInsideTheGameEndCodeOnlyChangesTheExitCode) {
  ReleaseConsoleRecorder release;
  Lifecycle_State().gameEndRunning = true;
  Call("game_end", {tv::Real(4)});
  BkValue code = tv::Real(6);
  BkValue* direct[] = {&code};
  Game_EndFromArgs(1, direct);
  EXPECT_EQ(Game_ExitCode(), 6);
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_NONE);
  EXPECT_EQ(release.text, "");
}

TEST_F(GameBuiltins, DirectFormsActAsTheBuiltins) {
  ReleaseConsoleRecorder release;
  Game_EndFromArgs(0, nullptr);
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_END_GAME);
  BkValue text = Str("12");
  BkValue* direct[] = {&text};
  Game_EndFromArgs(1, direct);
  EXPECT_EQ(Game_ExitCode(), 12);
  EXPECT_EQ(release.text, "###game_end###0\n###game_end###12\n");

  RoomChange_Request() = ROOM_REQUEST_NONE;
  Game_RestartDirect();
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_RESTART_GAME);
  RoomChange_Request() = ROOM_REQUEST_NONE;
  Call("game_restart", {});
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_RESTART_GAME);
}

TEST_F(GameBuiltins, SleepWaitsTheMillisecondsUpToThreeSeconds) {
  const struct {
    double milliseconds;
    std::vector<int64_t> waits;
  } cases[] = {{0, {}}, {-5, {}}, {20, {20000}}, {5000, {3000000}}, {100000, {3000000}}};
  for (const auto& c : cases) {
    CoarseWaits().clear();
    Call("sleep", {tv::Real(c.milliseconds)});
    EXPECT_EQ(CoarseWaits(), c.waits) << c.milliseconds;
  }
}

TEST_F(GameBuiltins, SchedulerResolutionIsKeptAndLowersTheSleepMargin) {
  const int32_t margin = Timing_GetSleepMargin();
  Timing_SetSleepMargin(10);
  DebugConsoleRecorder console;
  EXPECT_EQ(Number(Call("scheduler_resolution_get", {})), -1);
  Call("scheduler_resolution_set", {tv::Real(1)});
  EXPECT_EQ(Number(Call("scheduler_resolution_get", {})), 1);
  EXPECT_EQ(Timing_GetSleepMargin(), 1);
  // A second period replaces the first; the margin saved with the first comes back first.
  Call("scheduler_resolution_set", {tv::Real(4)});
  EXPECT_EQ(Timing_GetSleepMargin(), 4);
  Call("scheduler_resolution_set", {tv::Real(0)});
  EXPECT_EQ(Number(Call("scheduler_resolution_get", {})), -1);
  EXPECT_EQ(Timing_GetSleepMargin(), 10);
  EXPECT_EQ(console.text,
            "Setting scheduler resolution to 1\nUnsetting previous scheduler resolution of 1\n"
            "Setting scheduler resolution to 4\nUnsetting previous scheduler resolution of 4\n");
  Timing_SetSleepMargin(margin);
}

TEST_F(GameBuiltins, GameChangeLaunchesTheRunnerWithSeparateArgumentsThenEndsTheGame) {
  ReleaseConsoleRecorder release;
  Call("game_change", {Str("/tmp/next game"), Str("-game \"other game.zvd\" -x;rm -rf $HOME `id`")});
  ASSERT_EQ(Launches().size(), 1u);
  const GameChangeLaunch& launch = Launches()[0];
  EXPECT_EQ(launch.executable, Runner_ExecutablePath());
  EXPECT_EQ(launch.directory, "/tmp/next game");
  EXPECT_EQ(launch.arguments,
            (std::vector<std::string>{"-game", "other game.zvd", "-x;rm", "-rf", "$HOME", "`id`"}));
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_END_GAME);
}

TEST_F(GameBuiltins, GameChangeThatCannotStartKeepsTheGameRunning) {
  GameChange_SetLauncher(LaunchFails);
  DebugConsoleRecorder console;
  Call("game_change", {Str(""), Str("")});
  EXPECT_EQ(Launches().size(), 1u);
  EXPECT_EQ(console.text, "CreateProcess() failed with error code: 0x2\n");
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_NONE);

  // A live wallpaper does not start anything.
  Launches().clear();
  console.text.clear();
  RunnerOptions_Global().wallpaper = true;
  Call("game_change", {Str("/tmp"), Str("-game x")});
  EXPECT_TRUE(Launches().empty());
  EXPECT_EQ(console.text, "Error :: game_change invalid in a Live Wallpaper\n");
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_NONE);
}

// The real launch: the working directory and every argument arrive as given, with no
// shell in between (a shell would have expanded or split them).
TEST(GameChangeSpawn, TheNewProcessGetsTheDirectoryAndTheArgumentsUntouched) {
  char folder[] = "/tmp/zv_game_change_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string output = std::string(folder) + "/seen.txt";
  GameChangeLaunch launch;
  launch.executable = "/bin/sh";
  launch.directory = folder;
  launch.arguments = {"-c", "pwd > \"$1\"; printf '%s|' \"$2\" \"$3\" >> \"$1\"", "sh", output, "a b;c", "$HOME"};
  int child = 0;
  ASSERT_EQ(GameChange_Spawn(launch, &child), 0);
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream file(output);
  std::stringstream seen;
  seen << file.rdbuf();
  EXPECT_EQ(seen.str(), std::string(folder) + "\na b;c|$HOME|");
  std::remove(output.c_str());
  rmdir(folder);

  launch.directory = "/nonexistent/zv/folder";
  EXPECT_NE(GameChange_Spawn(launch, nullptr), 0);
  launch.directory = "";
  launch.executable = "/nonexistent/zv/runner";
  EXPECT_NE(GameChange_Spawn(launch, nullptr), 0);
  launch.executable = "";
  EXPECT_NE(GameChange_Spawn(launch, nullptr), 0);
}

TEST_F(GameBuiltins, SavedGamesAreRefusedOnTheConsoleWithAnUndefinedResult) {
  const struct {
    const char* builtin;
    BkValue argument;
    const char* line;
  } cases[] = {
      {"game_save", Str("slot1.sav"), "game_save(\"slot1.sav\") ignored: saved games are not available\n"},
      {"game_load", Str("slot1.sav"), "game_load(\"slot1.sav\") ignored: saved games are not available\n"},
      {"game_save_buffer", tv::Real(4), "WARNING: No buffer available for 4\n"},
      {"game_load_buffer", tv::Real(-1), "WARNING: No buffer available for -1\n"},
  };
  for (const auto& c : cases) {
    DebugConsoleRecorder console;
    tv::Owned result = Call(c.builtin, {c.argument});
    EXPECT_EQ(result.kind(), static_cast<uint32_t>(KIND_UNDEFINED)) << c.builtin;
    EXPECT_EQ(console.text, c.line);
    EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_NONE);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

// Every builtin of this file fed the awkward values a script can pass, at every position
// and with too few and too many arguments: only the reports its rules name, never a crash.
TEST_F(GameBuiltins, AwkwardArgumentsOnlyGiveTheirReports) {
  const std::regex allowed(
      "[a-z_]+ argument [0-9]+ incorrect type \\([a-z0-9]+\\) expecting a [A-Za-z]+( \\(Bk[A-Z0-9]+\\))?"
      "|(I32|I64|INT64|REAL|PTR|bool) argument (is undefined|is array|is unset|incorrect type.*)"
      "|unable to convert string \".*\" to (number|integer|int64|bool)"
      "|room_(goto|next|previous) argument 1 invalid reference to \\(room\\) - requested -?[0-9]+ max is 3"
      "|Unexisting room number: -?[0-9]+");
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<BkValue> awkward = {tv::Undefined(), tv::Real(std::nan("")), tv::Real(inf), tv::Real(-inf),
                                        tv::Real(-1), Str(""), Str("2"), Array({}), tv::Struct(NewStruct()),
                                        tv::Unset(), Room(kLast)};
  const char* builtins[] = {"room_goto", "room_goto_previous", "room_goto_next", "room_previous", "room_next",
                            "room_restart", "game_end", "game_restart", "game_load", "game_save",
                            "game_save_buffer", "game_load_buffer", "game_change", "sleep",
                            "scheduler_resolution_set", "scheduler_resolution_get"};
  ReleaseConsoleRecorder release;
  DebugConsoleRecorder console;
  for (const char* name : builtins) {
    SCOPED_TRACE(name);
    const int32_t index = IndexOf(name);
    const int most = (g_BuiltinEntries[index].argumentCount < 0 ? 2 : g_BuiltinEntries[index].argumentCount) + 1;
    ForEachAwkwardCall(awkward, tv::Undefined(), most, [&](const AwkwardCall& call) {
      errors.clear();
      RoomChange_Request() = ROOM_REQUEST_NONE;
      Room_Current().index = kMiddle;
      tv::Owned result;
      CallBuiltinByIndex(nullptr, nullptr, &result.v, call.argc, index, call.arguments);
      for (const std::string& message : errors.messages())
        EXPECT_TRUE(std::regex_match(message, allowed)) << "argc " << call.argc << ", value " << call.kind << ": " << message;
    });
  }
}

}  // namespace
