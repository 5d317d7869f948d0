// The high-score table: its order, its file in the save area, a corrupt file, and the
// save at game end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "periphery_session.h"
#include "runner/room/high_score.h"
#include "runner/script/runner_globals.h"
#include "runner/script/save_area.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void PutWord(std::vector<uint8_t>& bytes, size_t at, int32_t value) { std::memcpy(&bytes[at], &value, 4); }

// A fresh save area for each test, and a new run's table.
class HighScore : public PeripherySession {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("zv_hiscore_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    savedPrefix = Game_Identity().savePrefix;
    Game_Identity().savePrefix = folder.string() + "/";
    HighScore_Reset();
  }
  void TearDown() override {
    PeripherySession::TearDown();
    Game_Identity().savePrefix = savedPrefix;
    HighScore_Reset();
    fs::remove_all(folder);
  }
  fs::path File() const { return folder / "hiscore.dat"; }
  static std::vector<std::pair<std::string, int32_t>> Table() {
    std::vector<std::pair<std::string, int32_t>> table;
    for (int32_t position = 1; position <= kHighScoreEntries; ++position)
      table.emplace_back(HighScore_GetName(position), HighScore_GetScore(position));
    return table;
  }
  // A new run: the table as at start-up, the file not read yet.
  static void NewRun() { HighScore_Reset(); }

  fs::path folder;
  std::string savedPrefix;
};

TEST_F(HighScore, EqualScoresKeepTheOlderEntryAboveAndTheTenthDropsOut) {
  HighScore_Add("Ann", 50);
  HighScore_Add("Bob", 50);
  EXPECT_STREQ(HighScore_GetName(1), "Ann");
  EXPECT_STREQ(HighScore_GetName(2), "Bob");
  EXPECT_STREQ(HighScore_GetName(3), "<nobody>");
  for (int32_t i = 0; i < 9; ++i) HighScore_Add(("P" + std::to_string(i)).c_str(), 100 + i);
  EXPECT_STREQ(HighScore_GetName(1), "P8");
  EXPECT_STREQ(HighScore_GetName(10), "Ann");
  EXPECT_EQ(HighScore_GetScore(10), 50) << "Bob dropped out";
  // Positions outside 1 to 10.
  EXPECT_STREQ(HighScore_GetName(0), "");
  EXPECT_EQ(HighScore_GetScore(11), 0);
}

TEST_F(HighScore, AScoreNoBetterThanAnyEntryChangesNothing) {
  HighScore_Add("Zero", 0);
  EXPECT_FALSE(HighScore_IsDirty());
  EXPECT_STREQ(HighScore_GetName(1), "<nobody>");
}

TEST_F(HighScore, TheFilePadsNamesToFourBytesAndStoresItsSize) {
  HighScoreTableEntries entries{};
  entries[0] = {"Alice", true, 900};  // five bytes: three pad bytes
  entries[1] = {"Brom", true, 800};   // four bytes: none
  entries[2] = {"", false, 700};      // no name: written as 0 and a score of 0
  const std::vector<uint8_t> bytes = HighScore_Encode(entries);
  ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "HISC");
  int32_t total = 0;
  std::memcpy(&total, &bytes[4], 4);
  EXPECT_EQ(static_cast<size_t>(total), bytes.size());
  const std::vector<uint8_t> alice(bytes.begin() + 8, bytes.begin() + 24);
  EXPECT_EQ(alice, (std::vector<uint8_t>{5, 0, 0, 0, 'A', 'l', 'i', 'c', 'e', 0xF0, 0xF0, 0xF0, 0x84, 3, 0, 0}));
  const std::vector<uint8_t> brom(bytes.begin() + 24, bytes.begin() + 36);
  EXPECT_EQ(brom, (std::vector<uint8_t>{4, 0, 0, 0, 'B', 'r', 'o', 'm', 0x20, 3, 0, 0}));
  const std::vector<uint8_t> none(bytes.begin() + 36, bytes.begin() + 44);
  EXPECT_EQ(none, (std::vector<uint8_t>(8, 0)));

  HighScoreTableEntries back{};
  std::string error;
  ASSERT_TRUE(HighScore_Decode(bytes.data(), bytes.size(), back, error)) << error;
  EXPECT_EQ(back[0].name, "Alice");
  EXPECT_FALSE(back[2].named);
}

