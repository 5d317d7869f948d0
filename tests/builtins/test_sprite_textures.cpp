// Textures and texture groups: readiness, prefetching, flushing, group contents and
// loading, the load mode, sprite prefetch and flush, and the texture log lines.
#include <gtest/gtest.h>

#include "asset_world.h"
#include "runner/room/resource_args.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/vertex_batch.h"

namespace {

class SpriteTextures : public AssetWorld {
 protected:
  void SetUp() override {
    AssetWorld::SetUp();
    group = TextureGroup_Add("Level1");
    pageA = AddPage(256, 256, group, 0);
    pageB = AddPage(128, 64, group, 1);
    loose = AddPage(32, 32, -1, 2);
    external = AddPage(16, 16, -1, kTexturePage_RunTime);
    Texture_GetIfValid(external)->externallyOwned = 1;
    TextureGroup* g = TextureGroup_Get(group);
    // A group of page files: it loads and unloads (its pages are in memory already).
    g->kind = TEXTUREGROUP_KIND_DYNAMIC;
    g->loaded = false;
    g->textures = {pageA, pageB};
    g->sprites = {0};
    g->fonts = {2};
    g->tilesets = {1};
    // A bitmap sprite whose two frames lie on the two pages of the group.
    CSprite* sprite = Sprite_Add("spr_paged", 8, 8, 2);
    sprite->framePageEntries = {TexturePageEntry_Create(static_cast<int16_t>(pageA)),
                                TexturePageEntry_Create(static_cast<int16_t>(pageB))};
    paged = sprite->index;
    CSprite* spine = Sprite_Add("spr_spine", 8, 8, 1);
    spine->kind = SPRITE_KIND_SKELETON;
    spine->skeleton = std::make_unique<SkeletonSpriteData>();
    spine->skeleton->atlasPageTextures = {loose, 77};
    skeleton = spine->index;
    vector = Sprite_Add("spr_vector", 8, 8, 1)->index;
    Sprite_GetByIndex(vector)->kind = SPRITE_KIND_VECTOR;
  }
  // A page of that size whose device texture exists but is not yet ready.
  static int32_t AddPage(int32_t width, int32_t height, int32_t inGroup, int32_t pageIndex) {
    const int32_t index = Texture_CreateRenderTarget(width, height, false, false, 6);
    TextureSlot* slot = Texture_GetIfValid(index);
    slot->group = inGroup;
    slot->pageIndex = pageIndex;
    return index;
  }
  static bool Ready(int32_t texture) {
    const TextureSlot* slot = Texture_GetIfValid(texture);
    return slot && GpuTexture_IsReady(slot->device);
  }
  // Runs the loader's frame steps until no request is left.
  static void SettleLoads() {
    for (int i = 0; i < 8; ++i) TextureLoadManager_Global().Update();
  }
  int32_t group = -1, pageA = -1, pageB = -1, loose = -1, external = -1, paged = -1, skeleton = -1, vector = -1;
};

TEST_F(SpriteTextures, ATextureArgumentIsAnIndexOrAPageEntry) {
  const TexturePageEntry* entry = Sprite_GetByIndex(paged)->GetFramePageEntry(1);
  BkValue byEntry = tv::Make(KIND_PTR, 0);
  byEntry.ptr = const_cast<TexturePageEntry*>(entry);
  EXPECT_EQ(TextureArg_GetIndex(&byEntry), pageB);
  BkValue byIndex = tv::Real(loose);
  EXPECT_EQ(TextureArg_GetIndex(&byIndex), loose);
  // A large number that is no page entry names no texture (it is never read as memory).
  BkValue madeUp = Int64(0x7FFF0000);
  EXPECT_EQ(TextureArg_GetIndex(&madeUp), -1);
  BkValue minusOne = tv::Real(-1);
  EXPECT_EQ(TextureArg_GetIndex(&minusOne), -1);
}

TEST_F(SpriteTextures, TexturesAndGroupsArePrefetchedAndFlushed) {
  EXPECT_EQ(Number(Call("texture_is_ready", {tv::Real(loose)})), 0);
  EXPECT_EQ(Number(Call("texture_prefetch", {tv::Real(loose)})), -1);
  EXPECT_EQ(Number(Call("texture_is_ready", {tv::Real(loose)})), 1);
  EXPECT_EQ(Number(Call("texture_flush", {tv::Real(loose)})), -1);
  EXPECT_EQ(Number(Call("texture_is_ready", {tv::Real(loose)})), 0);

  EXPECT_EQ(Number(Call("texture_is_ready", {Str("level1")})), 0) << "group names ignore case";
  Call("texture_prefetch", {Str("Level1")});
  EXPECT_TRUE(Ready(pageA) && Ready(pageB));
  EXPECT_EQ(Number(Call("texture_is_ready", {Str("Level1")})), 1);
  EXPECT_TRUE(TextureGroup_Get(group)->fetched);
  Call("texture_flush", {Str("Level1")});
  EXPECT_FALSE(Ready(pageA) || Ready(pageB));
}

TEST_F(SpriteTextures, ExternallyOwnedTexturesAreNeverReadyNorReleased) {
  Call("texture_prefetch", {tv::Real(external)});
  EXPECT_TRUE(Ready(external));
  EXPECT_EQ(Number(Call("texture_is_ready", {tv::Real(external)})), 0);
  Call("texture_flush", {tv::Real(external)});
  EXPECT_TRUE(Ready(external)) << "its owner releases it";
}

TEST_F(SpriteTextures, FlushingCancelsThePendingLoadRequests) {
  TextureLoadManager& manager = TextureLoadManager_Global();
  // A group load queues a request for the group and one for each of its pages.
  ASSERT_TRUE(manager.LoadGroup(group, false, true));
  auto* looseRequest = new TextureRequest;
  looseRequest->texture = loose;
  looseRequest->id = manager.NextTextureRequestId();
  manager.ProcessTextureRequest(looseRequest, true);
  auto cancelled = [&](int32_t texture) {
    for (TextureRequest* r = manager.FirstTextureRequest(); r; r = r->next)
      if (r->texture == texture) return r->cancelled != 0;
    return false;
  };
  Call("texture_flush", {tv::Real(pageA)});
  EXPECT_TRUE(cancelled(pageA));
  EXPECT_FALSE(cancelled(pageB));
  EXPECT_FALSE(cancelled(loose));
  ASSERT_NE(manager.FirstGroupRequest(), nullptr);
  EXPECT_TRUE(manager.FirstGroupRequest()->cancelled) << "the texture's group's request too";
  Call("texture_flush", {Str("Level1")});
  EXPECT_TRUE(cancelled(pageB)) << "every page of the group";
  EXPECT_FALSE(cancelled(loose));
  SettleLoads();
  EXPECT_EQ(manager.TextureRequestCount() + manager.GroupRequestCount(), 0) << "cancelled requests finish";
}

TEST_F(SpriteTextures, UnknownGroupNamesArePrintedOnTheConsole) {
  DebugConsoleRecorder console;
  EXPECT_EQ(Number(Call("texture_is_ready", {Str("Nope")})), 0);
  EXPECT_EQ(Number(Call("texture_prefetch", {Str("Nope")})), -1);
  EXPECT_EQ(Number(Call("texture_flush", {Str("Nope")})), -1);
  EXPECT_EQ(Number(Call("texturegroup_load", {Str("Nope")})), -1);
  EXPECT_EQ(Number(Call("texturegroup_unload", {Str("Nope")})), -1);
  EXPECT_EQ(Number(Call("texturegroup_get_status", {Str("Nope")})), -1);
  EXPECT_EQ(console.text,
            "texture_is_ready(): Texture group Nope not found\n"
            "texture_prefetch(): Texture group Nope not found\n"
            "texture_flush(): Texture group Nope not found\n"
            "texturegroup_load(): Texture group \"Nope\" not found\n"
            "texturegroup_unload(): Texture group \"Nope\" not found\n"
            "texturegroup_get_status(): Texture group \"Nope\" not found\n");
  const std::string printed = console.text;
  EXPECT_EQ(Number(Call("texturegroup_get_status", {tv::Real(1)})), -1);
  EXPECT_EQ(console.text, printed) << "a non-string status query prints nothing";
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(SpriteTextures, GroupContentsAsArrays) {
  tv::Owned textures = Call("texturegroup_get_textures", {Str("Level1")});
  ASSERT_EQ(Length(textures), 2);
  EXPECT_EQ(BkValue_Kind(Element(textures, 1)), KIND_PTR);
  EXPECT_EQ(reinterpret_cast<intptr_t>(Element(textures, 1).ptr), pageB);
  EXPECT_EQ(Refs(Call("texturegroup_get_sprites", {Str("Level1")})),
            (std::vector<std::pair<int32_t, int32_t>>{{REFTYPE_SPRITE, 0}}));
  EXPECT_EQ(Refs(Call("texturegroup_get_fonts", {Str("Level1")})),
            (std::vector<std::pair<int32_t, int32_t>>{{REFTYPE_FONT, 2}}));
  EXPECT_EQ(Refs(Call("texturegroup_get_tilesets", {Str("Level1")})),
            (std::vector<std::pair<int32_t, int32_t>>{{REFTYPE_TILESET, 1}}));
  EXPECT_EQ(Length(Call("texturegroup_get_textures", {Str("Nope")})), 0);
  EXPECT_TRUE(errors.empty()) << errors.only();
  EXPECT_EQ(Number(Call("texturegroup_get_textures", {Str("Level1"), tv::Real(0)})), -1);
  EXPECT_EQ(Number(Call("texturegroup_get_fonts", {})), -1);
  EXPECT_EQ(errors.messages(),
            (std::vector<std::string>{"texturegroup_get_textures() - needs the name of the texture group",
                                      "texturegroup_get_fonts() - needs the name of the texture group"}));
}

TEST_F(SpriteTextures, GroupNamesAndExistence) {
  TextureGroup_Get(TextureGroup_Add("Unused"))->inUse = false;
  TextureGroup_Add("Level2");
  EXPECT_EQ(Strings(Call("texturegroup_get_names", {})), (std::vector<std::string>{"Level1", "Level2"}));
  EXPECT_TRUE(Call("texturegroup_exists", {Str("LEVEL2")}).v.real);
  EXPECT_EQ(Call("texturegroup_exists", {Str("Unused")}).v.real, 0);
  EXPECT_EQ(Call("texturegroup_exists", {tv::Real(0)}).kind(), KIND_BOOL);
  EXPECT_EQ(Call("texturegroup_exists", {tv::Real(0)}).v.real, 0);
  TextureGroups_FreeAll();
  EXPECT_EQ(Call("texturegroup_get_names", {}).kind(), KIND_UNDEFINED) << "nothing is written without groups";
}

TEST_F(SpriteTextures, LoadingUnloadingAndStatus) {
  EXPECT_EQ(Number(Call("texturegroup_get_status", {Str("Level1")})), TEXTUREGROUP_STATUS_UNLOADED);
  EXPECT_EQ(Number(Call("texturegroup_load", {Str("Level1"), tv::Real(0)})), 0);
  EXPECT_EQ(Number(Call("texturegroup_get_status", {Str("Level1")})), TEXTUREGROUP_STATUS_LOADING);
  SettleLoads();
  EXPECT_EQ(Number(Call("texturegroup_get_status", {Str("Level1")})), TEXTUREGROUP_STATUS_LOADED);
  EXPECT_EQ(Number(Call("texturegroup_load", {Str("Level1")})), 0) << "prefetch when not given";
  SettleLoads();
  EXPECT_EQ(Number(Call("texturegroup_get_status", {Str("Level1")})), TEXTUREGROUP_STATUS_FETCHED);
  EXPECT_EQ(Number(Call("texturegroup_unload", {Str("Level1")})), 0);
  EXPECT_EQ(Number(Call("texturegroup_get_status", {Str("Level1")})), TEXTUREGROUP_STATUS_UNLOADED);
}

TEST_F(SpriteTextures, TheLoadModeSetsOnlyWhatIsGiven) {
  TextureLoadManager& manager = TextureLoadManager_Global();
  EXPECT_EQ(Number(Call("texturegroup_set_mode", {})), -1);
  EXPECT_TRUE(manager.autoloadTextures);
  Call("texturegroup_set_mode", {tv::Real(1)});
  EXPECT_FALSE(manager.autoloadTextures);
  EXPECT_FALSE(manager.textureDebug);
  Call("texturegroup_set_mode", {tv::Real(0), tv::Real(1), tv::Real(paged)});
  EXPECT_TRUE(manager.autoloadTextures);
  EXPECT_TRUE(manager.textureDebug);
  EXPECT_EQ(g_RunnerDebugOutputFlags, 0x80u | 0x40000000u);
  EXPECT_EQ(manager.defaultSprite, paged);
  DebugConsoleRecorder console;
  Call("texturegroup_set_mode", {tv::Real(0), tv::Real(0), tv::Real(42)});
  EXPECT_EQ(g_RunnerDebugOutputFlags, 0x40000000u);
  EXPECT_EQ(manager.defaultSprite, -1);
  EXPECT_EQ(console.text, "texturegroup_mode: Specified sprite 42 does not exist, switching back to default\n");
}

TEST_F(SpriteTextures, SpritePrefetchAndFlushByKind) {
  DebugConsoleRecorder console;
  EXPECT_EQ(Number(Call("sprite_prefetch", {Sprite(paged)})), 0);
  EXPECT_TRUE(Ready(pageA) && Ready(pageB));
  EXPECT_TRUE(TextureGroup_Get(group)->fetched);
  const int32_t flushesBefore = Batch_FlushCount();
  EXPECT_EQ(Number(Call("sprite_flush", {Sprite(paged)})), 0);
  EXPECT_EQ(Batch_FlushCount(), flushesBefore + 1) << "the batch is submitted before textures go";
  EXPECT_FALSE(Ready(pageA) || Ready(pageB));

  // A skeleton sprite prefetches its atlas pages but still answers -1.
  EXPECT_EQ(Number(Call("sprite_prefetch", {Sprite(skeleton)})), -1);
  EXPECT_TRUE(Ready(loose));
  EXPECT_EQ(Number(Call("sprite_prefetch", {Sprite(vector)})), -1);
  errors.clear();
  EXPECT_EQ(Number(Call("sprite_prefetch", {tv::Real(40)})), 0);
  EXPECT_EQ(Number(Call("sprite_flush", {tv::Real(40)})), 0);
  EXPECT_EQ(Batch_FlushCount(), flushesBefore + 1) << "no batch submit for a missing sprite";
  Sprite_GetByIndex(skeleton)->skeleton.reset();
  EXPECT_EQ(Number(Call("sprite_flush", {Sprite(skeleton)})), -1);
  EXPECT_EQ(console.text,
            "sprite_prefetch: spine sprite atlas texture not valid (sprite id 1)\n"
            "sprite_prefetch: not supported for vector sprites (sprite id 2)\n"
            "sprite_prefetch: Sprite id 40 not found\n"
            "sprite_flush: Sprite id 40 not found\n"
            "sprite_flush: spine sprite does not have skeleton (sprite id 1)\n");
}

TEST_F(SpriteTextures, MultiStopsAtTheFirstSkeletonOrVectorSprite) {
  DebugConsoleRecorder console;
  // The missing sprite is skipped; the skeleton ends the walk before the paged sprite.
  tv::Owned answer = Call("sprite_prefetch_multi", {Array({tv::Real(40), Sprite(skeleton), Sprite(paged)})});
  EXPECT_EQ(Number(answer), -1);
  EXPECT_TRUE(Ready(loose));
  EXPECT_FALSE(Ready(pageA)) << "elements after the skeleton sprite are untouched";
  EXPECT_EQ(Number(Call("sprite_prefetch_multi", {Array({Sprite(paged)})})), 0);
  EXPECT_TRUE(Ready(pageA));
  EXPECT_EQ(Number(Call("sprite_flush_multi", {Array({Sprite(vector), Sprite(paged)})})), -1);
  EXPECT_TRUE(Ready(pageA));
  EXPECT_EQ(Number(Call("sprite_flush_multi", {tv::Real(3)})), -1);
  EXPECT_EQ(console.text,
            "sprite_prefetch_multi: Sprite id 40 not found\n"
            "sprite_prefetch_multi: spine sprite atlas texture not valid (sprite id 1)\n"
            "sprite_flush_multi: not supported for vector sprites (sprite id 2)\n"
            "sprite_flush_multi: parameter should be array of sprite indices\n");
}

TEST_F(SpriteTextures, TheDebugLevelDecidesWhichTexturesAreLogged) {
  DebugConsoleRecorder console;
  Call("texture_prefetch", {tv::Real(pageA)});
  EXPECT_EQ(console.text, "") << "level 0 logs nothing";
  EXPECT_EQ(Number(Call("texture_debug_messages", {tv::Real(1)})), -1);
  Call("texture_flush", {tv::Real(pageA)});
  Call("texture_prefetch", {tv::Real(loose)});
  EXPECT_EQ(console.text, "Texture flushed - Group: \"Level1\", Texture ID: 0, Width: 256, Height 256\n")
      << "level 1 logs grouped textures only";
  console.text.clear();
  Call("texture_debug_messages", {tv::Real(2)});
  Call("texture_prefetch", {tv::Real(pageA)});
  Call("texture_flush", {tv::Real(loose)});
  EXPECT_EQ(console.text,
            "Texture unpacked - Group: \"Level1\", Texture ID: 0, Width: 256, Height 256\n"
            "Texture flushed - Group: None, Texture ID: 2, Width: 32, Height 32\n");
}

}  // namespace
