// Reading the game data file and the text files beside it from disk: what the path names
// and the FORM header are checked before the file is read whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runner/data/game_data_error.h"
#include "runner/data/game_data_file.h"

namespace {

namespace fs = std::filesystem;

class GameDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameData_SetEcho(false);
    GameData_ClearErrors();
    folder_ = fs::temp_directory_path() / ("zv_data_file_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    GameData_ClearErrors();
    GameData_SetEcho(true);
  }

  std::string Write(const char* name, const std::string& bytes) {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // A file of `size` bytes that takes no room on disk (a hole), beginning with `head`.
  std::string Sparse(const char* name, uint64_t size, const std::string& head) {
    const std::string path = Write(name, head);
    const int fd = ::open(path.c_str(), O_WRONLY);
    EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
    return path;
  }
  static std::string Form(uint32_t length, const std::string& body) {
    std::string bytes = "FORM    " + body;
    std::memcpy(&bytes[4], &length, 4);
    return bytes;
  }

  fs::path folder_;
};

TEST_F(GameDataFileTest, AWholeGameDataFileIsReadAsItIs) {
  const std::string bytes = Form(8, std::string("GEN8\0\0\0\0", 8));
  std::vector<uint8_t> read;
  ASSERT_TRUE(GameDataFile_Read(Write("game.zvd", bytes).c_str(), read)) << GameData_FirstError();
  EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
  EXPECT_STREQ(GameData_FirstError(), "");
}

TEST_F(GameDataFileTest, WhatIsNoGameDataFileIsRefusedInWordsBeforeItIsRead) {
  const std::string dir = folder_.string();
  struct Case {
    const char* what;
    std::string path;
    std::string message;
  };
  const std::string missing = dir + "/absent.zvd";
  const std::string folder = dir + "/a_folder.zvd";
  fs::create_directories(folder);
  const std::string tiny = Write("tiny.zvd", "FOR");
  const std::string riff = Write("riff.zvd", std::string("RIFF\x04\0\0\0WAVE", 12));
  const std::string shortForm = Write("short.zvd", Form(100, "GEN8"));
  // Sizes printed as signed numbers made this length -1.
  const std::string longForm = Write("long.zvd", Form(0xFFFFFFFFu, "GEN8"));
  // Regression: these two were read whole before any check (gigabytes, or no end at all).
  const std::string huge = Sparse("huge.zvd", (uint64_t{5} << 30), Form(16, ""));
  const std::string largeButWrong = Sparse("large.zvd", uint64_t{200} << 20, Form(16, ""));
  const Case cases[] = {
      {"nothing at the path", missing, "Unable to find game!!: " + missing},
      // Regression: a folder made the stream read throw, which ended the process.
      {"a folder", folder, "Error on load\n" + folder + " is a folder, not a game data file\n"},
      {"a device without an end", "/dev/zero",
       "Error on load\n/dev/zero is not a regular file, so it cannot be a game data file\n"},
      {"less than a FORM header", tiny, "Error on load\n" + tiny + " is too short to be a game data file (3 bytes)\n"},
      {"another container", riff, "Error on load\n" + riff + " is not a game data file: it does not begin with FORM\n"},
      {"a FORM length past the end", shortForm,
       "Error attempting to load game data file with unexpected size 12 szFORM 100\n"},
      {"the largest FORM length", longForm,
       "Error attempting to load game data file with unexpected size 12 szFORM 4294967295\n"},
      {"more than any FORM length describes", huge,
       "Error on load\n" + huge + " is too large to be a game data file (5368709120 bytes; at most 4294967303)\n"},
      {"a large file whose FORM length does not match", largeButWrong,
       "Error attempting to load game data file with unexpected size 209715200 szFORM 16\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameData_ClearErrors();
    std::vector<uint8_t> read(3, 7);
    EXPECT_FALSE(GameDataFile_Read(c.path.c_str(), read));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(GameData_FirstError(), c.message);
  }
}

TEST_F(GameDataFileTest, TextFilesAreReadOnlyWhenTheyAreSmallRegularFiles) {
  const std::string dir = folder_.string();
  fs::create_directories(dir + "/options_folder.ini");
  const struct {
    const char* what;
    std::string path;
    bool read;
    std::string text;
    std::string why;
  } cases[] = {
      {"a small file", Write("options.ini", "[DEFAULT]\nTrace=1\n"), true, "[DEFAULT]\nTrace=1\n", ""},
      {"an empty file", Write("empty.ini", ""), true, "", ""},
      {"no file at all", dir + "/absent.ini", false, "", ""},
      // Regression: an options.ini that was a folder ended the process.
      {"a folder", dir + "/options_folder.ini", false, "", dir + "/options_folder.ini is a folder, not a file"},
      {"a device", "/dev/zero", false, "", "/dev/zero is not a regular file"},
      {"a file past the limit", Write("big.ini", std::string(65, 'x')), false, "",
       dir + "/big.ini is too large (65 bytes; at most 64)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = "left over", why = "left over";
    EXPECT_EQ(TextFile_Read(c.path.c_str(), 64, text, why), c.read);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(why, c.why);
  }
}

}  // namespace
