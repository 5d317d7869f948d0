// Reading the "EXTN" chunk: a well-formed chunk fills the package table; a corrupt one
// (truncated, offsets outside the file, counts the file cannot hold) is reported and
// leaves the table empty, never reading outside the file.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "extension_game.h"
#include "runner/app/game_data.h"
#include "runner/data/game_data_error.h"
#include "runner/app/runner_session.h"
#include "runner/extension/extension_package.h"

namespace {

// A small file image, one 32-bit word per entry; offsets are byte offsets (word x 4).
// Word 0 is padding so that no record sits at the "absent" offset 0.
enum Word : uint32_t {
  kPackageCount = 1, kPackageOffset,
  kIdText, kName, kVersion, kExtra, kFileList, kOptionList,
  kFileCount, kFileOffset,
  kFileName, kFinalName, kInitName, kFileKind, kFunctionCount, kFunctionOffset,
  kFunctionName, kFunctionId, kFunctionKind, kReturnType, kExternalName, kArgumentCount, kArgumentType,
  kOptionCount, kOptionOffset,
  kOptionName, kOptionValue, kOptionKind,
  kText,  // "ab\0\0"
  kWordCount
};

constexpr uint32_t At(Word w) { return 4u * w; }

std::vector<uint32_t> WellFormed() {
  std::vector<uint32_t> w(kWordCount, 0);
  w[kPackageCount] = 1;
  w[kPackageOffset] = At(kIdText);
  w[kIdText] = w[kName] = w[kVersion] = At(kText);
  w[kFileList] = At(kFileCount);
  w[kOptionList] = At(kOptionCount);
  w[kFileCount] = 1;
  w[kFileOffset] = At(kFileName);
  w[kFileName] = At(kText);
  w[kFileKind] = 1;
  w[kFunctionCount] = 1;
  w[kFunctionOffset] = At(kFunctionName);
  w[kFunctionName] = w[kExternalName] = At(kText);
  w[kFunctionId] = 3;
  w[kFunctionKind] = 1;
  w[kReturnType] = 2;
  w[kArgumentCount] = 1;
  w[kArgumentType] = 1;
  w[kOptionCount] = 1;
  w[kOptionOffset] = At(kOptionName);
  w[kOptionName] = w[kOptionValue] = At(kText);
  w[kOptionKind] = 2;
  std::memcpy(&w[kText], "ab\0", 4);
  return w;
}

bool Load(const std::vector<uint32_t>& words, uint32_t chunkLength) {
  const GameDataView file{reinterpret_cast<const uint8_t*>(words.data()), words.size() * 4};
  return Extension_LoadChunk(GameDataChunk{file, At(kPackageCount), chunkLength});
}
constexpr uint32_t kChunkLength = 8;  // the package count and one offset

class ExtensionChunkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameData_SetEcho(false);
    GameData_ClearErrors();
  }
  void TearDown() override {
    Extension_FreeAll();
    GameData_ClearErrors();
    GameData_SetEcho(true);
  }
};

TEST_F(ExtensionChunkTest, WellFormedChunkFillsThePackageTable) {
  const std::vector<uint32_t> words = WellFormed();  // the texts stay borrowed from it
  ASSERT_TRUE(Load(words, kChunkLength));
  ASSERT_EQ(Extension_Packages().size(), 1u);
  const CExtensionPackage& package = *Extension_Packages()[0];
  EXPECT_STREQ(package.name, "ab");
  EXPECT_STREQ(package.extra, "");
  ASSERT_EQ(package.files.size(), 1u);
  const CExtensionFunction& function = package.files[0].functions.at(0);
  EXPECT_EQ(function.id, 3);
  EXPECT_EQ(function.argumentCount, 1);
  EXPECT_EQ(function.ArgumentType(0), 1);
  EXPECT_EQ(function.ArgumentType(16), 2) << "a type beyond the kept 16 reads as a number";
  ASSERT_EQ(package.options.size(), 1u);
  EXPECT_EQ(package.options[0].kind, 2);
  EXPECT_STREQ(GameData_FirstError(), "");
}

// Absent records leave an empty package slot or are skipped in the file and option lists.
TEST_F(ExtensionChunkTest, AbsentRecordsAreSkipped) {
  std::vector<uint32_t> words = WellFormed();
  words[kFileOffset] = 0;
  words[kOptionOffset] = 0;
  ASSERT_TRUE(Load(words, kChunkLength));
  EXPECT_TRUE(Extension_Packages()[0]->files.empty());
  EXPECT_TRUE(Extension_Packages()[0]->options.empty());
  words[kPackageOffset] = 0;
  ASSERT_TRUE(Load(words, kChunkLength));
  ASSERT_EQ(Extension_Packages().size(), 1u);
  EXPECT_EQ(Extension_Packages()[0], nullptr);
}

