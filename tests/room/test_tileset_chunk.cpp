// Tile sets of a game data file: loaded by the real start-up into the tile set table,
// kept as loaded for restoring, and refused in the loader's words when corrupt.
#include <gtest/gtest.h>

#include <cstring>

#include "periphery_session.h"
#include "runner/data/game_data_view.h"
#include "runner/room/tileset.h"

namespace {

class TilesetChunk : public PeripherySession {
 protected:
  // Slot 0 empty; 1 "tsGround": 3 tiles of 2 frames; 2 "tsOld": a version-1 record.
  static datafile::GameDescription Game() {
    datafile::GameDescription game = OneRoomGame();
    datafile::TilesetDescription empty;
    empty.emptySlot = true;
    datafile::TilesetDescription ground;
    ground.name = "tsGround";
    ground.preload = true;
    ground.tileWidth = 16;
    ground.tileHeight = 8;
    ground.horizontalSeparator = 1;
    ground.verticalSeparator = 2;
    ground.borderX = 3;
    ground.borderY = 4;
    ground.columns = 5;
    ground.framesPerTile = 2;
    ground.tileCount = 3;
    ground.spriteIndex = 7;
    ground.frameLengthMicroseconds = 250000;
    ground.frames = {0, 0, 1, 2, 2, 1};
    datafile::TilesetDescription old;
    old.name = "tsOld";
    old.version = 1;
    game.tilesets = {empty, ground, old};
    return game;
  }

