// Font files on disk: system fonts found by file name with or without ".ttf" through
// fontconfig's list, and the order run-time fonts are looked for in (the save area, the
// game's folder, the system fonts).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "runner/script/runner_globals.h"
#include "runner/texture/font_files.h"

namespace {

class FontFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::path(::testing::TempDir()) / "zv_font_files";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "save");
    std::filesystem::create_directories(root / "game");
  }
  void TearDown() override {
    Game_Identity().savePrefix.clear();
    Game_Identity().gameFilePath.clear();
    std::filesystem::remove_all(root);
  }
  static void Write(const std::filesystem::path& path, const char* text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
  }
  std::filesystem::path root;
};

TEST_F(FontFiles, SystemFontsAreFoundByFileNameWithOrWithoutTheTtfExtension) {
  EXPECT_TRUE(SystemFont_Exists("DejaVuSans.ttf"));
  EXPECT_TRUE(SystemFont_Exists("DejaVuSans")) << "\".ttf\" is added";
  EXPECT_FALSE(SystemFont_Exists("NoSuchFontAnywhere"));
  EXPECT_FALSE(SystemFont_Exists(""));
  EXPECT_FALSE(SystemFont_Exists(std::string(3000, 'a').c_str())) << "a name too long for a path is not found";
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(SystemFont_Load("DejaVuSans", bytes));
  ASSERT_GT(bytes.size(), 4u);
  EXPECT_EQ(bytes[0], 0) << "a TrueType file starts with version 0x00010000";
  EXPECT_FALSE(SystemFont_Load("NoSuchFontAnywhere", bytes));
}

TEST_F(FontFiles, RunTimeFontsAreReadFromTheSaveAreaThenTheGameFolderThenTheSystem) {
  Game_Identity().savePrefix = (root / "save").string() + "/";
  Game_Identity().gameFilePath = (root / "game" / "game.zvd").string();
  Write(root / "game" / "face.ttf", "game");
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(FontFile_Read("face.ttf", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "game");
  Write(root / "save" / "face.ttf", "save");
  ASSERT_TRUE(FontFile_Read("face.ttf", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "save") << "the save area comes first";
  ASSERT_TRUE(FontFile_Read("DejaVuSans.ttf", bytes)) << "neither has it: the system fonts";
  EXPECT_FALSE(FontFile_Read("missing.ttf", bytes));
  EXPECT_FALSE(FontFile_Read("", bytes));
  EXPECT_FALSE(FontFile_Read((root / "game").c_str(), bytes)) << "a folder is no font file";
}

}  // namespace
