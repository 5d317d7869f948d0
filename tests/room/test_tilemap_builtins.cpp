// Tilemap builtins as compiled code calls them: tilemaps made on a layer, their cells
// read raw and set through the masks, points turned into cells, resizing, removal, the
// collision mask, the global mask and the tile word builtins.
#include <cmath>

#include "room/layer_builtin_world.h"
#include "runner/room/layer_element_pending.h"
#include "runner/room/tilemap_cells.h"
#include "runner/room/tileset.h"
#include "runner/sprite/sprite.h"

namespace {

class TilemapBuiltins : public LayerBuiltinWorld {
 protected:
  void SetUp() override {
    LayerBuiltinWorld::SetUp();
    TilesetRecord* tiles = Tileset_Add("tsGround");
    tiles->tileWidth = 16;
    tiles->tileHeight = 8;
    tiles->tileCount = 10;
    tileset = Tileset_FindByName("tsGround");
    layer = NewLayer(0, "ground");
    TileMask_Global() = kTileDefaultMask;
  }
  void TearDown() override {
    Tilesets_FreeAll();
    TileMask_Global() = kTileDefaultMask;
    LayerBuiltinWorld::TearDown();
  }

  static BkValue Map(int32_t id) { return Ref(REFTYPE_TILEMAP, id); }
  // A tilemap of the tile set on the layer; its id.
  int32_t NewMap(float x, float y, int32_t width, int32_t height) {
    OwnedValue made = Call("layer_tilemap_create",
                           {LayerRef(layer), Real(x), Real(y), Real(tileset), Real(width), Real(height)});
    return made.kind() == KIND_REF && BkValue_RefType(made.v) == REFTYPE_TILEMAP ? BkValue_RefIndex(made.v) : -2;
  }
  double Get(int32_t map, int32_t x, int32_t y) { return Call("tilemap_get", {Map(map), Real(x), Real(y)}).real(); }
  double Set(int32_t map, double data, int32_t x, int32_t y) {
    return Call("tilemap_set", {Map(map), Real(data), Real(x), Real(y)}).real();
  }

