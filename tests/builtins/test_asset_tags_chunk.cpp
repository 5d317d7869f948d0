// Asset tags of a game data file: read by the real start-up from the "TAGS" chunk,
// matched against tags added at run time, and refused when the chunk is corrupt.
#include <gtest/gtest.h>

#include <algorithm>

#include "room/periphery_session.h"
#include "runner/app/game_data.h"
#include "runner/builtins/asset_types.h"
#include "runner/builtins/tag_manager.h"

namespace {

using Texts = std::vector<std::string>;

class AssetTagsChunk : public PeripherySession {
 protected:
  // Object 0 "oTagged", room 0 "rMain", and tags on both and on sprite 4 (which the game
  // does not have).
  static datafile::GameDescription Game() {
    datafile::ObjectDescription tagged;
    tagged.name = "oTagged";
    datafile::GameDescription game = OneRoomGame(tagged);
    game.writeTags = true;
    game.tags.assets = {{ASSET_TYPE_OBJECT, 0, {"enemy", "Boss"}},
                        {ASSET_TYPE_ROOM, 0, {"level", "enemy"}},
                        {ASSET_TYPE_SPRITE, 4, {"ui"}}};
    return game;
  }

  static Texts TagsOf(int32_t index, int32_t type) {
    Texts texts;
    if (const AssetTagList* list = TagManager_GetAssetTags(index, type))
      for (const char* tag : list->tags) texts.emplace_back(tag);
    return texts;
  }
  static std::vector<int32_t> IdsWith(std::vector<const char*> tags, int32_t type) {
    std::vector<int32_t> ids;
    for (const TaggedAsset& asset : TagManager_GetAssetIdsWithTags(tags.data(), static_cast<int32_t>(tags.size()), type))
      ids.push_back(asset.id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  static Texts NamesWith(std::vector<const char*> tags) {
    Texts names;
    for (const char* name : TagManager_GetAssetNamesWithTags(tags.data(), static_cast<int32_t>(tags.size())))
      names.emplace_back(name);
    std::sort(names.begin(), names.end());
    return names;
  }
  static bool Has(int32_t index, int32_t type, std::vector<const char*> tags, bool all) {
    return TagManager_AssetHasTags(index, type, tags.data(), static_cast<int32_t>(tags.size()), all);
  }
};

TEST_F(AssetTagsChunk, TagsOfTheGameDataAreTheAssetsTagsInFileOrder) {
  ASSERT_TRUE(Start(Game())) << GameData_FirstError();
  EXPECT_EQ(TagsOf(0, ASSET_TYPE_OBJECT), (Texts{"enemy", "Boss"}));
  EXPECT_EQ(TagsOf(0, ASSET_TYPE_ROOM), (Texts{"level", "enemy"}));
  // The file's texts are used where they lie, and both lists share one "enemy".
  const GameDataView file = GameData_View();
  const char* enemy = TagManager_GetAssetTags(0, ASSET_TYPE_OBJECT)->tags[0];
  EXPECT_TRUE(file.Contains(file.OffsetOf(enemy), 1));
  EXPECT_EQ(TagManager_GetAssetTags(0, ASSET_TYPE_ROOM)->tags[1], enemy);

  EXPECT_TRUE(Has(0, ASSET_TYPE_OBJECT, {"Boss"}, true));
  EXPECT_FALSE(Has(0, ASSET_TYPE_OBJECT, {"boss"}, false)) << "tags are case-sensitive";
  EXPECT_EQ(IdsWith({"enemy"}, -1), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(IdsWith({"ui"}, ASSET_TYPE_SPRITE), (std::vector<int32_t>{4}));
  EXPECT_EQ(IdsWith({"enemy"}, ASSET_TYPE_SPRITE), (std::vector<int32_t>{}));
  EXPECT_EQ(NamesWith({"enemy", "ui"}), (Texts{"oTagged", "rMain"})) << "sprite 4 has no name and is left out";
  EXPECT_EQ(NamesWith({"nobody_has_this"}), Texts{});
}

TEST_F(AssetTagsChunk, ATagAddedAtRunTimeIsTheSameTagAsTheFilesText) {
  ASSERT_TRUE(Start(Game())) << GameData_FirstError();
  const std::string enemy = "enemy";  // a text of the caller, not the file's
  const char* tags[] = {enemy.c_str(), "fresh"};
  EXPECT_TRUE(TagManager_AddAssetTags(2, ASSET_TYPE_SPRITE, tags, 2));
  EXPECT_EQ(IdsWith({"enemy"}, -1), (std::vector<int32_t>{0, 0, 2}));
  EXPECT_EQ(TagManager_GetAssetTags(2, ASSET_TYPE_SPRITE)->tags[0], TagManager_GetAssetTags(0, ASSET_TYPE_OBJECT)->tags[0]);
  // Removing the first of three moves the third into its place.
  const char* more[] = {"a", "b"};
  TagManager_AddAssetTags(0, ASSET_TYPE_OBJECT, more, 2);
  const char* first[] = {"enemy"};
  EXPECT_TRUE(TagManager_RemoveAssetTags(0, ASSET_TYPE_OBJECT, first, 1));
  EXPECT_EQ(TagsOf(0, ASSET_TYPE_OBJECT), (Texts{"b", "Boss", "a"}));
}

TEST_F(AssetTagsChunk, ClearedListsKeepTheirStorageForTheNextTags) {
  ASSERT_TRUE(Start(Game())) << GameData_FirstError();
  const char* const* before = TagManager_GetAssetTags(0, ASSET_TYPE_ROOM)->tags.data();
  EXPECT_TRUE(TagManager_ClearAssetTags(0, ASSET_TYPE_ROOM));
  const char* one[] = {"again"};
  EXPECT_TRUE(TagManager_AddAssetTags(0, ASSET_TYPE_ROOM, one, 1));
  EXPECT_EQ(TagManager_GetAssetTags(0, ASSET_TYPE_ROOM)->tags.data(), before);
  EXPECT_EQ(TagsOf(0, ASSET_TYPE_ROOM), (Texts{"again"}));
}

TEST_F(AssetTagsChunk, ALaterEntryForTheSameAssetReplacesTheEarlierAndRepeatsCountOnce) {
  datafile::GameDescription game = Game();
  game.tags.assets.push_back({ASSET_TYPE_OBJECT, 0, {"late", "late", "enemy"}});
  ASSERT_TRUE(Start(game)) << GameData_FirstError();
  EXPECT_EQ(TagsOf(0, ASSET_TYPE_OBJECT), (Texts{"late", "enemy"}));
}

TEST_F(AssetTagsChunk, AnotherVersionIsNamedOnTheDebugConsoleAndTheGameRunsWithoutTags) {
  datafile::GameDescription game = Game();
  game.tags.version = 2;
  DebugConsoleCapture console;
  ASSERT_TRUE(Start(game)) << GameData_FirstError();
  EXPECT_NE(console.text.find("unknown TAGS_VERSION:2 expected:1\n"), std::string::npos) << console.text;
  EXPECT_EQ(TagManager_GetAssetTags(0, ASSET_TYPE_OBJECT), nullptr);
  EXPECT_EQ(IdsWith({"enemy"}, -1), (std::vector<int32_t>{}));
  // The empty tables still take run-time tags.
  const char* tags[] = {"late"};
  EXPECT_TRUE(TagManager_AddAssetTags(0, ASSET_TYPE_OBJECT, tags, 1));
}

TEST_F(AssetTagsChunk, AGameWithoutTheChunkTagsAtRunTimeAndForgetsTagsOfAnEarlierGame) {
  ASSERT_TRUE(Start(Game())) << GameData_FirstError();
  Runner_Shutdown();
  ASSERT_TRUE(Start(OneRoomGame())) << GameData_FirstError();
  EXPECT_EQ(TagManager_GetAssetTags(0, ASSET_TYPE_OBJECT), nullptr);
  EXPECT_EQ(IdsWith({"enemy"}, -1), (std::vector<int32_t>{}));
  const char* tags[] = {"runtime"};
  EXPECT_TRUE(TagManager_AddAssetTags(3, ASSET_TYPE_SPRITE, tags, 1));
  EXPECT_EQ(IdsWith({"runtime"}, ASSET_TYPE_SPRITE), (std::vector<int32_t>{3}));
}

TEST_F(AssetTagsChunk, ManyTaggedAssetsAreAllFoundAsTheTablesGrow) {
  datafile::GameDescription game = Game();
  for (int32_t i = 0; i < 500; ++i)
    game.tags.assets.push_back({ASSET_TYPE_SPRITE, 100 + i, {"bulk", "tag" + std::to_string(i)}});
  ASSERT_TRUE(Start(game)) << GameData_FirstError();
  EXPECT_EQ(IdsWith({"bulk"}, ASSET_TYPE_SPRITE).size(), 500u);
  for (int32_t i = 0; i < 500; i += 97) {
    const std::string tag = "tag" + std::to_string(i);
    EXPECT_EQ(IdsWith({tag.c_str()}, -1), (std::vector<int32_t>{100 + i})) << tag;
  }
}

TEST_F(AssetTagsChunk, CorruptChunksFailTheLoadInTheLoadersWords) {
  struct Case {
    const char* what;
    bool inFirstEntry;  // the field is in the first asset entry, else in the chunk's body
    uint32_t field;     // byte offset of the word to change
    uint32_t value;
    const char* error;
  };
  // Game() has four distinct tags (enemy, Boss, level, ui): the asset count is at 24 and
  // the first asset entry's offset at 28. An entry: key, tag count, tag texts.
  const Case cases[] = {
      {"tag text outside the file", false, 8, 0x7FFFFFF0, "TAGS"},
      {"huge tag count", false, 4, 0x40000000, "TAGS"},
      {"huge asset count", false, 24, 0x40000000, "TAGS"},
      {"asset entry outside the file", false, 28, 0x7FFFFFF0, "TAGS: asset entry 0"},
      {"huge tag count of an entry", true, 4, 0x40000000, "TAGS: asset entry 0"},
      {"entry tag outside the file", true, 8, 0x7FFFFFF0, "TAGS: asset entry 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bytes_ = datafile::BuildGameData(Game());
    const uint32_t body = ChunkBody("TAGS");
    ASSERT_EQ(Word(body + 4), 4u);
    const uint32_t at = (c.inFirstEntry ? Word(body + 28) : body) + c.field;
    SetWord(at, c.value);
    const std::string error = FailedStartError();
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
