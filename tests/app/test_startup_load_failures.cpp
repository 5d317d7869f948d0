// A game whose data cannot be loaded does not start, and the user is told why: the first
// failure of the load reaches the release console and the error form, and the process
// ends with exit code 1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runner/app/error_form.h"
#include "runner/app/runner_session.h"
#include "runner/app/win_main.h"
#include "runner/data/game_data_error.h"
#include "runner/script/compiled.h"
#include "runner/base/console.h"
#include "test_startup_fixture.h"
#include "tools/datafile/game_description.h"
#include "support/console_recorder.h"

namespace {

// What a failed start showed: the release console, the error form (its stand-in writes to
// standard error) and the exit code.
struct FailedStart {
  bool started = true;
  std::string console;
  std::string errorForm;
  int exitCode = 0;
};

FailedStart StartAndShutDown(const std::vector<uint8_t>& bytes) {
  FailedStart seen;
  ConsoleText release;
  tagIConsole* previous = ReleaseConsole_Set(&release);
  testing::internal::CaptureStderr();
  // Null bytes would ask for the game file instead: an empty file still has an address.
  static const uint8_t kNoBytes = 0;
  seen.started = Runner_StartFromMemory(bytes.empty() ? &kNoBytes : bytes.data(), bytes.size(), RunnerSessionOptions{});
  seen.errorForm = testing::internal::GetCapturedStderr();
  seen.exitCode = Runner_Shutdown();
  ReleaseConsole_Set(previous);
  seen.console = release.text;
  return seen;
}

std::vector<uint8_t> GoodGame() { return datafile::BuildGameData(AppGameDescription({1})); }

void SetWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }

class StartUpLoadFailure : public AppSession {};

// Regression: every one of these printed only "Failed to load the game" and the process
// ended with exit code 0, the reason kept to itself.
TEST_F(StartUpLoadFailure, TheFirstFailureIsShownAndTheExitCodeIsOne) {
  const std::vector<uint8_t> good = GoodGame();
  std::vector<uint8_t> hugeForm = good;
  SetWord(hugeForm, 4, 0xFFFFFFFFu);
  datafile::GameDescription uncompiled = AppGameDescription({1});
  uncompiled.scripts = {"st_never_compiled"};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"a truncated file", std::vector<uint8_t>(good.begin(), good.begin() + 100),
       "Error attempting to load game data file with unexpected size 100 szFORM " + std::to_string(good.size() - 8) +
           "\n"},
      {"a FORM length of 0xFFFFFFFF", hugeForm,
       "Error attempting to load game data file with unexpected size " + std::to_string(good.size()) +
           " szFORM 4294967295\n"},
      {"no bytes at all", {}, "Error on load\nThe game data is too short to be a game data file (0 bytes)\n"},
      {"code naming compiled code that does not exist", datafile::BuildGameData(uncompiled),
       "Error on load\nUnable to find compiled code zvk_Script_st_never_compiled\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FailedStart seen = StartAndShutDown(c.bytes);
    EXPECT_FALSE(seen.started);
    EXPECT_EQ(GameData_FirstError(), c.reason);
    EXPECT_NE(seen.console.find(c.reason), std::string::npos) << seen.console;
    EXPECT_NE(seen.errorForm.find(ErrorForm_Layout(c.reason.c_str())), std::string::npos) << seen.errorForm;
    EXPECT_EQ(seen.exitCode, 1);
  }
}

// Regression: a function that compiled code links to and that the game does not have
// (here a script missing from the file's script list, or a misspelt builtin) was
// reported and ignored, and the first call read outside the builtin table.
TEST_F(StartUpLoadFailure, CompiledCodeNamingAMissingFunctionFailsTheLoadNamingIt) {
  const struct {
    const char* what;
    const char* name;
  } cases[] = {
      {"a script the file does not list", "zvk_Script_st_unlisted"},
      {"a misspelt builtin", "string_lenght"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zvk::FunctionLink link{c.name};
    const FailedStart seen = StartAndShutDown(GoodGame());
    const std::string reason = std::string("Error on load\nUnable to find function ") + c.name + "\n";
    EXPECT_FALSE(seen.started);
    EXPECT_EQ(GameData_FirstError(), reason);
    EXPECT_NE(seen.errorForm.find(ErrorForm_Layout(reason.c_str())), std::string::npos) << seen.errorForm;
    EXPECT_EQ(seen.exitCode, 1);
    EXPECT_EQ(link.index, -1);
  }
}

TEST_F(StartUpLoadFailure, AGoodGameStillStartsAndEndsWithExitCodeZero) {
  const std::vector<uint8_t> bytes = GoodGame();
  EXPECT_TRUE(Runner_StartFromMemory(bytes.data(), bytes.size(), RunnerSessionOptions{}));
  EXPECT_STREQ(GameData_FirstError(), "");
  EXPECT_EQ(Runner_Shutdown(), 0);
}

// Regression: a folder given as the game file ended the process with an uncaught stream
// error instead of a message and exit code 1.
TEST(ProcessEntryLoadFailure, AFolderAsTheGameFileEndsWithExitCodeOneAndSaysSo) {
  const std::string folder = std::filesystem::temp_directory_path() / ("zv_game_folder_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  testing::internal::CaptureStderr();
  const int code = Runner_Main({"-game", folder, "-headless"});
  const std::string said = testing::internal::GetCapturedStderr();
  std::filesystem::remove_all(folder);
  EXPECT_EQ(code, 1);
  EXPECT_NE(said.find(folder + " is a folder, not a game data file"), std::string::npos) << said;
}

}  // namespace