  // The file offset of tile set 1's record.
  uint32_t GroundRecord() const { return Word(ChunkBody("BGND") + 8); }
};

TEST_F(TilesetChunk, StartUpFillsTheTableBySlotWithEveryTileField) {
  ASSERT_TRUE(Start(Game())) << GameData_FirstError();
  ASSERT_EQ(Tileset_GetCount(), 3);
  EXPECT_FALSE(Tileset_Exists(0));
  EXPECT_STREQ(Tileset_GetName(0), "<undefined>");
  ASSERT_EQ(Tileset_FindByName("tsGround"), 1);
  // Names match exactly, letter case included.
  EXPECT_EQ(Tileset_FindByName("tsground"), -1);
  const TilesetRecord& ground = *Tileset_GetByIndex(1);
  EXPECT_TRUE(ground.preload);
  EXPECT_FALSE(ground.flagA);
  EXPECT_EQ(ground.pageEntryFileOffset, 0u);
  EXPECT_EQ(ground.imageWidth, 0);
  const int32_t fields[] = {ground.tileWidth, ground.tileHeight, ground.horizontalSeparator, ground.verticalSeparator,
                            ground.borderX,   ground.borderY,    ground.columns,             ground.framesPerTile,
                            ground.tileCount, ground.spriteIndex};
  const int32_t expected[] = {16, 8, 1, 2, 3, 4, 5, 2, 3, 7};
  for (size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(fields[i], expected[i]) << "field " << i;
  EXPECT_EQ(ground.frameLengthMicroseconds, 250000);
  EXPECT_EQ(ground.frames, (std::vector<int32_t>{0, 0, 1, 2, 2, 1}));
  // A record older than the tile fields has no tiles and no collision sprite.
  const TilesetRecord& old = *Tileset_GetByIndex(2);
  EXPECT_EQ(old.tileWidth, 0);
  EXPECT_EQ(old.tileCount, 0);
  EXPECT_EQ(old.framesPerTile, 0);
  EXPECT_EQ(old.spriteIndex, -1);
  EXPECT_TRUE(old.frames.empty());
}

TEST_F(TilesetChunk, DeletedTileSetsAreUndefinedUntilTheirLoadedStateIsRestored) {
  ASSERT_TRUE(Start(Game())) << GameData_FirstError();
  EXPECT_EQ(Tileset_GetLoadedCount(), 3);
  Tileset_GetByIndex(1)->tileWidth = 99;
  ASSERT_TRUE(Tileset_Delete(1));
  EXPECT_FALSE(Tileset_Delete(1));
  EXPECT_FALSE(Tileset_Delete(0));
  EXPECT_FALSE(Tileset_Delete(-1));
  EXPECT_STREQ(Tileset_GetName(1), "<undefined>");
  EXPECT_EQ(Tileset_FindByName("tsGround"), -1);
  // Regression guard: the loaded state is a copy of its own, so a tile set that was
  // deleted comes back whole (a shared record would be freed by the delete).
  ASSERT_TRUE(Tileset_RestoreLoaded(1));
  ASSERT_EQ(Tileset_FindByName("tsGround"), 1);
  EXPECT_EQ(Tileset_GetByIndex(1)->tileWidth, 16);
  EXPECT_EQ(Tileset_GetByIndex(1)->frames.size(), 6u);
  // A slot the file left empty is restored empty; slots past the file are not the file's.
  Tileset_Add("tsRunTime");
  EXPECT_TRUE(Tileset_RestoreLoaded(0));
  EXPECT_FALSE(Tileset_Exists(0));
  EXPECT_FALSE(Tileset_RestoreLoaded(3));
  EXPECT_TRUE(Tileset_Exists(3));
}

TEST_F(TilesetChunk, CorruptRecordsFailTheLoadNamingTheTileSet) {
  struct Case {
    const char* what;
    uint32_t field;  // offset from tile set 1's record
    uint32_t value;
    const char* error;
  };
  const Case cases[] = {
      {"name outside the file", 0, 0x7FFFFFF0, "BGND: tile set 1"},
      {"page entry outside the file", 16, 0x7FFFFFF0, "BGND: tile set 1: page entry"},
      {"negative tile width", 24, 0xFFFFFFF0, "BGND: tile set 1: tile size -16 x 8"},
      {"negative frame count", 52, 0xFFFFFFFF, "BGND: tile set 1: 3 tiles of -1 frames is negative"},
      {"huge tile count", 56, 0x7FFFFFFF, "BGND: tile set 1: tile frame list"},
      {"frame table beyond 32 bits", 52, 0x7FFFFFFF, "BGND: tile set 1: 3 tiles of 2147483647 frames is too many"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bytes_ = datafile::BuildGameData(Game());
    SetWord(GroundRecord() + c.field, c.value);
    EXPECT_NE(FailedStartError().find(c.error), std::string::npos) << GameData_FirstError();
    EXPECT_EQ(Tileset_GetCount(), 0);
  }
  bytes_ = datafile::BuildGameData(Game());
  SetWord(ChunkBody("BGND") + 8, 0x7FFFFFF0);
  EXPECT_NE(FailedStartError().find("BGND: tile set 1"), std::string::npos);
}

// The image size comes from the page entry the record points at: its frame size.
TEST(TilesetChunkPages, TheImageSizeIsThePageEntryFrameSize) {
  datafile::Writer w;
  w.BeginChunk("TPAG");
  const uint32_t entry = w.Here();
  const int16_t fields[11] = {0, 0, 30, 20, 1, 2, 30, 20, 64, 48, 0};
  w.Bytes(fields, sizeof fields);
  w.Align(4);
  w.EndChunk();
  datafile::TilesetDescription tiles;
  tiles.name = "tsPaged";
  tiles.image = "paged.png";
  tiles.tileWidth = tiles.tileHeight = 16;
  tiles.tileCount = 1;
  tiles.framesPerTile = 1;
  tiles.frames = {0};
  const uint32_t chunkStart = w.Here();
  datafile::WriteTilesetsChunk(w, {tiles}, [&](const std::string& image) { return image == "paged.png" ? entry : 0; });
  const std::vector<uint8_t> bytes = w.Finish();
  uint32_t length = 0;
  std::memcpy(&length, &bytes[chunkStart + 4], 4);
  const GameDataChunk loaded{GameDataView{bytes.data(), bytes.size()}, chunkStart + 8, length, 0};
  ASSERT_TRUE(Tileset_LoadChunk(loaded));
  ASSERT_EQ(Tileset_GetCount(), 1);
  EXPECT_EQ(Tileset_GetByIndex(0)->pageEntryFileOffset, entry);
  EXPECT_EQ(Tileset_GetWidth(0), 64);
  EXPECT_EQ(Tileset_GetHeight(0), 48);
  Tilesets_FreeAll();
}

}  // namespace
