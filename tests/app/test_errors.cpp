// The runner's consoles, their log files, the error form's layout and the fatal-error
// path that ends a game.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "runner/app/error_form.h"
#include "runner/app/main_thread.h"
#include "runner/app/process_paths.h"
#include "runner/instance/lifecycle.h"
#include "runner/script/error_handler.h"
#include "runner/script/runner_globals.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "support/console_recorder.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("zv_app_") + name)).string();
}

// Each console setting is restored whatever a test changed.
class Consoles : public ::testing::Test {
 protected:
  void TearDown() override {
    Console_LogSettings() = ConsoleLogSettings{};
    TraceConsole_SetEnabled(false);
    ReleaseConsole_Set(nullptr);
    TraceConsole_Set(nullptr);
  }
};

TEST_F(Consoles, LineEndPairsReachStandardOutputAsOneLineFeed) {
  TConsole console(0);
  testing::internal::CaptureStdout();
  console.Output("a\r\nb\n\rc\rd\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "a\nb\nc\rd\n");
}

TEST_F(Consoles, NullFormatWritesNothing) {
  TConsole console(0);
  testing::internal::CaptureStdout();
  console.Output(nullptr);
  ReleaseConsole_Printf(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Each console appends to its own file: the release console to the "-output" file, the
// debug console to the "-debugoutput" one; a file is reopened for every text.
TEST_F(Consoles, LogFilesAppendPerConsole) {
  const std::string releaseFile = TempPath("release.log"), debugFile = TempPath("debug.log");
  std::remove(releaseFile.c_str());
  std::remove(debugFile.c_str());
  ConsoleLogSettings& log = Console_LogSettings();
  log.writeReleaseFile = true;
  log.releaseFile = releaseFile;
  log.writeDebugFile = true;
  log.debugFile = debugFile;
  testing::internal::CaptureStdout();
  TConsole(0).Output("release %d\n", 1);
  TConsole(1).Output("debug\n");
  TConsole(0).Output("release %d\n", 2);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ReadFile(releaseFile), "release 1\nrelease 2\n");
  EXPECT_EQ(ReadFile(debugFile), "debug\n");
  std::remove(releaseFile.c_str());
  std::remove(debugFile.c_str());
}

TEST_F(Consoles, TraceConsoleDiscardsUntilTracingIsOn) {
  testing::internal::CaptureStdout();
  TraceConsole_Printf("hidden\n");
  TraceConsole_SetEnabled(true);
  TraceConsole_Printf("shown\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "shown\n");
}

TEST(ErrorForm, LayoutUnderlinesAndEndsEveryLine) {
  const struct {
    const char* text;
    const char* laidOut;
  } cases[] = {
      {"", "\r\n___________________________________________\r\n"},
      {"one", "\r\n___________________________________________\r\none\r\n"},
      {"a\r\nb\n\rc\nd", "\r\n___________________________________________\r\na\r\nb\r\nc\r\nd\r\n"},
      {"\tx", "\r\n___________________________________________\r\n       x\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorForm_Layout(c.text), c.laidOut) << c.text;
}

// The fatal path: the form, "ERROR!!! :: " on the release console, error_occurred, the end
// of the game; a second error while the first is handled is neither shown nor logged.
class FatalError : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = ReleaseConsole_Set(&release_);
    savedHooks_ = RuntimeError_FatalHooks();
    savedSettings_ = RuntimeError_Settings();
    RuntimeError_ResetFatal();
    ErrorForm_Install();
    RuntimeError_FatalHooks().showErrorForm = [](const char*) { ++FormsShown(); };
    RuntimeError_Settings().showErrorForm = true;
    FormsShown() = 0;
    ClassicGame_State().errorOccurred = false;
  }
  void TearDown() override {
    ReleaseConsole_Set(previous_);
    RuntimeError_FatalHooks() = savedHooks_;
    RuntimeError_Settings() = savedSettings_;
    RuntimeError_ResetFatal();
    RoomChange_Request() = ROOM_REQUEST_NONE;
  }
  static int& FormsShown() {
    static int shown = 0;
    return shown;
  }
  ConsoleText release_;
  tagIConsole* previous_ = nullptr;
  FatalErrorHooks savedHooks_;
  RuntimeErrorSettings savedSettings_;
};

TEST_F(FatalError, ShowsLogsAndEndsTheGameOnce) {
  RuntimeError_Fatal("first");
  RuntimeError_Fatal("second");
  EXPECT_EQ(FormsShown(), 1);
  EXPECT_EQ(release_.text, "ERROR!!! :: first\n");
  EXPECT_TRUE(ClassicGame_State().errorOccurred);
  EXPECT_EQ(RuntimeError_LastText(), "first");
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_ABORT_GAME);
}

TEST_F(FatalError, NoErrorsOptionHidesTheFormButStillLogs) {
  RuntimeError_Settings().showErrorForm = false;
  RuntimeError_Fatal("quiet");
  EXPECT_EQ(FormsShown(), 0);
  EXPECT_EQ(release_.text, "ERROR!!! :: quiet\n");
}

// Off the main thread an error cannot be thrown to a script: it ends the game.
TEST_F(FatalError, RuntimeErrorOnAWorkerThreadEndsTheGame) {
  RuntimeError_Settings().reportOnly = false;
  RuntimeError_Settings().scriptTablesExist = true;
  std::thread worker([] { ShowRuntimeError("from a worker"); });
  worker.join();
  EXPECT_EQ(FormsShown(), 1);
  EXPECT_NE(release_.text.find("ERROR!!! :: "), std::string::npos);
  EXPECT_NE(release_.text.find("from a worker"), std::string::npos);
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_ABORT_GAME);
}

TEST(MainThread, OnlyTheStartUpThreadIsMain) {
  StartUp_MarkMainThread();
  EXPECT_TRUE(IsMainThread());
  ConsoleText debug;
  tagIConsole* previous = DebugConsole_Set(&debug);
  CheckMainThread("on main");
  bool workerIsMain = true;
  std::thread worker([&] {
    workerIsMain = IsMainThread();
    CheckMainThread("from worker");
  });
  worker.join();
  DebugConsole_Set(previous);
  EXPECT_FALSE(workerIsMain);
  EXPECT_EQ(debug.text, "THREAD SAFETY ERROR, this code can only be executed on the main thread:\nfrom worker\n");
}

TEST(AtFiles, VisibleFilesMoveIntoTheFoldersTheirNamesGive) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "zv_app_atfiles";
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "x@y.dat") << "moved";
  std::ofstream(folder / "a@b@c.txt") << "deep";
  std::ofstream(folder / ".h@i.dat") << "hidden";
  std::ofstream(folder / "plain.dat") << "stays";
  EXPECT_EQ(AtFiles_MoveAll(folder.string()), 2);
  EXPECT_EQ(ReadFile((folder / "x" / "y.dat").string()), "moved");
  EXPECT_EQ(ReadFile((folder / "a" / "b" / "c.txt").string()), "deep");
  EXPECT_TRUE(fs::exists(folder / ".h@i.dat"));
  EXPECT_TRUE(fs::exists(folder / "plain.dat"));
  fs::remove_all(folder);
}

}  // namespace