TEST_F(HighScore, AFileThatIsNotWholeIsRejectedWithItsReason) {
  const std::vector<uint8_t> good = HighScore_Encode(HighScoreTableEntries{});  // names "<nobody>": 16 bytes each
  struct Case {
    const char* what;
    size_t keep;      // bytes kept of the good file
    size_t at;        // a word changed (0: none)
    int32_t value;
    const char* reason;
  };
  const Case cases[] = {
      {"too short for the header", 6, 0, 0, "it does not begin with HISC"},
      {"a stored size beyond the file", good.size() - 4, 0, 0, "its stored size"},
      {"a stored size below the header", good.size(), 4, 3, "its stored size 3"},
      {"a negative name length", good.size(), 8, -1, "entry 1 has a name of -1 bytes"},
      {"a name longer than 256 bytes", good.size(), 24, 257, "entry 2 has a name of 257 bytes"},
      {"entries past the stored size", good.size(), 4, 100, "entry 6 lies past its end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(c.keep));
    if (c.at) PutWord(bytes, c.at, c.value);
    HighScoreTableEntries out{};
    out[0].name = "untouched";
    std::string error;
    EXPECT_FALSE(HighScore_Decode(bytes.data(), bytes.size(), out, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(out[0].name, "untouched");
  }
}

TEST_F(HighScore, TheTableIsReadOnItsFirstUseAndWrittenWhenAnAdditionChangedIt) {
  HighScore_Save();
  EXPECT_FALSE(fs::exists(File())) << "an unchanged table is not written";
  HighScore_EnsureLoaded();
  HighScore_Add("Ann", 50);
  HighScore_Save();
  ASSERT_TRUE(fs::exists(File()));
  EXPECT_FALSE(HighScore_IsDirty());

  NewRun();
  EXPECT_STREQ(HighScore_GetName(1), "<nobody>") << "not read before its first use";
  HighScore_EnsureLoaded();
  EXPECT_STREQ(HighScore_GetName(1), "Ann");
  WriteFile(File(), HighScore_Encode(HighScoreTableEntries{}));
  HighScore_EnsureLoaded();
  EXPECT_STREQ(HighScore_GetName(1), "Ann") << "read once a run";
}

TEST_F(HighScore, AClearedTableIsNotReadAndIsWrittenOnlyAfterAnAddition) {
  HighScore_EnsureLoaded();
  HighScore_Add("Ann", 50);
  HighScore_Save();
  NewRun();
  // highscore_clear: the first use, without reading.
  HighScore_MarkLoaded();
  HighScore_Init();
  HighScore_EnsureLoaded();
  EXPECT_STREQ(HighScore_GetName(1), "<nobody>");
  HighScore_Save();
  NewRun();
  HighScore_EnsureLoaded();
  EXPECT_STREQ(HighScore_GetName(1), "Ann") << "the clear alone was not written";
}

TEST_F(HighScore, ACorruptFileLeavesTheTableAndIsKeptAsideWhenANewTableIsSaved) {
  std::vector<uint8_t> corrupt = HighScore_Encode(HighScoreTableEntries{});
  PutWord(corrupt, 8, 5000);
  WriteFile(File(), corrupt);
  DebugConsoleCapture console;
  HighScore_EnsureLoaded();
  EXPECT_EQ(Table()[0], (std::pair<std::string, int32_t>{"<nobody>", 0}));
  EXPECT_NE(console.text.find("hiscore.dat is not a high-score table (entry 1 has a name of 5000 bytes)"),
            std::string::npos)
      << console.text;
  HighScore_Add("Ann", 50);
  HighScore_Save();
  EXPECT_EQ(ReadFile(folder / "hiscore.dat.corrupt"), corrupt) << "the old file is not lost";
  NewRun();
  HighScore_EnsureLoaded();
  EXPECT_STREQ(HighScore_GetName(1), "Ann");
  // Huge or garbage files are refused the same way.
  WriteFile(File(), std::vector<uint8_t>(200000, 0xAB));
  NewRun();
  HighScore_EnsureLoaded();
  EXPECT_STREQ(HighScore_GetName(1), "<nobody>");
}

TEST_F(HighScore, WithoutASaveAreaNothingIsReadOrWritten) {
  Game_Identity().savePrefix.clear();
  HighScore_EnsureLoaded();
  HighScore_Add("Ann", 50);
  HighScore_Save();
  EXPECT_FALSE(HighScore_IsDirty());
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(HighScore, SavePathsNeverLeaveTheSaveArea) {
  struct Case {
    const char* name;
    bool allowed;
  };
  const Case cases[] = {{"hiscore.dat", true}, {"saves/slot1.dat", true}, {"..hidden", true},
                        {"", false},           {"/etc/passwd", false},    {"\\windows", false},
                        {"..", false},         {"../hiscore.dat", false}, {"a/../../b", false},
                        {"a\\..\\b", false},   {"a/..", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = "unchanged";
    EXPECT_EQ(LoadSave_MakeSavePath(c.name, path), c.allowed);
    EXPECT_EQ(path, c.allowed ? folder.string() + "/" + c.name : "unchanged");
  }
}

TEST_F(HighScore, TheGameEndSavesAChangedTable) {
  datafile::GameDescription game = OneRoomGame();
  ASSERT_TRUE(Start(game)) << GameData_FirstError();
  Game_Identity().savePrefix = (folder / "nested").string() + "/";
  HighScore_EnsureLoaded();
  HighScore_Add("Closing", 77);
  EXPECT_EQ(Runner_RunFrames(2), 2);
  Runner_Shutdown();
  HighScoreTableEntries saved{};
  std::string error;
  const std::vector<uint8_t> bytes = ReadFile(folder / "nested" / "hiscore.dat");
  ASSERT_TRUE(HighScore_Decode(bytes.data(), bytes.size(), saved, error)) << error;
  EXPECT_EQ(saved[0].name, "Closing");
  EXPECT_EQ(saved[0].score, 77);
}

}  // namespace
