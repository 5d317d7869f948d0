// Reading the game file and "options.ini" from disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game_data_world.h"
#include "runner/app/command_line.h"
#include "runner/app/game_data_options.h"
#include "runner/script/runner_globals.h"
#include "tools/datafile/game_description.h"

namespace {

class GameDataFiles : public GameDataWorld {
 protected:
  void SetUp() override {
    GameDataWorld::SetUp();
    saved_ = RunnerOptions_Global();
    savedOrientation_ = GameData_Orientation();
    folder_ = std::filesystem::temp_directory_path() / ("zv_game_data_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    RunnerOptions_Global() = saved_;
    GameData_Orientation() = savedOrientation_;
    Game_Identity() = GameIdentity{};
    GameDataWorld::TearDown();
  }
  void Write(const char* name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  std::filesystem::path folder_;
  RunnerOptions saved_;
  GameOrientationOptions savedOrientation_;
};

TEST_F(GameDataFiles, ReadsTheGameFileAndTheOptionsBesideIt) {
  datafile::GameDescription game;
  game.header.name = "OnDisk";
  const std::vector<uint8_t> bytes = datafile::BuildGameData(game);
  Write("game.zvd", std::string(bytes.begin(), bytes.end()));
  Write("options.ini", "[Windows]\nSleepMargin=-5\n[DEFAULT]\nOrientPortrait=2\nTrace=1\n");
  RunnerOptions_Global().gameFile = (folder_ / "game.zvd").string();

  ASSERT_TRUE(RunnerLoadGame()) << FirstError();
  EXPECT_EQ(RunnerOptions_Global().sleepMargin, 0) << "negative margins become 0";
  EXPECT_TRUE(RunnerOptions_Global().scriptTrace);
  EXPECT_TRUE(GameData_Orientation().portrait);
  ASSERT_TRUE(Code_Load(const_cast<uint8_t*>(GameData_View().base), GameData_View().size)) << FirstError();
  ASSERT_TRUE(LoadGameData()) << FirstError();
  EXPECT_STREQ(GameData_Header().name, "OnDisk");
}

// Regression: no loader kept the path of the game file, so working_directory and the
// platform's file builtins worked from an empty path.
TEST_F(GameDataFiles, TheFileReadIsTheGamesFile) {
  const std::vector<uint8_t> bytes = datafile::BuildGameData(datafile::GameDescription{});
  Write("game.zvd", std::string(bytes.begin(), bytes.end()));
  RunnerOptions_Global().gameFile = (folder_ / "game.zvd").string();
  ASSERT_TRUE(RunnerLoadGame()) << FirstError();
  EXPECT_EQ(Game_Identity().gameFilePath, RunnerOptions_Global().gameFile);
}

TEST_F(GameDataFiles, MissingGameFileIsReported) {
  Game_Identity().gameFilePath = "/kept/game.zvd";
  RunnerOptions_Global().gameFile = (folder_ / "absent.zvd").string();
  EXPECT_FALSE(RunnerLoadGame());
  EXPECT_EQ(Game_Identity().gameFilePath, "/kept/game.zvd") << "a file that was not read is not the game's";
  EXPECT_EQ(FirstError(), "Unable to find game!!: " + RunnerOptions_Global().gameFile);
}

// Regression: an options.ini that is a folder ended the process with an uncaught stream
// error; it is passed over as a missing one is, and the game loads.
TEST_F(GameDataFiles, AnOptionsFileThatIsAFolderIsPassedOver) {
  datafile::GameDescription game;
  game.header.name = "BesideAFolder";
  const std::vector<uint8_t> bytes = datafile::BuildGameData(game);
  Write("game.zvd", std::string(bytes.begin(), bytes.end()));
  std::filesystem::create_directories(folder_ / "options.ini");
  RunnerOptions_Global().gameFile = (folder_ / "game.zvd").string();
  ASSERT_TRUE(RunnerLoadGame()) << FirstError();
  EXPECT_EQ(GameData_View().size, bytes.size());
}

// Regression: a folder given as the game file ended the process the same way.
TEST_F(GameDataFiles, AGameFileThatIsAFolderIsReported) {
  std::filesystem::create_directories(folder_ / "game.zvd");
  RunnerOptions_Global().gameFile = (folder_ / "game.zvd").string();
  EXPECT_FALSE(RunnerLoadGame());
  EXPECT_EQ(FirstError(), "Error on load\n" + RunnerOptions_Global().gameFile + " is a folder, not a game data file\n");
}

TEST(GameDataOptions, IniValuesFollowTheRunnerRules) {
  const GameOrientationOptions saved = GameData_Orientation();
  const RunnerOptions savedOptions = RunnerOptions_Global();
  struct Case {
    const char* ini;
    bool portrait;
  };
  for (const Case& c : {Case{"[DEFAULT]\nOrientPortrait=2\n", true}, Case{"[DEFAULT]\nOrientPortrait=False\n", false},
                        Case{"[default]\n  orientportrait = True \n", true}, Case{"[DEFAULT]\nOrientPortrait=0\n", false},
                        Case{"[Other]\nOrientPortrait=1\n", false}}) {
    SCOPED_TRACE(c.ini);
    GameData_Orientation() = GameOrientationOptions{};
    Options_ReadIni(c.ini);
    EXPECT_EQ(GameData_Orientation().portrait, c.portrait);
  }
  // The command line wins over the file.
  RunnerOptions_Global().sleepMarginFromCommandLine = true;
  RunnerOptions_Global().sleepMargin = 3;
  Options_ReadIni("[Windows]\nSleepMargin=20\nVertexBufferMethod=2\n");
  EXPECT_EQ(RunnerOptions_Global().sleepMargin, 3);
  EXPECT_EQ(RunnerOptions_Global().vertexBuffers, VertexBufferMethod::None);
  GameData_Orientation() = saved;
  RunnerOptions_Global() = savedOptions;
}

}  // namespace
