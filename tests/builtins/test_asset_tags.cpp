// Asset tags: adding, removing, testing and listing tags on assets, finding assets by
// tag, and the reports of wrong arguments.
#include <gtest/gtest.h>

#include <algorithm>

#include "asset_world.h"

namespace {

class AssetTags : public AssetWorld {
 protected:
  void SetUp() override {
    AssetWorld::SetUp();
    hero = Sprite_Add("spr_hero", 16, 16, 1)->index;
    wall = Sprite_Add("spr_wall", 16, 16, 1)->index;
  }
  std::vector<std::string> TagsOf(BkValue asset) { return Strings(Call("asset_get_tags", {asset})); }
  using Tags = std::vector<std::string>;
  using RefList = std::vector<std::pair<int32_t, int32_t>>;
  template <typename T>
  static std::vector<T> Sorted(std::vector<T> list) {
    std::sort(list.begin(), list.end());
    return list;
  }
  int32_t hero = -1, wall = -1;
};

TEST_F(AssetTags, AddingSkipsTagsAlreadyThereAndNonStringElements) {
  BkValue tags = Array({Str("a"), Str("a"), tv::Real(3), Str("b")});
  EXPECT_EQ(Number(Call("asset_add_tags", {Sprite(hero), tags})), 1);
  EXPECT_EQ(TagsOf(Sprite(hero)), (Tags{"a", "b"}));
  EXPECT_EQ(Number(Call("asset_add_tags", {Sprite(hero), tags})), 0) << "nothing new the second time";
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(AssetTags, TheAssetIsANameAReferenceOrAnIndexWithItsType) {
  EXPECT_EQ(Number(Call("asset_add_tags", {Str("spr_wall"), Str("by_name")})), 1);
  EXPECT_EQ(Number(Call("asset_add_tags", {Sprite(wall), Str("by_ref")})), 1);
  EXPECT_EQ(Number(Call("asset_add_tags", {tv::Real(wall), Str("by_index"), tv::Real(ASSET_TYPE_SPRITE)})), 1);
  EXPECT_EQ(TagsOf(Sprite(wall)), (Tags{"by_name", "by_ref", "by_index"}));
  EXPECT_EQ(Strings(Call("asset_get_tags", {tv::Real(wall), tv::Real(ASSET_TYPE_SPRITE)})),
            (Tags{"by_name", "by_ref", "by_index"}));
  // An index of another type is another asset.
  EXPECT_EQ(Length(Call("asset_get_tags", {tv::Real(wall), tv::Real(ASSET_TYPE_OBJECT)})), 0);
}

TEST_F(AssetTags, AnIndexWithoutATypeIsReportedAndAddsNothing) {
  EXPECT_EQ(Number(Call("asset_add_tags", {tv::Real(5), Str("t")})), 0);
  EXPECT_EQ(errors.only(), "asset_add_tags() - asset type argument is required for numeric asset indexes");
  // With the type, index 5 is tagged whether or not a sprite 5 exists.
  EXPECT_EQ(Number(Call("asset_add_tags", {tv::Real(5), Str("t"), tv::Real(ASSET_TYPE_SPRITE)})), 1);
  EXPECT_EQ(Strings(Call("asset_get_tags", {tv::Real(5), tv::Real(ASSET_TYPE_SPRITE)})), (Tags{"t"}));
}

TEST_F(AssetTags, ATypeArgumentMustMatchTheAssetsOwnType) {
  EXPECT_EQ(Number(Call("asset_add_tags", {Sprite(hero), Str("t"), tv::Real(ASSET_TYPE_OBJECT)})), 0);
  EXPECT_EQ(errors.only(),
            "asset_add_tags() - asset 'spr_hero' is a sprite, but optional asset type argument specified a object");
  EXPECT_EQ(Length(Call("asset_get_tags", {Sprite(hero)})), 0);
  // A matching type is accepted.
  EXPECT_EQ(Number(Call("asset_add_tags", {Str("spr_hero"), Str("t"), tv::Real(ASSET_TYPE_SPRITE)})), 1);
}

TEST_F(AssetTags, EachBuiltinReportsItsArgumentErrorsUnderItsOwnName) {
  struct Case {
    const char* name;
    std::vector<BkValue> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"asset_get_tags", {}, "asset_get_tags() - wrong number of arguments"},
      {"asset_get_tags", {Sprite(hero), tv::Real(1), tv::Real(1)}, "asset_get_tags() - wrong number of arguments"},
      {"asset_clear_tags",
       {tv::Real(0)},
       "asset_clear_tags() - asset type argument is required for numeric asset indexes"},
      {"asset_remove_tags", {Sprite(hero)}, "asset_remove_tags() - wrong number of arguments"},
      {"asset_has_tags",
       {tv::Real(0), Str("t")},
       "asset_has_tags() - asset type argument is required for numeric asset indexes"},
      {"asset_has_any_tag",
       {Sprite(hero), Str("t"), tv::Real(3), tv::Real(3)},
       "asset_has_any_tag() - wrong number of arguments"},
      {"asset_has_any_tag",
       {Sprite(hero), Str("t"), tv::Real(3)},
       "asset_has_any_tag() - asset 'spr_hero' is a sprite, but optional asset type argument specified a room"},
      {"asset_get_tags",
       {Sprite(hero), tv::Real(13)},
       "asset_get_tags() - asset 'spr_hero' is a sprite, but optional asset type argument specified a tile set"},
      {"tag_get_asset_ids", {Str("t")}, "tag_get_asset_ids() - wrong number of arguments"},
      {"tag_get_assets", {Str("t"), tv::Real(1)}, "tag_get_assets() - wrong number of arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    std::vector<BkValue> arguments = c.arguments;
    std::vector<BkValue*> pointers;
    for (BkValue& v : arguments) pointers.push_back(&v);
    tv::Owned result;
    CallBuiltinByIndex(nullptr, nullptr, &result.v, static_cast<int>(arguments.size()), IndexOf(c.name),
                       pointers.data());
    EXPECT_EQ(errors.only(), c.message);
    // The default result: an empty array for the listing builtins, else false.
    if (std::string(c.name) == "asset_get_tags" || std::string(c.name).rfind("tag_get", 0) == 0) {
      EXPECT_EQ(Length(result), 0);
    } else {
      EXPECT_EQ(Number(result), 0);
    }
  }
}

TEST_F(AssetTags, TagArgumentsOfTheWrongKindArePrintedNotReported) {
  DebugConsoleRecorder console;
  EXPECT_EQ(Number(Call("asset_add_tags", {Sprite(hero), Array({})})), 0);
  EXPECT_EQ(console.text, "") << "an empty array is no tag list, silently";
  EXPECT_EQ(Number(Call("asset_add_tags", {Sprite(hero), tv::Real(1)})), 0);
  EXPECT_EQ(console.text, "asset_add_tags: parameter 2 should be string or array of strings\n");
  console.text.clear();
  EXPECT_EQ(Length(Call("tag_get_assets", {tv::Undefined()})), 0);
  EXPECT_EQ(console.text, "tag_get_assets: parameter 1 should be string or array of strings\n");
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(AssetTags, HasTagsNeedsEveryTagAndHasAnyTagOne) {
  Call("asset_add_tags", {Sprite(hero), Array({Str("enemy"), Str("boss")})});
  struct Case {
    std::vector<const char*> tags;
    double all;
    double any;
  };
  const Case cases[] = {
      {{"enemy"}, 1, 1},
      {{"enemy", "boss"}, 1, 1},
      {{"enemy", "never_interned"}, 0, 1},  // an unknown name fails "all" and is ignored by "any"
      {{"never_interned"}, 0, 0},
      {{"Enemy"}, 0, 0},  // tags are case-sensitive
  };
  Call("asset_add_tags", {Sprite(wall), Str("Enemy")});  // interned, but not on the hero
  for (const Case& c : cases) {
    std::vector<BkValue> names;
    for (const char* t : c.tags) names.push_back(Str(t));
    BkValue tags = Array({});
    for (const BkValue& n : names) BkValue_ArrayAppend(tags, n);
    EXPECT_EQ(Number(Call("asset_has_tags", {Sprite(hero), tags})), c.all) << c.tags[0];
    EXPECT_EQ(Number(Call("asset_has_any_tag", {Sprite(hero), tags})), c.any) << c.tags[0];
  }
  // An asset without a list has no tags at all.
  EXPECT_EQ(Number(Call("asset_has_any_tag", {Ref(REFTYPE_SPRITE, 42), Str("enemy")})), 0);
}

TEST_F(AssetTags, RemovingMovesTheLastTagIntoTheGap) {
  Call("asset_add_tags", {Sprite(hero), Array({Str("one"), Str("two"), Str("three")})});
  EXPECT_EQ(Number(Call("asset_remove_tags", {Sprite(hero), Str("one")})), 1);
  EXPECT_EQ(TagsOf(Sprite(hero)), (Tags{"three", "two"}));
  EXPECT_EQ(Number(Call("asset_remove_tags", {Sprite(hero), Array({Str("unknown"), Str("one")})})), 0);
  EXPECT_EQ(Number(Call("asset_remove_tags", {Sprite(wall), Str("two")})), 0) << "no list";
}

TEST_F(AssetTags, ClearingEmptiesAListThatExists) {
  EXPECT_EQ(Number(Call("asset_clear_tags", {Sprite(hero)})), 0);
  Call("asset_add_tags", {Sprite(hero), Str("x")});
  EXPECT_EQ(Number(Call("asset_clear_tags", {Sprite(hero)})), 1);
  EXPECT_EQ(Length(Call("asset_get_tags", {Sprite(hero)})), 0);
  EXPECT_EQ(Number(Call("asset_clear_tags", {Sprite(hero)})), 1) << "the emptied list stays";
}

TEST_F(AssetTags, AssetsAreFoundByAnyOfTheirTagsOnceEach) {
  const int32_t room = Room_FindByName(Room_AddNamed("rm_start")->name.c_str());
  const int32_t script = Script_Add("zvk_Script_scr_tagged", ReturnsUndefined, -1);
  Call("asset_add_tags", {Sprite(wall), Array({Str("solid"), Str("level")})});
  Call("asset_add_tags", {Sprite(hero), Str("level")});
  Call("asset_add_tags", {Ref(REFTYPE_ROOM, room), Str("level")});
  Call("asset_add_tags", {Str("scr_tagged"), Str("level")});

  BkValue both = Array({Str("solid"), Str("level")});
  // The results come in the asset map's slot order, which callers do not rely on.
  EXPECT_EQ(Sorted(Strings(Call("tag_get_assets", {both}))), (Tags{"rm_start", "scr_tagged", "spr_hero", "spr_wall"}));
  EXPECT_EQ(Sorted(Refs(Call("tag_get_asset_ids", {both, tv::Real(ASSET_TYPE_SPRITE)}))),
            (RefList{{REFTYPE_SPRITE, hero}, {REFTYPE_SPRITE, wall}}));
  // A script's id is what the lookup by its name gives.
  EXPECT_EQ(Refs(Call("tag_get_asset_ids", {Str("level"), tv::Real(ASSET_TYPE_SCRIPT)})),
            (RefList{{REFTYPE_SCRIPT, 100000 + script}}));
  // Across every type, each reference keeps its asset's own type.
  EXPECT_EQ(Sorted(Refs(Call("tag_get_asset_ids", {Str("level"), tv::Real(-1)}))),
            Sorted(RefList{
                {REFTYPE_SPRITE, hero}, {REFTYPE_SPRITE, wall}, {REFTYPE_ROOM, room}, {REFTYPE_SCRIPT, 100000 + script}}));
  EXPECT_EQ(Length(Call("tag_get_asset_ids", {Str("never_interned"), tv::Real(-1)})), 0);
}

TEST_F(AssetTags, InterningKeepsOneCopyPerNameAndOnlyAddingMakesNewOnes) {
  const char* names[] = {"alpha", "", "beta"};
  EXPECT_EQ(TagManager_InternTags(names, 3, false), 0) << "nothing is interned yet";
  const char* created[] = {"alpha", "", "beta"};
  EXPECT_EQ(TagManager_InternTags(created, 3, true), 2) << "empty names are never interned";
  const std::string alpha = "alpha";
  const char* again[] = {alpha.c_str()};
  EXPECT_EQ(TagManager_InternTags(again, 1, false), 1);
  EXPECT_EQ(again[0], created[0]) << "the same interned copy";
  EXPECT_FALSE(TagManager_AddAssetTags(-1, ASSET_TYPE_SPRITE, created, 1));
}

}  // namespace
