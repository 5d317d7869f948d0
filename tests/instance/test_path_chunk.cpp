// The "PATH" chunk: paths written by the data builder read back into the path table,
// and corrupt chunks refused without touching the table.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runner/data/game_data_error.h"
#include "runner/data/game_data_view.h"
#include "runner/instance/path.h"
#include "runner/app/core_startup.h"
#include "tools/datafile/game_description.h"

namespace {

struct Chunk {
  uint32_t offset = 0, length = 0;
};

// The body of the first chunk with that tag in a game data file.
Chunk FindChunk(const std::vector<uint8_t>& file, const char* tag) {
  for (size_t at = 8; at + 8 <= file.size();) {
    uint32_t length = 0;
    std::memcpy(&length, file.data() + at + 4, 4);
    if (std::memcmp(file.data() + at, tag, 4) == 0) return {static_cast<uint32_t>(at + 8), length};
    at += 8 + length;
  }
  return {};
}

void Put32(std::vector<uint8_t>& file, uint32_t at, uint32_t value) { std::memcpy(file.data() + at, &value, 4); }
uint32_t Get32(const std::vector<uint8_t>& file, uint32_t at) {
  uint32_t value = 0;
  std::memcpy(&value, file.data() + at, 4);
  return value;
}

datafile::PathDescription Described(const char* name, int32_t kind, bool closed, int32_t precision,
                                    std::vector<datafile::PathPointDescription> points) {
  datafile::PathDescription path;
  path.name = name;
  path.kind = kind;
  path.closed = closed;
  path.precision = precision;
  path.points = std::move(points);
  return path;
}

class PathChunk_ : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CoreRuntime_Start());
    GameData_SetEcho(false);
    Build();
  }
  // A fresh file of three slots: an open straight path, an empty slot, a closed smooth one.
  void Build() {
    GameData_ClearErrors();
    datafile::GameDescription game;
    game.header.name = "paths";
    datafile::PathDescription empty;
    empty.emptySlot = true;
    game.paths = {Described("pthLine", PATH_KIND_STRAIGHT, false, 4, {{0, 0, 100}, {30, 40, 50}}), empty,
                  Described("pthRound", PATH_KIND_SMOOTH, true, 1, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100},
                                                                    {0, 100, 100}})};
    file = datafile::BuildGameData(game);
    chunk = FindChunk(file, "PATH");
    ASSERT_NE(chunk.offset, 0u);
  }
  void TearDown() override {
    GameData_ClearErrors();
    GameData_SetEcho(true);
    CoreRuntime_Stop();
  }

  bool Load() { return Path_LoadChunk(GameDataChunk{GameDataView{file.data(), file.size()}, chunk.offset, chunk.length}); }
  // The file offset of slot i's record.
  uint32_t Record(uint32_t slot) const { return Get32(file, chunk.offset + 4 + 4 * slot); }

  std::vector<uint8_t> file;
  Chunk chunk;
};

TEST_F(PathChunk_, PathsComeBackAsTheyWereWritten) {
  Path_Add();  // what the table held before is replaced
  ASSERT_TRUE(Load());
  ASSERT_EQ(Path_GetCount(), 3);
  EXPECT_EQ(Path_Table().capacity, 3) << "sized to exactly the slots";
  EXPECT_FALSE(Path_Exists(1)) << "an empty slot stays empty";
  EXPECT_EQ(Path_FindByName("pthRound"), 2);

  const CPath* line = Path_GetByIndex(0);
  ASSERT_NE(line, nullptr);
  EXPECT_STREQ(Path_GetName(0), "pthLine");
  EXPECT_FALSE(Path_GetClosed(line));
  EXPECT_EQ(Path_GetNumber(line), 2);
  EXPECT_EQ(Path_GetLength(line), 50);
  EXPECT_EQ(Path_GetPoint(line, 1).speed, 50);
  const PathPoint middle = Path_GetPosition(line, 0.5);
  EXPECT_FLOAT_EQ(middle.x, 15);
  EXPECT_FLOAT_EQ(middle.speed, 75);

  // Smooth, closed, one level: the square 12.5 in from each side, 300 around.
  const CPath* round = Path_GetByIndex(2);
  EXPECT_EQ(Path_GetKind(round), PATH_KIND_SMOOTH);
  EXPECT_EQ(Path_GetPrecision(round), 1);
  EXPECT_FLOAT_EQ(Path_GetLength(round), 300);
  EXPECT_FLOAT_EQ(Path_GetPosition(round, 0.25).y, 87.5f);
  EXPECT_STREQ(GameData_FirstError(), "");
}

TEST_F(PathChunk_, AStoredPrecisionIsKeptWithinItsRange) {
  Put32(file, Record(2) + 12, 1000);
  ASSERT_TRUE(Load());
  EXPECT_EQ(Path_GetPrecision(Path_GetByIndex(2)), 8);
}

TEST_F(PathChunk_, CorruptChunksAreRefusedAndTheTableKept) {
  struct Case {
    const char* name;
    void (*corrupt)(std::vector<uint8_t>& file, const Chunk& chunk, uint32_t record0);
    uint32_t length;  // 0: the chunk's own
  };
  const Case cases[] = {
      {"a slot count larger than the chunk", [](auto& f, const Chunk& c, uint32_t) { Put32(f, c.offset, 1000); }, 0},
      {"a record past the end of the file",
       [](auto& f, const Chunk& c, uint32_t) { Put32(f, c.offset + 4, static_cast<uint32_t>(f.size()) - 8); }, 0},
      {"a point count past the end of the file", [](auto& f, const Chunk&, uint32_t r) { Put32(f, r + 16, 0x10000000); },
       0},
      {"a name outside the file", [](auto& f, const Chunk&, uint32_t r) { Put32(f, r, 0xFFFFFF00u); }, 0},
      {"a chunk too short for its count", [](auto&, const Chunk&, uint32_t) {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    const int32_t kept = Path_Add();
    c.corrupt(file, chunk, Record(0));
    if (c.length) chunk.length = c.length;
    EXPECT_FALSE(Load());
    EXPECT_STRNE(GameData_FirstError(), "");
    EXPECT_TRUE(Path_Exists(kept)) << "the table is untouched";
    EXPECT_EQ(Path_GetCount(), kept + 1);
  }
}

}  // namespace
