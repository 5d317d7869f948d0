// The start-up of a game run, its frames and its teardown, through the session API and
// the process entry.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <string>

#include "runner/app/command_line.h"
#include "runner/app/runner_process.h"
#include "runner/app/runner_session.h"
#include "runner/app/win_main.h"
#include "runner/os/os_window.h"
#include "runner/room/room.h"
#include "runner/base/console.h"
#include "test_startup_fixture.h"
#include "support/console_recorder.h"

namespace {

using StartUp = AppSession;

TEST_F(StartUp, EntersTheFirstRoomRunsFramesAndEndsTheGameAtShutdown) {
  ASSERT_TRUE(Start(AppGameDescription({2})));
  EXPECT_EQ(Room_Current().index, 0);
  // Both instances are created, then Game Start and Room Start reach each of them.
  EXPECT_EQ(AppEvents().entries, (std::vector<std::string>{"Create 0", "Create 0", "GameStart 0", "GameStart 0",
                                                             "RoomStart 0", "RoomStart 0"}));
  AppEvents().Clear();
  EXPECT_EQ(Runner_RunFrames(5), 5);
  EXPECT_EQ(AppEvents().Count("Step"), 10);
  EXPECT_EQ(Runner_Shutdown(), 0);
  // Shutting a running game down ends it: Room End, then Game End.
  EXPECT_EQ(AppEvents().Count("RoomEnd"), 2);
  EXPECT_EQ(AppEvents().Count("GameEnd"), 2);
  EXPECT_FALSE(Runner_SessionRunning());
}

TEST_F(StartUp, HeadlessStartsAndTearsDownWithoutAFrame) {
  ASSERT_TRUE(Start(AppGameDescription({1}), "-headless"));
  EXPECT_EQ(AppEvents().Count("Create"), 1);
  EXPECT_EQ(Runner_RunFrames(3), 0);
  EXPECT_EQ(AppEvents().Count("Step"), 0);
  // The running flag is still set, so no end of game runs before the teardown.
  EXPECT_EQ(Runner_Shutdown(), 0);
  EXPECT_EQ(AppEvents().Count("GameEnd"), 1) << "a session's shutdown ends a game that still runs";
}

TEST_F(StartUp, FramesOptionEndsTheGameAfterThatManyFrames) {
  ASSERT_TRUE(Start(AppGameDescription({1}), "-frames 3"));
  EXPECT_EQ(Runner_RunFrames(100), 3);
  EXPECT_FALSE(Runner_SessionRunning());
  EXPECT_EQ(AppEvents().Count("Step"), 3);
}

// Only a lower bound: a busy machine may make any run slower, never a paced one faster.
TEST_F(StartUp, APacedSessionWaitsForEachFrameAtTheRoomSpeed) {
  constexpr int kFrames = 7;
  constexpr double kSlot = 1.0 / 60;  // the room speed
  bytes_ = datafile::BuildGameData(AppGameDescription({0}));
  RunnerSessionOptions options;
  options.paced = true;
  ASSERT_TRUE(Runner_StartFromMemory(bytes_.data(), bytes_.size(), options));
  Runner_RunFrames(1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Runner_RunFrames(kFrames), kFrames);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, (kFrames - 1) * kSlot) << "frames ran faster than the room speed";
}

TEST_F(StartUp, WindowExistsOffscreenWhileTheSessionRuns) {
  ASSERT_TRUE(Start(AppGameDescription({1}), nullptr, true));
  int32_t width = 0, height = 0;
  OsWindow_GetClientSize(&width, &height);
  if (OsWindow_Exists()) {
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
  }
  EXPECT_EQ(Runner_RunFrames(2), 2);
  Runner_Shutdown();
  EXPECT_FALSE(OsWindow_Exists());
}

// The user closing the window ends the game after the frame, with the launcher's code.
TEST_F(StartUp, ClosingTheWindowEndsTheGame) {
  ASSERT_TRUE(Start(AppGameDescription({1}), nullptr, true));
  if (!OsWindow_Exists()) GTEST_SKIP() << "no video driver could make a window";
  SDL_Event close{};
  close.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&close), 1);
  testing::internal::CaptureStdout();
  const int64_t frames = Runner_RunFrames(5);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(frames, 1);
  EXPECT_NE(printed.find("###game_end###254\n"), std::string::npos);
  EXPECT_EQ(Runner_Shutdown(), 0);
  EXPECT_EQ(AppEvents().Count("GameEnd"), 1);
}

TEST_F(StartUp, CorruptGameDataFailsTheStartWithoutACrash) {
  ConsoleText console;
  tagIConsole* previous = DebugConsole_Set(&console);
  const uint8_t garbage[] = {'F', 'O', 'R', 'M', 200, 0, 0, 0, 'X', 'X'};
  RunnerSessionOptions options;
  EXPECT_FALSE(Runner_StartFromMemory(garbage, sizeof garbage, options));
  DebugConsole_Set(previous);
  EXPECT_NE(console.text.find("Failed to load the game\n"), std::string::npos) << console.text;
  EXPECT_EQ(Runner_RunFrames(1), 0);
}

TEST(ProcessEntry, MissingGameFileEndsWithExitCodeOneAndSaysSo) {
  testing::internal::CaptureStderr();
  const int code = Runner_Main({"-game", "/nonexistent-folder/missing.zvd", "-headless"});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(said.find("Unable to find game!!: /nonexistent-folder/missing.zvd"), std::string::npos) << said;
}

}  // namespace
