// Tilemaps of a room read from the game data file: the stored room keeps its cells coded
// inside the file until a builtin reaches them through the layer target room, and then
// works on decoded cells of its own; the file and the running copy stay as they were.
#include <gtest/gtest.h>

#include "periphery_session.h"
#include "room/layer_builtin_world.h"
#include "runner/room/room.h"

namespace {

class TilemapGame : public PeripherySession {
 protected:
  void TearDown() override {
    LayerTargetRoom = -1;
    PeripherySession::TearDown();
  }

  static datafile::GameDescription Game() {
    datafile::GameDescription game = OneRoomGame();
    datafile::TilesetDescription ground;
    ground.name = "tsGround";
    ground.tileWidth = 16;
    ground.tileHeight = 8;
    ground.tileCount = 10;
    ground.framesPerTile = 1;
    ground.frames = std::vector<uint32_t>(10, 0);
    game.tilesets = {ground};
    datafile::RoomLayerDescription tiles;
    tiles.name = "Tiles";
    tiles.type = 4;
    tiles.tileset = 0;
    tiles.tilesWide = 3;
    tiles.tilesHigh = 2;
    tiles.cells = {7, 7, 7, 1, 2, 3};
    game.rooms[0].layers = {tiles};
    return game;
  }

  OwnedValue Call(const char* name, std::vector<BkValue> arguments) {
    int32_t index = -1;
    EXPECT_TRUE(Function_IndexFromName(name, &index)) << name;
    std::vector<BkValue*> pointers;
    for (BkValue& v : arguments) pointers.push_back(&v);
    OwnedValue result;
    if (index >= 0)
      CallBuiltinByIndex(nullptr, nullptr, &result.v, static_cast<int>(arguments.size()), index, pointers.data());
    for (BkValue& v : arguments) BkValue_Free(v);
    return result;
  }
  int32_t LayerTilemap() {
    OwnedValue map = Call("layer_tilemap_get_id", {tv::NewString("tiles")});
    return map.kind() == KIND_REF && BkValue_RefType(map.v) == REFTYPE_TILEMAP ? BkValue_RefIndex(map.v) : -2;
  }
  double Get(int32_t map, int32_t x, int32_t y) {
    return Call("tilemap_get", {tv::Ref(REFTYPE_TILEMAP, map), tv::Real(x), tv::Real(y)}).real();
  }
};

TEST_F(TilemapGame, AStoredRoomsTilemapIsDecodedIntoCellsOfItsOwnWhenABuiltinReachesIt) {
  ASSERT_TRUE(Start(Game())) << GameData_FirstError();
  const std::vector<uint8_t> file = bytes_;
  ErrorCapture errors;
  Call("layer_set_target_room", {tv::Real(0)});
  const int32_t map = LayerTilemap();
  ASSERT_GE(map, 0);
  EXPECT_EQ(Call("tilemap_get_tile_width", {tv::Ref(REFTYPE_TILEMAP, map)}).real(), 16);
  const double expected[6] = {7, 7, 7, 1, 2, 3};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(Get(map, i % 3, i / 3), expected[i]) << i;
  EXPECT_EQ(Call("tilemap_set", {tv::Ref(REFTYPE_TILEMAP, map), tv::Real(5), tv::Real(0), tv::Real(0)}).real(), 1);
  EXPECT_EQ(Get(map, 0, 0), 5);
  EXPECT_EQ(Get(map, 1, 0), 7);
  EXPECT_EQ(bytes_, file) << "the game data stays as it was read";
  // The running room copied the cells when it started: its own, untouched by the edit.
  Call("layer_reset_target_room", {});
  ASSERT_EQ(LayerTilemap(), map) << "a room's copy keeps its element ids";
  EXPECT_EQ(Get(map, 0, 0), 7);
  EXPECT_EQ(Get(map, 2, 1), 3);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

}  // namespace
