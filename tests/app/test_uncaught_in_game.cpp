// An exception that no script catches, thrown by an event of a running game: the game
// ends through the fatal-error path and the runner shuts down with the exit code, while
// the process (here, the test) goes on.
#include <gtest/gtest.h>

#include <string>

#include "runner/app/runner_session.h"
#include "runner/script/calls.h"
#include "runner/script/error_handler.h"
#include "runner/script/runner_globals.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/value/struct_runtime.h"
#include "test_startup_fixture.h"

namespace {

struct Recorder final : tagIConsole {
  std::string text;
  void Write(const char* t) override { text += t; }
};

[[noreturn]] void ThrowText(const char* text) {
  BkValue thrown;
  thrown.flags = 0;
  BkValue_ConstructCString(thrown, text);
  BkZVKException exception(thrown);
  BkValue_Free(thrown);
  throw exception;
}

BkValue* ReturnsSeven(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) {
  BkValue_AssignReal(*result, 7);
  return result;
}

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
  Recorder release_;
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
  EXPECT_TRUE(RunnerGlobals().errorOccurred);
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

}  // namespace
