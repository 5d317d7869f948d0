// Deleting a texture group added at run time (`texturegroup_delete`): its pending loads
// are cancelled, its pages unloaded and detached, its buffers released, the sprites, fonts
// and tile sets it added deleted and those it put in place of the game data's restored;
// only added groups go, and a freed id is taken by the next group added.
#include <gtest/gtest.h>

#include <memory>

#include "asset_world.h"

namespace texturegroup_delete_tests {

class TextureGroupDelete : public AssetWorld {
 protected:
  // An added group of one page named by a file, as `texturegroup_add` makes it.
  static int32_t AddGroup(const char* name) {
    int32_t id = -1;
    TextureGroup* group = TextureGroup_AddRecord(&id);
    group->name = name;
    group->kind = TEXTUREGROUP_KIND_ADDED;
    group->pageFiles = {"no_such_page.png"};
    group->pageBuffers = {nullptr};
    const int32_t page = Texture_CreateRenderTarget(4, 4, false, false, 6);
    Texture_GetIfValid(page)->pageIndex = kTexturePage_AddedGroup;
    Texture_GetIfValid(page)->group = id;
    group->textures = {page};
    return id;
  }
  bool Delete(const char* name) { return Number(Call("texturegroup_delete", {Str(name)})) == 1; }
};

TEST_F(TextureGroupDelete, UnloadsAndDetachesThePagesAndFreesTheId) {
  const int32_t id = AddGroup("Extra");
  const int32_t page = TextureGroup_Get(id)->textures[0];
  ASSERT_NE(Texture_GetIfValid(page)->device, nullptr);

  EXPECT_TRUE(Delete("EXTRA")) << "names are compared without regard to case";
  EXPECT_EQ(TextureGroup_Get(id), nullptr);
  EXPECT_EQ(Number(Call("texturegroup_exists", {Str("Extra")})), 0);
  const TextureSlot* slot = Texture_GetIfValid(page);
  ASSERT_NE(slot, nullptr) << "the texture index stays valid";
  EXPECT_EQ(slot->device, nullptr);

  // Regression: the page kept the freed id, so it belonged to whichever group took the id
  // next and would have loaded that group's files.
  const int32_t next = AddGroup("Other");
  EXPECT_EQ(next, id) << "a deleted group's id is taken next";
  EXPECT_EQ(slot->group, -1);
  EXPECT_EQ(TextureGroup_FindByTexture(page), nullptr);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(TextureGroupDelete, OnlyAddedGroupsOfThatNameGo) {
  const int32_t fileGroup = TextureGroup_Add("Shared");  // a group of the game data
  const int32_t added = AddGroup("shared");              // added later under the same name
  const int32_t lone = TextureGroup_Add("Base");

  EXPECT_FALSE(Delete("Nope"));
  EXPECT_FALSE(Delete("Base")) << "a game data group stays";
  EXPECT_NE(TextureGroup_Get(lone), nullptr);
  EXPECT_TRUE(Delete("Shared")) << "the added group is found behind the game data's";
  EXPECT_EQ(TextureGroup_Get(added), nullptr);
  EXPECT_NE(TextureGroup_Get(fileGroup), nullptr);
  EXPECT_FALSE(Delete("Shared")) << "deleted once";
  EXPECT_TRUE(errors.empty()) << errors.only();

  EXPECT_FALSE(TextureGroup_Delete(-1));
  EXPECT_FALSE(TextureGroup_Delete(TextureGroup_Count()));
}

TEST_F(TextureGroupDelete, CancelsPendingLoadsAndReleasesBuffers) {
  const int32_t id = AddGroup("Streamed");
  TextureGroup* group = TextureGroup_Get(id);
  auto buffer = std::make_shared<const std::vector<uint8_t>>(16, uint8_t{7});
  std::weak_ptr<const std::vector<uint8_t>> watch = buffer;
  group->pageBuffers = {std::move(buffer)};
  const int32_t page = group->textures[0];
  Texture_Unload(page);

  TextureLoadManager& loader = TextureLoadManager_Global();
  ASSERT_TRUE(loader.LoadGroup(id, false, true)) << "queued";
  ASSERT_GT(loader.GroupRequestCount(), 0);
  EXPECT_TRUE(Delete("Streamed"));
  for (GroupRequest* r = loader.FirstGroupRequest(); r; r = r->next) EXPECT_TRUE(r->cancelled);
  for (TextureRequest* r = loader.FirstTextureRequest(); r; r = r->next) EXPECT_TRUE(r->cancelled);
  EXPECT_TRUE(watch.expired()) << "a buffer no one else holds is released";

  for (int i = 0; i < 8; ++i) loader.Update();
  EXPECT_EQ(loader.GroupRequestCount() + loader.TextureRequestCount(), 0) << "cancelled requests finish";
  EXPECT_EQ(Texture_GetIfValid(page)->device, nullptr) << "a cancelled load leaves the page alone";
}

TEST_F(TextureGroupDelete, RestoresTheGameDataAssetsAndDeletesItsOwn) {
  // The game data: one sprite, one font, one tile set.
  const int32_t fileSprite = Sprite_Add("spr_file", 4, 4, 1)->index;
  Sprite_MarkLoaded();
  auto fileFont = std::make_unique<CFontZV>();
  const CFontZV* fileFontAt = fileFont.get();
  Font_SetLoaded(1, 0, std::move(fileFont), "fnt_file");
  Tileset_Add("ts_file");
  Tileset_MarkLoaded();

  // The group's own assets, and its replacements of the file's font and tile set.
  const int32_t id = AddGroup("Pack");
  const int32_t ownSprite = Sprite_Add("spr_pack", 4, 4, 1)->index;
  const int32_t ownFont = AddFont("fnt_pack", "Pack", 12);
  ASSERT_TRUE(Font_Replace(0, std::make_unique<CFontZV>()));
  Tileset_Add("ts_pack");
  const int32_t ownTileset = Tileset_GetCount() - 1;
  Tileset_GetByIndex(0)->name = "ts_replaced";
  TextureGroup* group = TextureGroup_Get(id);
  group->sprites = {ownSprite};
  group->fonts = {0, ownFont};
  group->tilesets = {0, ownTileset};

  EXPECT_TRUE(Delete("Pack"));
  EXPECT_TRUE(Sprite_Exists(fileSprite));
  EXPECT_FALSE(Sprite_Exists(ownSprite));
  EXPECT_EQ(Font_GetByIndex(0), fileFontAt) << "the file's font is back";
  EXPECT_FALSE(Font_Exists(ownFont));
  ASSERT_TRUE(Tileset_Exists(0));
  EXPECT_STREQ(Tileset_GetName(0), "ts_file") << "the file's tile set is back";
  EXPECT_FALSE(Tileset_Exists(ownTileset));
  EXPECT_TRUE(errors.empty()) << errors.only();
}

}  // namespace texturegroup_delete_tests
