// The record reader every chunk loader reads through: records and lists checked against
// the file once, one message format, and a reader that stays failed after its first
// failure.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/data/game_data_error.h"
#include "runner/data/game_data_reader.h"

namespace {

// A little file: words appended at the end, patched by offset.
struct Bytes {
  std::vector<uint8_t> data;
  uint32_t Put(uint32_t word) {
    const uint32_t at = static_cast<uint32_t>(data.size());
    data.resize(at + 4);
    std::memcpy(&data[at], &word, 4);
    return at;
  }
  uint32_t PutFloat(float value) {
    uint32_t word = 0;
    std::memcpy(&word, &value, 4);
    return Put(word);
  }
  uint32_t PutText(const char* text) {
    const uint32_t at = static_cast<uint32_t>(data.size());
    data.insert(data.end(), text, text + std::strlen(text) + 1);
    return at;
  }
  void Set(uint32_t at, uint32_t word) { std::memcpy(&data[at], &word, 4); }
  GameDataView View() const { return GameDataView{data.data(), data.size()}; }
};

class GameDataReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameData_SetEcho(false);
    GameData_ClearErrors();
  }
  void TearDown() override {
    GameData_ClearErrors();
    GameData_SetEcho(true);
  }
  static std::string FirstError() { return GameData_FirstError(); }
};

// A chunk of two records (the second absent) followed by the records and their texts.
struct TwoThings {
  Bytes file;
  uint32_t chunk = 0, chunkLength = 0, record = 0, points = 0, name = 0;
  TwoThings() {
    file.Put(0xDEADBEEF);  // offset 0 means none: keep real data away from it
    chunk = file.Put(2);
    const uint32_t slot0 = file.Put(0);
    file.Put(0);
    chunkLength = static_cast<uint32_t>(file.data.size()) - chunk;
    record = file.Put(0);  // name offset, patched below
    file.Put(static_cast<uint32_t>(-7));
    file.PutFloat(2.5f);
    points = file.Put(2);
    file.Put(10);
    file.Put(20);
    name = file.PutText("thing");
    file.Set(record, name);
    file.Set(slot0, record);
  }
};

TEST_F(GameDataReaderTest, ReadsRecordsAndListsOfAGoodChunk) {
  TwoThings t;
  GameDataReader in(t.file.View(), "TEST", t.chunk, t.chunkLength);
  const GameDataList things = in.ChunkList("thing");
  ASSERT_EQ(things.Count(), 2u);
  EXPECT_EQ(things.Word(0), t.record);
  EXPECT_EQ(things.Word(1), 0u) << "an absent record is an offset of 0";
  EXPECT_EQ(things.Word(2), 0u) << "past the end of the list";

  const GameDataRecord r = in.Record(things.Word(0), 12, "thing record");
  EXPECT_STREQ(r.Text(0, nullptr), "thing");
  EXPECT_EQ(r.I32(4), -7);
  EXPECT_EQ(r.U32(4), static_cast<uint32_t>(-7));
  EXPECT_FLOAT_EQ(r.F32(8), 2.5f);
  EXPECT_TRUE(r.Bool(4));

  const GameDataList points = in.List(r.Offset() + 12, 4, "point");
  ASSERT_EQ(points.Count(), 2u);
  EXPECT_EQ(points.Word(1), 20u);
  EXPECT_EQ(points.Item(1).U32(0), 20u);
  EXPECT_EQ(points.End(), t.name);
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(FirstError(), "");
}

TEST_F(GameDataReaderTest, OffsetZeroMeansNoneForListsAndTexts) {
  TwoThings t;
  t.file.Set(t.record, 0);
  GameDataReader in(t.file.View(), "TEST", t.chunk, t.chunkLength);
  EXPECT_EQ(in.List(0, 4, "point").Count(), 0u);
  const GameDataRecord r = in.Record(t.record, 12, "thing record");
  EXPECT_EQ(r.Text(0, nullptr), nullptr);
  EXPECT_STREQ(r.Text(0, "fallback"), "fallback");
  EXPECT_TRUE(in.Ok());
}

