// Tile element builtins as compiled code calls them: creation on a layer found by name or
// id, the setters and getters with their values for a missing tile, existence in one and
// two argument forms, and removal at the end of the frame.
#include <cmath>

#include "room/layer_builtin_world.h"
#include "runner/room/layer_element_pending.h"

namespace {

class TileElementBuiltins : public LayerBuiltinWorld {
 protected:
  void SetUp() override {
    LayerBuiltinWorld::SetUp();
    layer = NewLayer(0, "Decor");
  }
  double NewTile(BkValue layerArgument) {
    return Call("layer_tile_create", {layerArgument, Real(12.5), Real(-3), Real(4), Real(16), Real(32), Real(8), Real(9)})
        .real();
  }
  int32_t layer = -1;
};

TEST_F(TileElementBuiltins, ACreatedTileIsVisibleUnscaledWhiteAndOpaqueWithItsRegion) {
  const double tile = NewTile(Str("DECOR"));  // names match ignoring case
  ASSERT_GE(tile, 0);
  EXPECT_EQ(Call("layer_tile_get_sprite", {Real(tile)}).real(), 4);
  EXPECT_EQ(Call("layer_tile_get_x", {Real(tile)}).real(), 12.5);
  EXPECT_EQ(Call("layer_tile_get_y", {Real(tile)}).real(), -3);
  EXPECT_EQ(Call("layer_tile_get_visible", {Real(tile)}).real(), 1);
  EXPECT_EQ(Call("layer_tile_get_xscale", {Real(tile)}).real(), 1);
  EXPECT_EQ(Call("layer_tile_get_yscale", {Real(tile)}).real(), 1);
  EXPECT_EQ(Call("layer_tile_get_blend", {Real(tile)}).real(), 4294967295.0);
  EXPECT_EQ(Call("layer_tile_get_alpha", {Real(tile)}).real(), 1);
  OwnedValue region = Call("layer_tile_get_region", {Real(tile)});
  ASSERT_EQ(region.length(), 4);
  const double expected[] = {16, 32, 8, 9};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(region.at(i).real, expected[i]) << i;
  EXPECT_EQ(NewTile(LayerRef(layer)), tile + 1) << "the next element id";
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(TileElementBuiltins, CreateOnAMissingLayerOnlyWarns) {
  EXPECT_EQ(NewTile(Str("nowhere")), -1);
  EXPECT_TRUE(Warned("layer_tile_create() - could not find specified layer in current room\n"));
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(TileElementBuiltins, SettersStoreTheirValueAndReturnMinusOne) {
  const double tile = NewTile(LayerRef(layer));
  struct Case {
    const char* setter;
    double value;
    const char* getter;
    double seen;
  } cases[] = {
      {"layer_tile_change", 7, "layer_tile_get_sprite", 7},
      {"layer_tile_x", 100.25, "layer_tile_get_x", 100.25},
      {"layer_tile_y", -8, "layer_tile_get_y", -8},
      {"layer_tile_xscale", 2, "layer_tile_get_xscale", 2},
      {"layer_tile_yscale", -1, "layer_tile_get_yscale", -1},
      {"layer_tile_blend", -1, "layer_tile_get_blend", 4294967295.0},
      {"layer_tile_blend", 0x00FF00, "layer_tile_get_blend", 0x00FF00},
      {"layer_tile_alpha", 0.25, "layer_tile_get_alpha", 0.25},
      {"layer_tile_visible", 0, "layer_tile_get_visible", 0},
      {"layer_tile_visible", 0.5, "layer_tile_get_visible", 1},
      {"layer_tile_visible", NAN, "layer_tile_get_visible", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call(c.setter, {Real(tile), Real(c.value)}).real(), -1) << c.setter;
    EXPECT_EQ(Call(c.getter, {Real(tile)}).real(), c.seen) << c.setter << " " << c.value;
  }
  EXPECT_EQ(Call("layer_tile_region", {Real(tile), Real(1), Real(2), Real(3), Real(4)}).real(), -1);
  OwnedValue region = Call("layer_tile_get_region", {Real(tile)});
  ASSERT_EQ(region.length(), 4);
  EXPECT_EQ(region.at(3).real, 4);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(TileElementBuiltins, AMissingTileGivesEachGettersOwnValueSilently) {
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  const int32_t notTile = run->AddLayerElement(run->FindLayerById(layer), sprite);
  struct Case {
    const char* getter;
    double missing;
  } cases[] = {{"layer_tile_get_sprite", -1}, {"layer_tile_get_x", 0},     {"layer_tile_get_y", 0},
               {"layer_tile_get_xscale", 1},  {"layer_tile_get_yscale", 1}, {"layer_tile_get_blend", 0},
               {"layer_tile_get_alpha", 0},   {"layer_tile_get_visible", 0}, {"layer_tile_get_region", -1}};
  for (const Case& c : cases)
    for (double id : {static_cast<double>(notTile), 9999.0})
      EXPECT_EQ(Call(c.getter, {Real(id)}).real(), c.missing) << c.getter << " " << id;
  Call("layer_tile_x", {Real(notTile), Real(5)});
  EXPECT_EQ(run->FindElementById(notTile)->x, 0) << "a sprite is no tile";
  EXPECT_TRUE(errors.empty()) << errors.only();
  EXPECT_TRUE(console.text.empty()) << console.text;
}

TEST_F(TileElementBuiltins, ExistsTakesAnIdOrALayerAndAnId) {
  const double tile = NewTile(LayerRef(layer));
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  const int32_t spriteId = run->AddLayerElement(run->FindLayerById(layer), sprite);
  EXPECT_EQ(Call("layer_tile_exists", {Real(spriteId)}).real(), 1) << "one argument: any element";
  EXPECT_EQ(Call("layer_tile_exists", {LayerRef(layer), Real(spriteId)}).real(), 0);
  EXPECT_EQ(Call("layer_tile_exists", {Str("decor"), Real(tile)}).real(), 1);
  EXPECT_EQ(Call("layer_tile_exists", {Str("nowhere"), Real(tile)}).real(), 0);
  EXPECT_EQ(Call("layer_tile_exists", {Real(9999)}).real(), 0);
  EXPECT_TRUE(errors.empty()) << errors.only();
  EXPECT_EQ(Call("layer_tile_exists", {Real(1), Real(2), Real(3)}).real(), 0);
  EXPECT_EQ(errors.only(), "layer_tile_exists() - takes one or two parameters");
}

TEST_F(TileElementBuiltins, ADestroyedTileIsMissingForTheGettersUntilItLeavesAtTheFrameEnd) {
  const double tile = NewTile(LayerRef(layer));
  EXPECT_EQ(Call("layer_tile_destroy", {Real(tile)}).real(), -1);
  EXPECT_EQ(Call("layer_tile_get_alpha", {Real(tile)}).real(), 0);
  EXPECT_EQ(Call("layer_tile_exists", {Real(tile)}).real(), 1) << "still in the room until the frame ends";
  LayerElements_RemovePending();
  EXPECT_EQ(Call("layer_tile_exists", {Real(tile)}).real(), 0);
}

TEST_F(TileElementBuiltins, AWrongArgumentCountNamesTheBuiltinInItsOwnForm) {
  struct Case {
    const char* name;
    int arguments;
    const char* message;
  } cases[] = {
      {"layer_tile_alpha", 1, "\"layer_tile_alpha\"() - wrong number of arguments"},
      {"layer_tile_get_x", 2, "\"layer_tile_get_x\"() - wrong number of arguments"},
      {"layer_tile_region", 4, "layer_tile_region() - wrong number of arguments"},
      {"layer_tile_get_region", 0, "layer_tile_get_region() - wrong number of arguments"},
      {"layer_tile_create", 7, "layer_tile_create() - wrong number of arguments"},
      {"layer_tile_destroy", 2, "layer_tile_destroy() - wrong number of arguments"},
  };
  for (const Case& c : cases) {
    errors.clear();
    std::vector<BkValue> arguments;
    for (int i = 0; i < c.arguments; ++i) arguments.push_back(Real(0));
    EXPECT_EQ(Call(c.name, std::move(arguments)).real(), -1) << c.name;
    EXPECT_EQ(errors.only(), c.message);
  }
}

}  // namespace
