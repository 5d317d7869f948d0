// Game data files made by the builder, read back through the runner's loader.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_data_world.h"
#include "runner/builtins/tag_manager.h"
#include "runner/room/language_table.h"
#include "runner/room/tileset.h"
#include "runner/room/timeline.h"
#include "runner/script/compiled_code.h"
#include "runner/value/script_table.h"
#include "tools/datafile/game_description.h"
#include "tools/datafile/manifest.h"
#include "tools/datafile/sample_game.h"

namespace {

BkValue* Nothing(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) { return result; }
const CompiledCodeRegistration kFirst{"zvk_Script_df_first", Nothing, nullptr};
const CompiledCodeRegistration kSecond{"zvk_Script_df_second", Nothing, nullptr};
const CompiledCodeRegistration kInit{"zvk_GlobalScript_DfInit", Nothing, nullptr};
void NoEvent(BkObjectBase*, BkObjectBase*) {}
const CompiledCodeRegistration kMoment{"zvk_Timeline_df_tl_5", nullptr, NoEvent};

using BuiltFile = GameDataWorld;

const char* const kManifest = R"({
  "name": "DfGame", "displayName": "Df Game", "gameId": 99,
  "window": {"width": 640, "height": 360},
  "scripts": ["df_first", "df_second"],
  "globalInit": ["DfInit"],
  "emptyChunks": ["SPRT", "FONT"]
})";

TEST_F(BuiltFile, ManifestBecomesAFileTheRunnerLoads) {
  datafile::GameDescription game;
  std::string error;
  ASSERT_TRUE(datafile::ParseGameManifest(kManifest, game, error)) << error;
  ASSERT_TRUE(Load(datafile::BuildGameData(game))) << FirstError();
  EXPECT_STREQ(GameData_Header().name, "DfGame");
  EXPECT_STREQ(GameData_Header().displayName, "Df Game");
  EXPECT_EQ(GameData_Header().gameId, 99);
  EXPECT_EQ(GameData_Header().windowWidth, 640);
  EXPECT_EQ(GameData_Header().windowHeight, 360);
  ASSERT_EQ(Script_GetCount(), 2);
  EXPECT_STREQ(Script_GetName(100001), "df_second");
  EXPECT_STREQ(CompiledCode_Get(Script_GetByIndex(1)->codeIndex)->name, "zvk_Script_df_second");
  ASSERT_EQ(GameData_GlobalInitCodes().size(), 1u);
  EXPECT_STREQ(CompiledCode_Get(GameData_GlobalInitCodes()[0])->name, "zvk_GlobalScript_DfInit");
}

TEST_F(BuiltFile, ManifestTimelinesTagsAndLanguagesBecomeChunksTheRunnerReads) {
  const char* manifest = R"({
    "name": "DfTagged", "scripts": ["df_first"],
    "objects": [{"name": "oDf"}],
    "timelines": [{"name": "df_tl", "moments": [{"time": 5, "code": "zvk_Timeline_df_tl_5"}, {"time": 9}]}],
    "tags": [{"asset": "oDf", "tags": ["a", "b"]}, {"asset": "df_first", "tags": ["b"]},
             {"asset": "df_tl", "tags": ["a"]}, {"type": 1, "index": 3, "tags": ["c"]}],
    "languages": {"keys": ["hi"], "languages": [{"names": ["en", "English"], "texts": ["Hello"]}]}
  })";
  datafile::GameDescription game;
  std::string error;
  ASSERT_TRUE(datafile::ParseGameManifest(manifest, game, error)) << error;
  ASSERT_TRUE(Load(datafile::BuildGameData(game))) << FirstError();
  ASSERT_EQ(Timeline_GetCount(), 1);
  const CTimeLine* timeline = Timeline_GetByIndex(0);
  ASSERT_EQ(timeline->GetMomentCount(), 2);
  EXPECT_EQ(timeline->GetMoment(0)->event->code, &NoEvent);
  EXPECT_EQ(timeline->GetMoment(1)->event, nullptr);
  const char* b[] = {"b"};
  std::vector<std::pair<int32_t, int32_t>> found;
  for (const TaggedAsset& asset : TagManager_GetAssetIdsWithTags(b, 1, -1)) found.emplace_back(asset.type, asset.id);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {5, 100000}}));
  ASSERT_NE(TagManager_GetAssetTags(0, 7), nullptr);
  ASSERT_NE(TagManager_GetAssetTags(3, 1), nullptr);
  EXPECT_STREQ(Language_GetText(0, 0), "Hello");
  EXPECT_STREQ(Language_GetName(0, 1), "English");
}

TEST_F(BuiltFile, ManifestTileSetsBecomeTheTileSetTable) {
  const char* manifest = R"({
    "name": "DfTiles",
    "tilesets": [{"name": "tsDf", "tileWidth": 16, "tileHeight": 8, "columns": 4, "tileCount": 2,
                  "framesPerTile": 2, "frameLengthMicroseconds": 100000, "frames": [0, 0, 1, 0], "sprite": 3}]
  })";
  datafile::GameDescription game;
  std::string error;
  ASSERT_TRUE(datafile::ParseGameManifest(manifest, game, error)) << error;
  ASSERT_TRUE(Load(datafile::BuildGameData(game))) << FirstError();
  ASSERT_EQ(Tileset_FindByName("tsDf"), 0);
  const TilesetRecord& tiles = *Tileset_GetByIndex(0);
  EXPECT_EQ(tiles.tileWidth, 16);
  EXPECT_EQ(tiles.columns, 4);
  EXPECT_EQ(tiles.spriteIndex, 3);
  EXPECT_EQ(tiles.frameLengthMicroseconds, 100000);
  EXPECT_EQ(tiles.frames, (std::vector<int32_t>{0, 0, 1, 0}));
}

