// The process entry as the executable calls it: the arguments it takes, the command lines
// it refuses before any game starts, and the pace of a real run of an idle room.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runner/app/command_line.h"
#include "runner/app/win_main.h"
#include "runner/os/os_video.h"
#include "support/idle_room_run.h"
#include "tools/datafile/game_description.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own holding a game that starts, and the offscreen video driver so that
// no window opens on a developer's screen.
class EntryFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zv_entry_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    datafile::GameDescription game;
    datafile::RoomDescription room;
    room.name = "rOnly";
    game.rooms = {room};
    const std::vector<uint8_t> bytes = datafile::BuildGameData(game);
    gameFile_ = (folder_ / "a.zvd").string();
    std::ofstream(gameFile_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    OsVideo_ForceOffscreen(true);
  }
  void TearDown() override {
    OsVideo_ForceOffscreen(false);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Runner_MainArgs on a program name and `arguments`; what it wrote to standard error
  // goes to `said`.
  static int RunMain(const std::vector<std::string>& arguments, std::string* said) {
    std::vector<char*> argv{const_cast<char*>("zorvane")};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    testing::internal::CaptureStderr();
    const int code = Runner_MainArgs(static_cast<int>(argv.size()), argv.data());
    *said = testing::internal::GetCapturedStderr();
    return code;
  }

  fs::path folder_;
  std::string gameFile_;
};

using RunnerMainArguments = EntryFolder;
using RunnerMainRefusals = EntryFolder;
using RunnerMainPacing = EntryFolder;

// Guards the fault where argv was joined into one line and split again: a double quote
// inside the -game value closed the quoting, and the rest of the value became options of
// its own (5 frames of a.zvd, a log written to a path nobody named as a log).
TEST_F(RunnerMainArguments, AQuoteInsideAnArgumentCannotAddOptions) {
  const std::string log = (folder_ / "log.txt").string();
  const std::string value = gameFile_ + "\" -frames 5 -output \"" + log;
  std::string said;
  EXPECT_EQ(RunMain({"-game", value, "-headless"}, &said), 1) << "no file has that whole name";
  EXPECT_NE(said.find("Unable to find game!!: " + value), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(log)) << "-output inside the game's name must not open a log";
  EXPECT_EQ(RunnerOptions_Global().arguments, (CommandLineArguments{"-game", value, "-headless"}));
}

TEST_F(RunnerMainArguments, ArgumentsReachTheArgumentListAsTheyAre) {
  const std::vector<std::string> arguments = {"-game", gameFile_, "-headless", "two words", "\"quoted\"", "", "é"};
  std::string said;
  EXPECT_EQ(RunMain(arguments, &said), 0) << said;
  EXPECT_EQ(RunnerOptions_Global().arguments, arguments);
}

// Guards the fault where a bad -frames value read as 0 and the game ran without end at a
// whole core; -headless keeps a run that is wrongly accepted from looping.
TEST_F(RunnerMainRefusals, BadCommandLinesEndWithExitCodeTwoAndSayWhy) {
  struct Case { const char* what; std::vector<std::string> tail; const char* message; };
  const std::string framesRule = "Bad command line: -frames needs a whole number of frames from 1 to 2147483647, got ";
  const Case cases[] = {
      {"-frames last", {"-frames"}, "got nothing"},
      {"-frames not a number", {"-frames", "many"}, "got \"many\""},
      {"-frames with trailing letters", {"-frames", "5x"}, "got \"5x\""},
      {"-frames zero", {"-frames", "0"}, "got \"0\""},
      {"-frames negative", {"-frames", "-3"}, "got \"-3\""},
      {"-frames past the largest count", {"-frames", "2147483648"}, "got \"2147483648\""},
      {"-frames empty", {"-frames", ""}, "got \"\""},
      {"-game last", {"-game"}, "Bad command line: no game was named after -game"},
      {"-game empty", {"-game", ""}, "Bad command line: no game was named after -game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> arguments = {"-headless", "-game", gameFile_};
    arguments.insert(arguments.end(), c.tail.begin(), c.tail.end());
    std::string said;
    EXPECT_EQ(RunMain(arguments, &said), kExitCodeBadCommandLine);
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    if (std::string(c.what).starts_with("-frames")) {
      EXPECT_NE(said.find(framesRule), std::string::npos) << said;
    }
    EXPECT_EQ(said.find("Unable to find game"), std::string::npos) << "no game is looked for";
  }
}

TEST_F(RunnerMainRefusals, TheLargestFrameCountIsAccepted) {
  std::string said;
  EXPECT_EQ(RunMain({"-headless", "-game", gameFile_, "-frames", "2147483647"}, &said), 0) << said;
  EXPECT_EQ(RunnerOptions_Global().frameLimit, 2147483647);
}

// Guards the fault where an idle game ran flat out at a whole core: the present does not
// wait for a vertical blank (offscreen, no renderer), yet the pacing left the wait to it.
// Generous bounds: at most the room speed, and well under half a core while waiting.
TEST_F(RunnerMainPacing, AnIdleRoomOffscreenIsHeldToItsSpeedAndSleeps) {
  // Enough frames that the waiting outweighs the start-up the run also counts (making the
  // GL context and compiling its shaders on a software driver costs CPU seconds).
  constexpr int kFrames = 240;
  const IdleRoomRun run = IdleRoom_Run(folder_.string(), kFrames);
  ASSERT_EQ(run.exitCode, 0);
  const double slots = static_cast<double>(kFrames - 2) / kIdleRoomSpeed;
  EXPECT_GE(run.wallSeconds, slots) << kFrames << " frames ran faster than " << kIdleRoomSpeed << " a second";
  EXPECT_LT(run.cpuSeconds, 0.5 * run.wallSeconds) << "cpu " << run.cpuSeconds << " s in " << run.wallSeconds << " s";
}

}  // namespace
