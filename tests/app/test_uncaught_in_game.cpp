// An exception that no script catches, thrown by an event of a running game: the game
// ends through the fatal-error path and the runner shuts down with the exit code, while
// the process (here, the test) goes on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "runner/app/runner_session.h"
#include "runner/instance/instance.h"
#include "runner/instance/lifecycle.h"
#include "runner/instance/room_instances.h"
#include "runner/script/compiled_code.h"
#include "runner/script/calls.h"
#include "runner/script/error_handler.h"
#include "runner/script/runner_globals.h"
#include "runner/base/console.h"
#include "runner/sprite/sprite.h"
#include "runner/base/runtime_error.h"
#include "runner/value/struct_runtime.h"
#include "test_startup_fixture.h"
#include "support/console_recorder.h"

namespace {

[[noreturn]] void ThrowText(const char* text) {
  BkValue thrown;
  thrown.flags = 0;
  BkValue_ConstructCString(thrown, text);
  BkZVKException exception(thrown);
  BkValue_Free(thrown);
  throw exception;
}

void RaisesRuntimeError(BkObjectBase*, BkObjectBase*) { ShowRuntimeError("the lift cable snapped"); }
void ThrowsValue(BkObjectBase*, BkObjectBase*) { ThrowText("the shaft flooded"); }
void NoteCollision(BkObjectBase*, BkObjectBase*) {}

BkValue* ReturnsSeven(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) {
  BkValue_AssignReal(*result, 7);
  return result;
}

}  // namespace

static const CompiledCodeRegistration raisingRoomCode{"zvk_Room_rApp1_RaisesError", nullptr, RaisesRuntimeError};
static const CompiledCodeRegistration throwingRoomCode{"zvk_Room_rApp1_Throws", nullptr, ThrowsValue};
ZVK_OBJECT_EVENT(oAppCollider, Collision, 2, NoteCollision);

namespace {

class UncaughtInGame : public AppSession {
 protected:
  // The release console is taken after the start-up, which sets up the runner's own.
  bool StartQuietly(const datafile::GameDescription& game) {
    if (!Start(game, "-noerrors")) return false;
    previous_ = ReleaseConsole_Set(&release_);
    return true;
  }
  void TearDown() override {
    AppSession::TearDown();
    if (previous_) ReleaseConsole_Set(previous_);
  }
  ConsoleText release_;
  tagIConsole* previous_ = nullptr;
};

// The process used to exit from inside the Step event, taking the test runner with it.
TEST_F(UncaughtInGame, AThrowingEventEndsTheGameAndTheRunnerReturnsExitCodeOne) {
  ASSERT_TRUE(StartQuietly(AppGameDescription({1})));
  AppActions().onStep = [] { ThrowText("the mine collapsed"); };
  EXPECT_EQ(Runner_RunFrames(10), 1);
  EXPECT_FALSE(Runner_SessionRunning());
  AppActions().onStep = nullptr;
  EXPECT_NE(release_.text.find("ERROR!!! :: the mine collapsed\n"), std::string::npos) << release_.text;
  EXPECT_TRUE(ClassicGame_State().errorOccurred);
  EXPECT_EQ(Runner_Shutdown(), 1);
}

TEST_F(UncaughtInGame, TheGamesUnhandledExceptionHandlerDecidesTheExitCodeAndNothingIsLogged) {
  ASSERT_TRUE(StartQuietly(AppGameDescription({1})));
  BkValue handler, previous;
  handler.flags = 0;
  BkValue_SetMethod(handler, ReturnsSeven, nullptr);
  UnhandledExceptionHandler_Exchange(handler, previous);
  BkValue_Free(previous);
  BkValue_Free(handler);
  AppActions().onStep = [] { ThrowText("handled elsewhere"); };
  EXPECT_EQ(Runner_RunFrames(10), 1);
  AppActions().onStep = nullptr;
  EXPECT_EQ(release_.text.find("ERROR!!!"), std::string::npos) << release_.text;
  EXPECT_EQ(Runner_Shutdown(), 7);
  g_ErrorsSuppressed = false;
}

// Errors raised outside any event while the game runs: the room change, room creation
// code, the collision pass, a failure of the runner itself. Each used to leave the frame
// loop as a C++ exception that ended the process through std::terminate; each must end
// the game as an uncaught error does (the "ERROR!!! :: " line, the end of the game, exit
// code 1), with the session still able to shut down.
TEST_F(UncaughtInGame, AnErrorOutsideEventCodeEndsTheGameInOrder) {
  const struct {
    const char* name;
    std::function<void(datafile::GameDescription&)> shapeGame;
    std::function<void()> trigger;  // run between frames, after the start
    const char* logged;
  } cases[] = {
      {"runtime error in a later room's creation code",
       [](datafile::GameDescription& game) { game.rooms[1].creationCode = "zvk_Room_rApp1_RaisesError"; },
       [] { AppActions().onStep = [] { Room_RequestGoto(1, 0); }; }, "the lift cable snapped"},
      {"exception thrown by a later room's creation code",
       [](datafile::GameDescription& game) { game.rooms[1].creationCode = "zvk_Room_rApp1_Throws"; },
       [] { AppActions().onStep = [] { Room_RequestGoto(1, 0); }; }, "the shaft flooded"},
      {"invalid bounding box found by the collision pass",
       [](datafile::GameDescription& game) {
         datafile::ObjectDescription collider;
         collider.name = "oAppCollider";
         collider.events = {{4, 2, "zvk_Object_oAppCollider_Collision_2"}};
         game.objects.push_back(collider);
         datafile::RoomInstanceDescription instance;
         instance.object = "oAppCollider";
         game.rooms[0].instances.push_back(instance);
       },
       [] {
         const int32_t sprite = Sprite_Add("sAppBox", 8, 8, 1)->index;
         for (CObjInstance* instance : Room_GetActiveInstances()->instances)
           if (instance->objectIndex == 2) {
             instance->SetSpriteIndex(sprite);
             instance->SetPosition(std::nanf(""), 0.0f);
           }
       },
       "invalid bound"},
      {"failure of the runner itself inside a frame", [](datafile::GameDescription&) {},
       [] { AppActions().onStep = [] { throw std::length_error("cell table too long"); }; }, "cell table too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    datafile::GameDescription game = AppGameDescription({1, 1});
    c.shapeGame(game);
    ASSERT_TRUE(StartQuietly(game));
    release_.text.clear();
    c.trigger();
    EXPECT_EQ(Runner_RunFrames(10), 1);
    AppActions() = AppEventActions{};
    EXPECT_FALSE(Runner_SessionRunning());
    EXPECT_NE(release_.text.find("ERROR!!! :: "), std::string::npos) << release_.text;
    EXPECT_NE(release_.text.find(c.logged), std::string::npos) << release_.text;
    EXPECT_EQ(Runner_Shutdown(), 1);
    ReleaseConsole_Set(previous_);
    previous_ = nullptr;
  }
}

}  // namespace