TEST_F(GameDataReaderTest, EveryKindOfDamageFailsWithOneMessageFormat) {
  struct Case {
    const char* what;
    void (*damage)(TwoThings&);
    void (*read)(GameDataReader&, const TwoThings&);
    std::string message;
  };
  const Case cases[] = {
      {"a record offset past the end",
       [](TwoThings&) {},
       [](GameDataReader& in, const TwoThings& t) { in.Record(t.file.data.size() - 8, 12, "thing record"); },
       "Error on load\nTEST: thing 1: thing record at 38 lies outside the file\n"},
      {"a count no file can hold (a negative count)",
       [](TwoThings& t) { t.file.Set(t.points, 0xFFFFFFFFu); },
       [](GameDataReader& in, const TwoThings& t) { in.List(t.points, 4, "point"); },
       "Error on load\nTEST: thing 1: point list of 4294967295 entries at 32 runs past the end of the file\n"},
      {"a list whose count lies outside the file",
       [](TwoThings&) {},
       [](GameDataReader& in, const TwoThings& t) { in.List(t.file.data.size() - 2, 4, "point"); },
       "Error on load\nTEST: thing 1: point at 44 lies outside the file\n"},
      {"a chunk list longer than its chunk, though inside the file",
       [](TwoThings& t) { t.file.Set(t.chunk, 3); },
       [](GameDataReader& in, const TwoThings&) { in.ChunkList("thing"); },
       "Error on load\nTEST: thing 1: thing list of 3 entries at 8 runs past the end of the chunk\n"},
      {"a text offset outside the file",
       [](TwoThings& t) { t.file.Set(t.record, 0x7FFFFFF0u); },
       [](GameDataReader& in, const TwoThings& t) { in.Record(t.record, 12, "thing record").Text(0, ""); },
       "Error on load\nTEST: thing 1: thing record text at 2147483632 names no text inside the file\n"},
      {"a text that runs off the end of the file",
       [](TwoThings& t) { t.file.data.back() = 'x'; },
       [](GameDataReader& in, const TwoThings& t) { in.Record(t.record, 12, "thing record").Text(0, ""); },
       "Error on load\nTEST: thing 1: thing record text at 40 names no text inside the file\n"},
      {"a field past the record's size (a loader fault)",
       [](TwoThings&) {},
       [](GameDataReader& in, const TwoThings& t) { in.Record(t.record, 12, "thing record").U32(10); },
       "Error on load\nTEST: thing 1: thing record field 10 lies past its 12 bytes\n"},
      {"the loader's own words",
       [](TwoThings&) {},
       [](GameDataReader& in, const TwoThings&) { in.Fail("kind %d is not a kind", -3); },
       "Error on load\nTEST: thing 1: kind -3 is not a kind\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameData_ClearErrors();
    TwoThings t;
    c.damage(t);
    GameDataReader in(t.file.View(), "TEST", t.chunk, t.chunkLength);
    in.SetRecord("thing", 1);
    c.read(in, t);
    EXPECT_FALSE(in.Ok());
    EXPECT_EQ(FirstError(), c.message);
  }
}

TEST_F(GameDataReaderTest, MessagesWithoutARecordNameOnlyTheChunk) {
  TwoThings t;
  GameDataReader in(t.file.View(), "TEST", t.chunk, 2);
  EXPECT_EQ(in.ChunkList("thing").Count(), 0u);
  EXPECT_EQ(FirstError(), "Error on load\nTEST: the chunk of 2 bytes is too short to hold its thing list\n");
}

TEST_F(GameDataReaderTest, AChunkOutsideTheFileFailsTheReaderAtOnce) {
  TwoThings t;
  GameDataReader in(t.file.View(), "TEST", t.file.data.size() - 2, 16);
  EXPECT_FALSE(in.Ok());
  EXPECT_EQ(FirstError(), "Error on load\nTEST: the chunk of 16 bytes at 44 lies outside the file\n");
  EXPECT_EQ(in.ChunkList("thing").Count(), 0u);
}

TEST_F(GameDataReaderTest, AFailedReaderAnswersZeroAndReportsOnlyItsFirstFailure) {
  TwoThings t;
  std::vector<std::string> echoed;
  static std::vector<std::string>* sink = nullptr;
  sink = &echoed;
  GameData_SetEchoSink([](const char* text) { sink->push_back(text); });
  GameData_SetEcho(true);

  GameDataReader in(t.file.View(), "TEST", t.chunk, t.chunkLength);
  const GameDataRecord good = in.Record(t.record, 12, "thing record");
  const GameDataList points = in.List(t.points, 4, "point");
  in.Record(0x7FFFFFF0u, 4, "first damage");
  in.Record(0x7FFFFFF0u, 4, "second damage");
  in.Fail("third damage");

  EXPECT_EQ(good.I32(4), 0) << "a record taken before the failure reads nothing after it";
  EXPECT_EQ(good.Text(0, nullptr), nullptr);
  EXPECT_EQ(points.Word(0), 0u);
  EXPECT_EQ(points.Item(0).U32(0), 0u);
  EXPECT_EQ(in.List(t.points, 4, "point").Count(), 0u);
  ASSERT_EQ(echoed.size(), 1u);
  EXPECT_NE(echoed[0].find("first damage"), std::string::npos) << echoed[0];
  GameData_SetEchoSink(nullptr);
}

}  // namespace