TEST_F(BuiltFile, RoomOrderSitsWhereTheLoaderReadsItForEveryFormat) {
  for (uint8_t format : {uint8_t{7}, uint8_t{10}, uint8_t{12}, uint8_t{17}}) {
    SCOPED_TRACE(static_cast<int>(format));
    datafile::GameDescription game;
    game.header.name = "Order";
    game.header.format = format;
    game.header.roomOrder = {2, 0, 1};
    GameData_FreeAll();
    ASSERT_TRUE(Load(datafile::BuildGameData(game))) << FirstError();
    const GameDataView file = GameData_View();
    std::vector<uint32_t> words(4);
    for (size_t i = 0; i < words.size(); ++i) ASSERT_TRUE(file.ReadU32(GameData_Header().roomOrderOffset + 4 * i, &words[i]));
    EXPECT_EQ(words, (std::vector<uint32_t>{3, 2, 0, 1}));
  }
}

TEST_F(BuiltFile, ChunksComeInTheOrderTheLoaderNeeds) {
  const std::vector<uint8_t> bytes = datafile::BuildGameData(datafile::SampleGameDescription());
  EXPECT_EQ(Word(bytes, 4) + 8, bytes.size());
  std::vector<std::string> tags;
  for (size_t position = 8; position + 8 <= bytes.size();) {
    tags.emplace_back(reinterpret_cast<const char*>(&bytes[position]), 4);
    position += 8 + Word(bytes, position + 4);
  }
  ASSERT_FALSE(tags.empty());
  EXPECT_EQ(tags.front(), "GEN8");
  EXPECT_EQ(tags.back(), "STRG");
  // Code indices are bound when the code chunk is read, so it precedes every user.
  const auto code = std::find(tags.begin(), tags.end(), "CODE");
  ASSERT_NE(code, tags.end());
  for (const char* user : {"SCPT", "GLOB", "OBJT", "ROOM", "ZVEN"}) {
    SCOPED_TRACE(user);
    const auto found = std::find(tags.begin(), tags.end(), user);
    if (found != tags.end()) {
      EXPECT_GT(found, code);
    }
  }
}

TEST(GameManifest, BadManifestsAreRejectedWithAReason) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {"{", "the manifest is not valid JSON"},
      {"[]", "the manifest must be a JSON object"},
      {R"({"displayName": "x"})", "\"name\" is required"},
      {R"({"name": 3})", "\"name\" must be a string"},
      {R"({"name": "g", "gameId": "7"})", "\"gameId\" must be an integer"},
      {R"({"name": "g", "window": 5})", "\"window\" must be an object"},
      {R"({"name": "g", "window": {"width": 0, "height": 10}})", "the window size must be positive"},
      {R"({"name": "g", "scripts": "a"})", "\"scripts\" must be an array of names"},
      {R"({"name": "g", "globalInit": [1]})", "\"globalInit\" entry 0 must be a string"},
      {R"({"name": "g", "emptyChunks": ["SPRITE"]})", "\"emptyChunks\" entry \"SPRITE\" is not a 4-character tag"},
      {R"({"name": "g", "tilesets": {}})", "\"tilesets\" must be an array"},
      {R"({"name": "g", "tilesets": [{"tileWidth": 4}]})", "tilesets entry 0: \"name\" must be a string"},
      {R"({"name": "g", "tilesets": [{"name": "t", "tileCount": "4"}]})",
       "tilesets entry 0: \"tileCount\" must be an integer"},
      {R"({"name": "g", "tilesets": [{"name": "t", "tileCount": -1}]})",
       "tilesets entry 0: sizes and counts may not be negative"},
      {R"({"name": "g", "tilesets": [{"name": "t", "frames": [0.5]}]})",
       "tilesets entry 0: \"frames\" must be an array of tile numbers"},
      {R"({"name": "g", "timelines": {}})", "\"timelines\" must be an array"},
      {R"({"name": "g", "timelines": [{"moments": []}]})", "timelines entry 0: \"name\" must be a string"},
      {R"({"name": "g", "timelines": [{"name": "t", "moments": [{"time": 2}, {"time": 2}]}]})",
       "timelines entry 0: moment times must ascend"},
      {R"({"name": "g", "timelines": [{"name": "t", "moments": [{"code": "x"}]}]})",
       "timelines entry 0 moment 0: needs an integer \"time\""},
      {R"({"name": "g", "tags": [{"asset": "missing", "tags": []}]})", "tags entry 0: \"asset\" names no object"},
      {R"({"name": "g", "tags": [{"type": 1, "tags": ["a"]}]})", "tags entry 0: needs \"asset\""},
      {R"({"name": "g", "tags": [{"type": 1, "index": 0, "tags": "a"}]})", "tags entry 0: \"tags\" must be an array"},
      {R"({"name": "g", "languages": {"keys": "k"}})", "\"languages\" needs \"keys\""},
      {R"({"name": "g", "languages": {"keys": [], "languages": [{"names": ["en"], "texts": []}]}})",
       "languages entry 0: needs two \"names\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    datafile::GameDescription game;
    std::string error;
    EXPECT_FALSE(datafile::ParseGameManifest(c.json, game, error));
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
