// The tile set builtins as compiled code calls them through the layer builtins' table:
// the texture a tile set draws from, its place on that texture, and missing tile sets.
#include <gtest/gtest.h>

#include "room/layer_builtin_world.h"
#include "runner/room/tileset.h"
#include "runner/texture/texture_table.h"
#include "support/error_capture.h"

namespace tileset_builtin_tests {

class TilesetBuiltins : public LayerBuiltinWorld {
 protected:
  void SetUp() override {
    LayerBuiltinWorld::SetUp();
    // A 256 x 128 page (a slot whose pixels are not loaded) holding the tile set's
    // 64 x 32 image at (32, 16).
    page = Texture_CreateFromImage(nullptr, 0, false);
    TextureSlot* slot = Texture_GetIfValid(page);
    ASSERT_NE(slot, nullptr);
    slot->width = slot->deviceWidth = 256;
    slot->height = slot->deviceHeight = 128;
    entry = TexturePageEntry_Create(static_cast<int16_t>(page));
    entry->x = 32;
    entry->y = 16;
    entry->w = entry->cropWidth = 64;
    entry->h = entry->cropHeight = 32;
    entry->xOffset = 2;
    entry->yOffset = 4;
    entry->frameWidth = 128;
    entry->frameHeight = 64;
    Tileset_Add("tsPaged")->pageEntry = entry;
    Tileset_Add("tsOwn")->ownTexture = 7;
  }
  void TearDown() override {
    Tilesets_FreeAll();
    Texture_ReleaseAll();
    LayerBuiltinWorld::TearDown();
  }

  int32_t page = -1;
  TexturePageEntry* entry = nullptr;
};

TEST_F(TilesetBuiltins, TextureIsThePageEntryOrTheTileSetsOwnTexture) {
  OwnedValue paged = Call("tileset_get_texture", {Real(0)});
  ASSERT_EQ(paged.kind(), KIND_PTR);
  EXPECT_EQ(paged.v.ptr, entry);
  // The pointer is a texture argument the texture builtins read as the page.
  EXPECT_EQ(TextureValue_GetIndex(reinterpret_cast<intptr_t>(paged.v.ptr)), page);
  EXPECT_EQ(Call("tileset_get_texture", {Real(1)}).real(), 7);
}

TEST_F(TilesetBuiltins, UvsGiveTheEntrysEdgesOnItsPageThenItsOffsetAndCrop) {
  OwnedValue uvs = Call("tileset_get_uvs", {Real(0)});
  ASSERT_EQ(uvs.length(), 8);
  const double expected[8] = {0.125, 0.125, 0.375, 0.375, 2, 4, 0.5, 0.5};
  for (int32_t i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(uvs.at(i).real, expected[i]) << i;
  // A tile set with no page entry covers its whole texture.
  OwnedValue whole = Call("tileset_get_uvs", {Real(1)});
  ASSERT_EQ(whole.length(), 8);
  const double full[8] = {0, 0, 1, 1, 0, 0, 1, 1};
  for (int32_t i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(whole.at(i).real, full[i]) << i;
}

TEST_F(TilesetBuiltins, AMissingTileSetIsReportedAndGivesMinusOne) {
  ErrorCapture errors;
  for (const char* name : {"tileset_get_texture", "tileset_get_uvs"}) {
    errors.clear();
    EXPECT_EQ(Call(name, {Real(5)}).real(), -1) << name;
    EXPECT_EQ(errors.only(), "Trying to get texture from non-existing tileset.") << name;
  }
  // A deleted tile set is missing too.
  EXPECT_TRUE(Tileset_Delete(0));
  errors.clear();
  EXPECT_EQ(Call("tileset_get_uvs", {Real(0)}).real(), -1);
  EXPECT_EQ(errors.only(), "Trying to get texture from non-existing tileset.");
}

TEST_F(TilesetBuiltins, NameAndInfoAreReachableByName) {
  // Both were once left out of every builtin table a game loads.
  EXPECT_EQ(Call("tileset_get_name", {Real(1)}).text(), "tsOwn");
  EXPECT_EQ(Call("tileset_get_info", {Real(1)}).kind(), KIND_STRUCT);
}

}  // namespace tileset_builtin_tests