TEST_F(ExtensionChunkTest, CorruptChunksAreReportedAndLeaveNoPackages) {
  const uint32_t outside = 0x7FFFFFF0u;
  const struct {
    const char* behaviour;
    Word word;
    uint32_t value;
    uint32_t chunkLength;
  } cases[] = {
      {"truncated chunk", kPackageCount, 1, 2},
      {"package count longer than the chunk", kPackageCount, 2, kChunkLength},
      {"huge package count", kPackageCount, 0xFFFFFFFFu, kChunkLength},
      {"package outside the file", kPackageOffset, outside, kChunkLength},
      {"package running off the end", kPackageOffset, At(kText), kChunkLength},
      {"name outside the file", kName, outside, kChunkLength},
      {"text without its end", kText, 0x64636261u /* "abcd", the file's last word */, kChunkLength},
      {"file list missing", kFileList, 0, kChunkLength},
      {"file list outside the file", kFileList, outside, kChunkLength},
      {"huge file count", kFileCount, 0x40000000u, kChunkLength},
      {"file record outside the file", kFileOffset, outside, kChunkLength},
      {"huge function count", kFunctionCount, 0xFFFFFFFFu, kChunkLength},
      {"absent function record", kFunctionOffset, 0, kChunkLength},
      {"function record outside the file", kFunctionOffset, outside, kChunkLength},
      {"huge argument count", kArgumentCount, 0x7FFFFFFFu, kChunkLength},
      {"negative argument count", kArgumentCount, 0xFFFFFFFFu, kChunkLength},
      {"negative function id", kFunctionId, 0xFFFFFFFFu, kChunkLength},
      // Regression (found by fuzzing): the call tables were sized by this id, gigabytes.
      {"function id beyond any the file can number", kFunctionId, 0x0F000000u, kChunkLength},
      {"option list outside the file", kOptionList, outside, kChunkLength},
      {"huge option count", kOptionCount, 0x7FFFFFFFu, kChunkLength},
      {"option record outside the file", kOptionOffset, outside, kChunkLength},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    std::vector<uint32_t> words = WellFormed();
    words[c.word] = c.value;
    GameData_ClearErrors();
    EXPECT_FALSE(Load(words, c.chunkLength));
    EXPECT_NE(std::string(GameData_FirstError()), "");
    EXPECT_TRUE(Extension_Packages().empty());
  }
}

// Through the whole start-up: a game whose extension chunk is corrupt does not start.
TEST_F(ExtensionChunkTest, GameWithCorruptChunkDoesNotStart) {
  std::vector<uint8_t> bytes = datafile::BuildGameData(ExtensionGame({TestExtensionPackage()}));
  // The chunk's first package offset, pointed past the end of the file.
  size_t chunk = 8;
  while (std::memcmp(&bytes[chunk], "EXTN", 4) != 0) {
    uint32_t length = 0;
    std::memcpy(&length, &bytes[chunk + 4], 4);
    chunk += 8 + length;
    ASSERT_LT(chunk, bytes.size());
  }
  const uint32_t outside = static_cast<uint32_t>(bytes.size()) + 100;
  std::memcpy(&bytes[chunk + 12], &outside, 4);
  EXPECT_FALSE(Runner_StartFromMemory(bytes.data(), bytes.size(), RunnerSessionOptions{}));
  EXPECT_NE(std::string(GameData_FirstError()).find("EXTN: package 0:"), std::string::npos) << GameData_FirstError();
  Runner_Shutdown();
}

// A chunk of length 0 is passed over: the game starts with no extensions.
TEST_F(ExtensionChunkTest, EmptyChunkIsPassedOver) {
  datafile::GameDescription game;
  datafile::RoomDescription room;
  room.name = "rEmpty";
  game.rooms = {room};
  game.emptyChunks = {"EXTN"};
  const std::vector<uint8_t> bytes = datafile::BuildGameData(game);
  EXPECT_TRUE(Runner_StartFromMemory(bytes.data(), bytes.size(), RunnerSessionOptions{}));
  EXPECT_TRUE(Extension_Packages().empty());
  Runner_Shutdown();
}

}  // namespace
