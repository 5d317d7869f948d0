// The load-error report: the first failure is what the user is shown, every failure is
// echoed where the runner points it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/data/game_data_error.h"

namespace {

std::vector<std::string>& Echoed() {
  static std::vector<std::string> lines;
  return lines;
}

class GameDataErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Echoed().clear();
    GameData_ClearErrors();
    GameData_SetEchoSink([](const char* text) { Echoed().push_back(text); });
  }
  void TearDown() override {
    GameData_SetEchoSink(nullptr);
    GameData_SetEcho(true);
    GameData_ClearErrors();
  }
};

TEST_F(GameDataErrorTest, KeepsTheFirstFailureAndEchoesEveryOne) {
  EXPECT_STREQ(GameData_FirstError(), "");
  GameData_Fail("first %u\n", 4294967295u);
  GameData_Fail("second\n");
  EXPECT_STREQ(GameData_FirstError(), "first 4294967295\n");
  EXPECT_EQ(Echoed(), (std::vector<std::string>{"first 4294967295\n", "second\n"}));
  GameData_ClearErrors();
  EXPECT_STREQ(GameData_FirstError(), "");
  GameData_Fail("after the clear");
  EXPECT_STREQ(GameData_FirstError(), "after the clear");
}

TEST_F(GameDataErrorTest, ASilencedEchoStillKeepsTheFirstFailure) {
  GameData_SetEcho(false);
  GameData_Fail("quiet");
  EXPECT_TRUE(Echoed().empty());
  EXPECT_STREQ(GameData_FirstError(), "quiet");
}

TEST_F(GameDataErrorTest, WithoutASinkFailuresGoToStandardErrorOnALineOfTheirOwn) {
  GameData_SetEchoSink(nullptr);
  testing::internal::CaptureStderr();
  GameData_Fail("Unable to find game!!: %s", "/nowhere/game.zvd");
  GameData_Fail("Error on load\nended\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to find game!!: /nowhere/game.zvd\nError on load\nended\n");
}

}  // namespace
