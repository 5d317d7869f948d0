// Texture groups and the texture loader through a started game: a dynamic group's page
// file is read when the group is loaded, synchronously or on a job worker with one step
// a frame; unloading keeps the texture indices and draws the fallback until the group is
// loaded again; Default groups refuse both with the loader's messages.
#include <gtest/gtest.h>

#include <unistd.h>

#include "runner/app/runner_session.h"
#include "runner/texture/texture_draw.h"
#include "runner/texture/texture_group.h"
#include "runner/texture/texture_load_manager.h"
#include "runner/texture/texture_table.h"
#include "support/console_recorder.h"
#include "texture_page_world.h"

namespace {

class TextureGroups : public TexturePageWorld {
 protected:
  // Frames of the real loop (each steps the loader) until the group reaches the status.
  static bool RunUntilStatus(int32_t group, int32_t status) {
    for (int i = 0; i < 500; ++i) {
      if (TextureLoadManager_Global().GetGroupStatus(group) == status) return true;
      Runner_RunFrames(1);
      usleep(2000);
    }
    return false;
  }
};

TEST_F(TextureGroups, TheGroupListComesFromTheGameData) {
  const int32_t level = GroupIndex("level1");
  ASSERT_GE(level, 0) << "names are found without regard to case";
  const TextureGroup* group = TextureGroup_Get(level);
  EXPECT_EQ(group->kind, TEXTUREGROUP_KIND_DYNAMIC);
  EXPECT_EQ(group->directory, "pages");
  ASSERT_EQ(group->textures.size(), 1u);
  EXPECT_EQ(group->textures[0], Entry("blue")->texture) << "page positions are remapped to slots";
  const TextureSlot* slot = Texture_GetIfValid(group->textures[0]);
  EXPECT_EQ(slot->group, level);
  EXPECT_EQ(slot->device, nullptr) << "a page file is not read before it is needed";
  EXPECT_EQ(TextureGroup_FindByTexture(Entry("red")->texture), TextureGroup_Get(GroupIndex("Default")));
}

TEST_F(TextureGroups, ADynamicGroupLoadsUnloadsAndLoadsAgain) {
  const int32_t level = GroupIndex("Level1");
  TextureLoadManager& loader = TextureLoadManager_Global();
  loader.autoloadTextures = false;
  EXPECT_EQ(loader.GetGroupStatus(level), TEXTUREGROUP_STATUS_UNLOADED);
  DrawFrame([&] { EXPECT_TRUE(TexturePageEntry_Draw(Entry("blue"), 0, 0)); });
  EXPECT_TRUE(ColourNear(PixelAt(1, 1), kMagenta)) << "not loaded: the fallback draws";

  EXPECT_TRUE(loader.LoadGroup(level, true, false));
  EXPECT_EQ(loader.GetGroupStatus(level), TEXTUREGROUP_STATUS_FETCHED);
  DrawFrame([&] { EXPECT_TRUE(TexturePageEntry_Draw(Entry("blue"), 0, 0)); });
  EXPECT_TRUE(ColourNear(PixelAt(1, 1), kBlue));

  const int32_t texture = Entry("blue")->texture;
  EXPECT_TRUE(loader.UnloadGroup(level));
  EXPECT_EQ(loader.GetGroupStatus(level), TEXTUREGROUP_STATUS_UNLOADED);
  ASSERT_NE(Texture_GetIfValid(texture), nullptr) << "the texture index stays valid";
  DrawFrame([&] { EXPECT_TRUE(TexturePageEntry_Draw(Entry("blue"), 0, 0)); });
  EXPECT_TRUE(ColourNear(PixelAt(1, 1), kMagenta));

  EXPECT_TRUE(loader.LoadGroup(level, false, false));
  EXPECT_EQ(loader.GetGroupStatus(level), TEXTUREGROUP_STATUS_LOADED) << "loaded, not yet on the device";
  DrawFrame([&] { EXPECT_TRUE(TexturePageEntry_Draw(Entry("blue"), 0, 0)); });
  EXPECT_TRUE(ColourNear(PixelAt(1, 1), kBlue));
  loader.UnloadGroup(level);
}

TEST_F(TextureGroups, AnAsynchronousLoadReadsAndDecodesOnTheWorkers) {
  const int32_t level = GroupIndex("Level1");
  TextureLoadManager& loader = TextureLoadManager_Global();
  EXPECT_TRUE(loader.LoadGroup(level, true, true)) << "queued";
  EXPECT_EQ(loader.GetGroupStatus(level), TEXTUREGROUP_STATUS_LOADING);
  EXPECT_FALSE(loader.LoadGroup(level, true, true)) << "a second load while the first is pending";
  ASSERT_TRUE(RunUntilStatus(level, TEXTUREGROUP_STATUS_FETCHED));
  DrawFrame([&] { EXPECT_TRUE(TexturePageEntry_Draw(Entry("blue"), 0, 0)); });
  EXPECT_TRUE(ColourNear(PixelAt(1, 1), kBlue));
  // The finished request leaves the list on the next frame; until then the group counts
  // as loading.
  for (int i = 0; i < 10 && loader.GroupRequestCount() > 0; ++i) Runner_RunFrames(1);
  EXPECT_EQ(loader.GroupRequestCount(), 0);
  EXPECT_TRUE(loader.UnloadGroup(level));
  EXPECT_EQ(loader.GetGroupStatus(level), TEXTUREGROUP_STATUS_UNLOADED);
}

TEST_F(TextureGroups, DefaultGroupsNeitherLoadNorUnload) {
  DebugConsoleRecorder console;
  TextureLoadManager& loader = TextureLoadManager_Global();
  const int32_t base = GroupIndex("Default");
  EXPECT_TRUE(loader.LoadGroup(base, true, false));
  EXPECT_FALSE(loader.UnloadGroup(base));
  EXPECT_FALSE(loader.LoadGroup(99, true, false));
  EXPECT_FALSE(loader.UnloadGroup(-1));
  EXPECT_EQ(console.text,
            "TextureLoadManager::LoadGroup(): Only dynamic groups can be loaded with texturegroup_load() - "
            "\"Default\" is of type Default\n"
            "TextureLoadManager::UnloadGroup(): Texture group Default is in the game data file and can't be "
            "unloaded\n"
            "TextureLoadManager::LoadGroup(): Texture group with index 99 not found\n"
            "TextureLoadManager::UnloadGroup(): Texture group with index -1 not found\n");
  EXPECT_EQ(loader.GetGroupStatus(99), -1);
}

TEST_F(TextureGroups, AMissingPageFileFailsTheGroupAndDrawsTheFallback) {
  // A group added at run time whose one page names a file that does not exist.
  int32_t id = -1;
  TextureGroup* added = TextureGroup_AddRecord(&id);
  added->name = "Added";
  added->kind = TEXTUREGROUP_KIND_ADDED;
  added->pageFiles = {"no_such_page.png"};
  const int32_t page = Texture_CreateFromImage(nullptr, 0, false);
  Texture_GetIfValid(page)->pageIndex = kTexturePage_AddedGroup;
  Texture_GetIfValid(page)->group = id;
  added->textures = {page};
  TextureLoadManager& loader = TextureLoadManager_Global();
  EXPECT_FALSE(loader.LoadGroup(id, false, false));
  EXPECT_TRUE(TextureGroup_Get(id)->failed);
  EXPECT_EQ(Texture_GetIfValid(page)->loadFailed, -1);
  EXPECT_TRUE(TextureGroup_Delete(id));
  EXPECT_EQ(TextureGroup_Get(id), nullptr);
  int32_t again = -1;
  TextureGroup_AddRecord(&again);
  EXPECT_EQ(again, id) << "a deleted group's id is taken next";
  TextureGroup_Get(again)->kind = TEXTUREGROUP_KIND_ADDED;
  EXPECT_TRUE(TextureGroup_Delete(again));
  EXPECT_FALSE(TextureGroup_Delete(GroupIndex("Default"))) << "only added groups are deleted";
}

}  // namespace