  int32_t tileset = -1;
  int32_t layer = -1;
};

TEST_F(TilemapBuiltins, CreateMakesAZeroedGridAtItsPlace) {
  const int32_t map = NewMap(10, 20, 3, 2);
  ASSERT_GE(map, 0);
  EXPECT_EQ(Call("tilemap_get_width", {Map(map)}).real(), 3);
  EXPECT_EQ(Call("tilemap_get_height", {Map(map)}).real(), 2);
  EXPECT_EQ(Call("tilemap_get_x", {Map(map)}).real(), 10);
  EXPECT_EQ(Call("tilemap_get_y", {Map(map)}).real(), 20);
  EXPECT_TRUE(Call("tilemap_get_tileset", {Map(map)}).IsRef(REFTYPE_TILESET, tileset));
  EXPECT_EQ(Call("tilemap_get_mask", {Map(map)}).real(), 2147483647.0);
  EXPECT_EQ(Call("tilemap_get_frame", {Map(map)}).real(), 0);
  EXPECT_EQ(Call("tilemap_get_tile_width", {Map(map)}).real(), 16);
  EXPECT_EQ(Call("tilemap_get_tile_height", {Map(map)}).real(), 8);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(Get(map, x, y), 0);
  EXPECT_EQ(Call("layer_tilemap_exists", {LayerRef(layer), Map(map)}).real(), 1);
  Call("tilemap_x", {Map(map), Real(-4.5)});
  Call("tilemap_y", {Map(map), Real(7)});
  EXPECT_EQ(Call("tilemap_get_x", {Map(map)}).real(), -4.5);
  EXPECT_EQ(Call("tilemap_get_y", {Map(map)}).real(), 7);
  // The tile set is stored unchecked; what needs it reports its absence.
  Call("tilemap_tileset", {Map(map), Real(40)});
  EXPECT_EQ(Call("tilemap_get_tile_width", {Map(map)}).real(), -1);
  EXPECT_EQ(errors.only(), "tilemap_get_tile_width() - could not find tileset for this map");
  EXPECT_TRUE(console.text.empty()) << console.text;
}

TEST_F(TilemapBuiltins, CreateRefusesAMissingLayerAndSizesWithoutCells) {
  OwnedValue missing =
      Call("layer_tilemap_create", {Str("nowhere"), Real(0), Real(0), Real(tileset), Real(2), Real(2)});
  EXPECT_TRUE(missing.IsRef(REFTYPE_TILEMAP, -1));
  EXPECT_EQ(errors.only(), "layer_tilemap_create() - could not find specified layer in current room\n");
  errors.clear();
  // Two negative sizes must not multiply into a grid: the map has no cells.
  const int32_t negative = NewMap(0, 0, -3, -4);
  ASSERT_GE(negative, 0);
  EXPECT_EQ(Call("tilemap_get_width", {Map(negative)}).real(), 0);
  EXPECT_EQ(Get(negative, 0, 0), -1);
  EXPECT_EQ(errors.only(), "tilemap_get() - tilemap element corrupted");
  errors.clear();
  EXPECT_EQ(Set(negative, 1, 0, 0), 0);
  EXPECT_TRUE(Warned("tilemap_set() - tilemap is 0 by 0, not setting anything\n"));
  // A grid beyond what one allocation may hold is refused with a clear error.
  EXPECT_EQ(NewMap(0, 0, 100000, 100000), -1);
  EXPECT_NE(errors.only().find("layer_tilemap_create() - a tilemap of 100000 by 100000 cells is too large"),
            std::string::npos);
}

TEST_F(TilemapBuiltins, SetChecksPlaceAndTileIndexAndStoresTheWordUnmasked) {
  const int32_t map = NewMap(0, 0, 3, 2);
  struct Case {
    const char* what;
    double data;
    int32_t x, y;
    double result;
    const char* warning;  // null: none
  } cases[] = {
      {"inside", 9, 2, 1, 1, nullptr},
      {"column at the width", 1, 3, 0, 0, nullptr},
      {"negative row", 1, 0, -1, 0, nullptr},
      {"index at the tile count", 10, 1, 1, 0, "tilemap_set() - tile index outside tile set size\n"},
      {"flags above a good index", 0x70000003, 0, 0, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console.text.clear();
    EXPECT_EQ(Set(map, c.data, c.x, c.y), c.result);
    EXPECT_EQ(Warned(c.warning ? c.warning : "tilemap_set()"), c.warning != nullptr) << console.text;
  }
  EXPECT_EQ(Get(map, 2, 1), 9);
  EXPECT_EQ(Get(map, 1, 1), 0) << "a refused index leaves the cell";
  EXPECT_EQ(Get(map, 0, 0), 0x70000003);
  // The global mask clears the index bits for the check, and the full word is stored.
  Call("tilemap_set_global_mask", {Real(0x7FF00000)});
  EXPECT_EQ(Set(map, 0x12345, 1, 0), 1);
  EXPECT_EQ(Get(map, 1, 0), 0x12345);
  // Cells come back unsigned; tile words built from them come back signed.
  const double word = 2147483648.0 + 268435456.0 + 1.0;
  EXPECT_EQ(Set(map, word, 1, 0), 1);
  EXPECT_EQ(Get(map, 1, 0), word);
  EXPECT_EQ(Call("tile_set_mirror", {Real(word), Real(0)}).real(), -2147483648.0 + 1.0);
  EXPECT_EQ(Get(map, -1, 0), -1);
  EXPECT_EQ(Get(map, 0, 2), -1);
  // A tilemap of its own mask: the index check sees the word through it.
  Call("tilemap_set_global_mask", {Real(0x7FFFFFFF)});
  Call("tilemap_set_mask", {Map(map), Real(0x7)});
  EXPECT_EQ(Call("tilemap_get_mask", {Map(map)}).real(), 7);
  EXPECT_EQ(Set(map, 0x18, 0, 1), 1) << "0x18 & 7 = 0 passes the check";
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(TilemapBuiltins, PointsTurnIntoCellsFromTheLayerOffsetMapPlaceAndTileSize) {
  const int32_t map = NewMap(10, 20, 3, 2);  // 48 x 16 pixels
  run->FindLayerById(layer)->xOffset = 100;  // the map starts at x 110
  Set(map, 4, 0, 0);
  Set(map, 5, 2, 1);
  struct Case {
    float x, y;
    double word, column, row;
  } cases[] = {
      {110, 20, 4, 0, 0},            // exactly the top-left corner
      {157.9f, 35.9f, 5, 2, 1},      // inside the last cell
      {158, 20, -1, -1, -1},         // exactly the right edge
      {109.9f, 20, -1, -1, -1},      // left of the map
      {110, 36, -1, -1, -1},         // exactly the bottom edge
      {10, 20, -1, -1, -1},          // where the map would be without the layer offset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(Call("tilemap_get_at_pixel", {Map(map), Real(c.x), Real(c.y)}).real(), c.word);
    EXPECT_EQ(Call("tilemap_get_cell_x_at_pixel", {Map(map), Real(c.x), Real(c.y)}).real(), c.column);
    EXPECT_EQ(Call("tilemap_get_cell_y_at_pixel", {Map(map), Real(c.x), Real(c.y)}).real(), c.row);
  }
  EXPECT_EQ(Call("tilemap_set_at_pixel", {Map(map), Real(7), Real(127), Real(29)}).real(), 1);
  EXPECT_EQ(Get(map, 1, 1), 7);
  EXPECT_EQ(Call("tilemap_set_at_pixel", {Map(map), Real(7), Real(0), Real(0)}).real(), 0);
  EXPECT_EQ(Call("tilemap_set_at_pixel", {Map(map), Real(10), Real(110), Real(20)}).real(), 0);
  EXPECT_TRUE(Warned("tilemap_set_at_pixel() - tile index outside tile set count\n"));
  EXPECT_TRUE(errors.empty()) << errors.only();
  // Without its tile set a map has no cell size.
  Call("tilemap_tileset", {Map(map), Real(-1)});
  EXPECT_EQ(Call("tilemap_get_at_pixel", {Map(map), Real(110), Real(20)}).real(), -1);
  EXPECT_EQ(errors.only(), "tilemap_get_at_pixel() - could not find tileset for this map");
}

TEST_F(TilemapBuiltins, ResizingKeepsTheSharedCellsAndNeverLeavesAnEmptyGrid) {
  const int32_t map = NewMap(0, 0, 3, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) Set(map, 1 + x + 3 * y, x, y);
  Call("tilemap_set_width", {Map(map), Real(2)});
  Call("tilemap_set_height", {Map(map), Real(3)});
  const double expected[3][2] = {{1, 2}, {4, 5}, {0, 0}};
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 2; ++x) EXPECT_EQ(Get(map, x, y), expected[y][x]) << x << "," << y;
  Call("tilemap_set_height", {Map(map), Real(3)});  // the current size: nothing changes
  EXPECT_EQ(Get(map, 1, 1), 5);
  for (double width : {0.0, -5.0}) {
    Call("tilemap_set_width", {Map(map), Real(width)});
    EXPECT_EQ(Call("tilemap_get_width", {Map(map)}).real(), 1);
    EXPECT_EQ(Get(map, 0, 1), 4);
  }
  // A size no grid can hold leaves the map as it was.
  Call("tilemap_set_width", {Map(map), Real(2000000000)});
  EXPECT_EQ(Call("tilemap_get_width", {Map(map)}).real(), 1);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(TilemapBuiltins, ClearFillsEveryCell) {
  const int32_t map = NewMap(0, 0, 2, 2);
  Call("tilemap_clear", {Map(map), Real(3)});
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 2; ++x) EXPECT_EQ(Get(map, x, y), 3);
}

TEST_F(TilemapBuiltins, ADestroyedTilemapIsGoneAtOnceForTheBuiltinsAndLeavesAtTheFrameEnd) {
  const int32_t dynamicLayer = NewLayer(50);
  run->FindLayerById(dynamicLayer)->dynamic = true;
  OwnedValue made = Call("layer_tilemap_create",
                         {LayerRef(dynamicLayer), Real(0), Real(0), Real(tileset), Real(2), Real(2)});
  const int32_t map = BkValue_RefIndex(made.v);
  Call("layer_tilemap_destroy", {Map(map)});
  EXPECT_EQ(Call("tilemap_get_width", {Map(map)}).real(), -1);
  EXPECT_EQ(Call("layer_tilemap_exists", {LayerRef(dynamicLayer), Map(map)}).real(), 0);
  EXPECT_EQ(Call("tilemap_get_frame", {Map(map)}).real(), -1);
  EXPECT_TRUE(Warned("tilemap_get_frame() - couldn't find specified tilemap\n"));
  ASSERT_NE(run->FindElementById(map), nullptr) << "still there until the frame ends";
  LayerElements_RemovePending();
  EXPECT_EQ(run->FindElementById(map), nullptr);
  EXPECT_EQ(run->FindLayerById(dynamicLayer), nullptr) << "its emptied dynamic layer goes too";
  // The destroy removes an element of any kind.
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  const int32_t spriteId = run->AddLayerElement(run->FindLayerById(layer), sprite);
  Call("layer_tilemap_destroy", {Real(spriteId)});
  LayerElements_RemovePending();
  EXPECT_EQ(run->FindElementById(spriteId), nullptr);
}

TEST_F(TilemapBuiltins, ALayersTilemapIsTheOneNamedLikeItElseItsLastTilemap) {
  EXPECT_TRUE(Call("layer_tilemap_get_id", {LayerRef(layer)}).IsRef(REFTYPE_TILEMAP, -1));
  // New elements go to the front: the list reads sprite "GROUND", then `later`, then
  // `earlier`. The sprite is the first element named like the layer, so the layer's last
  // tilemap in list order counts.
  const int32_t earlier = NewMap(0, 0, 1, 1);
  NewMap(0, 0, 1, 1);
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  sprite.hasName = true;
  sprite.name = "GROUND";
  run->AddLayerElement(run->FindLayerById(layer), sprite);
  EXPECT_TRUE(Call("layer_tilemap_get_id", {Str("ground")}).IsRef(REFTYPE_TILEMAP, earlier));
  // A tilemap named like its layer (as the game data names them) wins over the rest.
  const int32_t other = NewLayer(5, "water");
  LayerElement named;
  named.type = LAYER_ELEMENT_TILEMAP;
  named.hasName = true;
  named.name = "Water";
  const int32_t first = run->AddLayerElement(run->FindLayerById(other), named);
  Call("layer_tilemap_create", {LayerRef(other), Real(0), Real(0), Real(tileset), Real(1), Real(1)});
  EXPECT_TRUE(Call("layer_tilemap_get_id", {LayerRef(other)}).IsRef(REFTYPE_TILEMAP, first));
  Call("layer_tilemap_get_id", {Str("nowhere")});
  EXPECT_TRUE(Warned("layer_tilemap_get_id() - specified tilemap not found\n"));
}

TEST_F(TilemapBuiltins, TheCollisionMaskIsTheTileSetsSpriteUntilOneIsSet) {
  const int32_t own = Sprite_Add("sTiles", 16, 8, 1)->index;
  const int32_t other = Sprite_Add("sOther", 32, 8, 1)->index;
  Tileset_GetByIndex(tileset)->spriteIndex = own;
  const int32_t map = NewMap(0, 0, 2, 2);
  EXPECT_TRUE(Call("layer_tilemap_get_colmask", {Map(map)}).IsRef(REFTYPE_SPRITE, own));
  // A mask of another size is reported with both sizes, and set once the report returns.
  EXPECT_EQ(Call("layer_tilemap_set_colmask", {Map(map), Ref(REFTYPE_SPRITE, other)}).real(), 0);
  EXPECT_EQ(errors.only(), "layer_tilemap_set_colmask size mismatch, expecting 16 by 8 and received 32 by 8\n");
  EXPECT_TRUE(Call("layer_tilemap_get_colmask", {Map(map)}).IsRef(REFTYPE_SPRITE, other));
  Sprites_FreeAll();
}

TEST_F(TilemapBuiltins, TheGlobalMaskStartsWithEveryBitButTheSignAndStaysAsSet) {
  EXPECT_EQ(Call("tilemap_get_global_mask", {}).real(), 2147483647.0);
  Call("tilemap_set_global_mask", {Real(4294967295.0)});
  EXPECT_EQ(Call("tilemap_get_global_mask", {}).real(), 4294967295.0);
  EXPECT_EQ(Call("tilemap_set_global_mask", {}).real(), -1);
  EXPECT_EQ(errors.only(), "tilemap_set_global_mask() - wrong number of arguments");
}

TEST_F(TilemapBuiltins, AWrongArgumentCountIsReportedInTheBuiltinsOwnWords) {
  const int32_t map = NewMap(0, 0, 1, 1);
  struct Case {
    const char* name;
    std::vector<double> arguments;
    const char* message;
  } cases[] = {
      {"tilemap_set", {1, 0}, "tilemap_set() - wrong number of arguments\n"},  // the one ending in a line break
      {"tilemap_get", {0}, "tilemap_get() - wrong number of arguments"},
      {"tilemap_set_width", {}, "tilemap_set_width() - wrong number of arguments"},
      {"layer_tilemap_create", {0, 0}, "layer_tilemap_create() - wrong number of arguments"},
      {"tile_get_index", {}, "tilemap_tile_get_index() - wrong number of arguments"},
      {"tile_set_index", {1}, "tile_set_index() - wrong number of arguments"},
  };
  for (const Case& c : cases) {
    errors.clear();
    std::vector<BkValue> arguments{Map(map)};
    for (double a : c.arguments) arguments.push_back(Real(a));
    if (std::string(c.name).rfind("tile_", 0) == 0) arguments.erase(arguments.begin());
    if (std::string(c.name) == "layer_tilemap_create") arguments = {LayerRef(layer)};
    OwnedValue result = Call(c.name, std::move(arguments));
    EXPECT_EQ(errors.only(), c.message) << c.name;
  }
}

TEST_F(TilemapBuiltins, TileWordsAreTakenApartAndBuilt) {
  struct Case {
    const char* name;
    double data, argument;  // argument NaN: none
    double result;
  } cases[] = {
      {"tile_set_index", 0x10000005, 0x80000, 0x10080000},  // the index is not masked: bit 19
      {"tile_set_index", 0x7FFFF, 3, 3},
      {"tile_set_empty", 0x70000005, NAN, 0x70000000},
      {"tile_set_flip", 0, 0.5, 0},
      {"tile_set_flip", 0, 0.51, 0x20000000},
      {"tile_set_mirror", 1, 1, 0x10000001},
      {"tile_set_rotate", 0x7FFFFFFF, 0, 1073741823},
      {"tile_get_empty", 0x70000000, NAN, 1},
      {"tile_get_empty", 0x70000001, NAN, 0},
      {"tile_get_index", 0x7FF12345, NAN, 0x12345},
      {"tile_get_mirror", 0x10000000, NAN, 1},
      {"tile_get_flip", 0x10000000, NAN, 0},
      {"tile_get_rotate", 0x40000000, NAN, 1},
  };
  for (const Case& c : cases) {
    std::vector<BkValue> arguments{Real(c.data)};
    if (!std::isnan(c.argument)) arguments.push_back(Real(c.argument));
    EXPECT_EQ(Call(c.name, std::move(arguments)).real(), c.result) << c.name << " " << c.data << " " << c.argument;
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

}  // namespace
