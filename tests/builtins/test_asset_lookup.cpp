// Assets by name, by reference and by type: the lookup order across registries,
// asset_get_index, asset_get_type, asset_get_ids, asset names and the resource group's
// registration order.
#include <gtest/gtest.h>

#include "asset_world.h"
#include "runner/value/asset_names.h"

namespace {

// One asset of every type, each under a name that says its type.
class AssetLookup : public AssetWorld {
 protected:
  void SetUp() override {
    AssetWorld::SetUp();
    object = Object_Add("thing_object", OBJECT_NO_PARENT)->index;
    sprite = Sprite_Add("thing_sprite", 8, 8, 1)->index;
    sound = Sound_Add("thing_sound");
    room = Room_AddNamed("thing_room") ? Room_FindByName("thing_room") : -1;
    path = Path_AddNamed("thing_path");
    script = Script_Add("zvk_Script_thing_script", ReturnsUndefined, -1);
    font = AddFont("thing_font", "Arial", 12);
    timeline = Timeline_AddNamed("thing_timeline");
    shader = Shader_Add("thing_shader");
    sequence = Sequence_AddNamed("thing_sequence");
    curve = AnimCurve_AddNamed("thing_curve");
    ParticleSystemTable_Add("thing_particles", 4);
    tileset = Tileset_Table().Add(std::make_unique<TilesetRecord>());
    Tileset_GetByIndex(tileset)->name = "thing_tileset";
  }
  int32_t object = -1, sprite = -1, sound = -1, room = -1, path = -1, script = -1, font = -1, timeline = -1,
          shader = -1, sequence = -1, curve = -1, tileset = -1;
};

TEST_F(AssetLookup, EachTypeIsFoundByNameAsAReferenceOfItsType) {
  struct Case {
    const char* name;
    int32_t type;
    int32_t index;
  };
  const Case cases[] = {
      {"thing_object", ASSET_TYPE_OBJECT, object},    {"thing_sprite", ASSET_TYPE_SPRITE, sprite},
      {"thing_sound", ASSET_TYPE_SOUND, sound},       {"thing_room", ASSET_TYPE_ROOM, room},
      {"thing_path", ASSET_TYPE_PATH, path},          {"thing_script", ASSET_TYPE_SCRIPT, 100000 + script},
      {"thing_font", ASSET_TYPE_FONT, font},          {"thing_timeline", ASSET_TYPE_TIMELINE, timeline},
      {"thing_shader", ASSET_TYPE_SHADER, shader},    {"thing_sequence", ASSET_TYPE_SEQUENCE, sequence},
      {"thing_curve", ASSET_TYPE_ANIMCURVE, curve},   {"thing_particles", ASSET_TYPE_PARTICLE_SYSTEM, 4},
      {"thing_tileset", ASSET_TYPE_TILESET, tileset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tv::Owned index = Call("asset_get_index", {Str(c.name)});
    EXPECT_EQ(RefTypeOf(index), ASSET_REF_BASE + c.type);
    EXPECT_EQ(RefIndex(index), c.index);
    EXPECT_EQ(Number(Call("asset_get_type", {Str(c.name)})), c.type);
    // The reference prints with the asset's name; a particle system's name is looked up
    // by table position, not by the stored index its reference carries.
    if (c.type != ASSET_TYPE_PARTICLE_SYSTEM) {
      EXPECT_EQ(std::string(BkValue_TextInFrameArena(index.v)),
                std::string("ref ") + RefType_GetName(RefTypeOf(index)) + " " + c.name);
    }
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(AssetLookup, SharedNamesResolveInTheFixedOrder) {
  Sprite_Add("shared", 1, 1, 1);  // sprites come before scripts
  Script_Add("zvk_Script_shared", ReturnsUndefined, -1);
  Object_Add("obj_and_sprite", OBJECT_NO_PARENT);  // objects come before sprites
  Sprite_Add("obj_and_sprite", 1, 1, 1);
  Room_AddNamed("room_and_shader");  // rooms come before shaders
  Shader_Add("room_and_shader");
  EXPECT_EQ(Number(Call("asset_get_type", {Str("shared")})), ASSET_TYPE_SPRITE);
  EXPECT_EQ(Number(Call("asset_get_type", {Str("obj_and_sprite")})), ASSET_TYPE_OBJECT);
  EXPECT_EQ(Number(Call("asset_get_type", {Str("room_and_shader")})), ASSET_TYPE_ROOM);
}

TEST_F(AssetLookup, ScriptsMatchWithOrWithoutTheirPrefixAndTheHighestSlotWins) {
  const int32_t first = Script_Add("duplicate", ReturnsUndefined, -1);
  const int32_t second = Script_Add("zvk_Script_duplicate", ReturnsUndefined, -1);
  ASSERT_GT(second, first);
  tv::Owned found = Call("asset_get_index", {Str("duplicate")});
  EXPECT_EQ(RefIndex(found), 100000 + second);
  EXPECT_EQ(RefIndex(Call("asset_get_index", {Str("zvk_Script_thing_script")})), 100000 + script);
}

TEST_F(AssetLookup, BuiltinsAreScriptsByIndexUnlessTheNameStartsWithTwoAtSigns) {
  tv::Owned builtin = Call("asset_get_index", {Str("sprite_exists")});
  EXPECT_EQ(RefTypeOf(builtin), REFTYPE_SCRIPT);
  EXPECT_EQ(RefIndex(builtin), IndexOf("sprite_exists"));
  // Internal builtins are registered under "@@" names and are never assets.
  int32_t internal = -1;
  ASSERT_TRUE(Function_IndexFromName("@@NewZVKObject@@", &internal));
  EXPECT_EQ(Number(Call("asset_get_index", {Str("@@NewZVKObject@@")})), -1);
}

TEST_F(AssetLookup, ParticleSystemsGiveTheirStoredIndexAndANegativeOneEndsTheSearch) {
  ParticleSystemTable_Add("broken", -3);
  ParticleSystemTable_Add("broken", 9);  // never reached: the first entry of the name ends it
  EXPECT_EQ(Number(Call("asset_get_index", {Str("broken")})), -1);
  EXPECT_EQ(RefIndex(Call("asset_get_index", {Str("thing_particles")})), 4);
}

TEST_F(AssetLookup, ReferencesGiveTheirIndexAsANumberOnlyWithTheAssetBit) {
  struct Case {
    int32_t refType;
    int32_t index;
    double index_result;
    double type_result;
  };
  const Case cases[] = {
      {REFTYPE_SPRITE, 7, 7, 1},          {REFTYPE_OBJECT, 0, 0, 0},
      {REFTYPE_TILESET, 3, 3, 13},        {REFTYPE_TILEMAP, 2, 2, 12},
      {REFTYPE_INSTANCE, 100001, -1, -1}, {REFTYPE_DS_LIST, 1, -1, -1},
      {REFTYPE_BUFFER, 1, -1, -1},        {0x1000020, 5, 5, 0x20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refType);
    tv::Owned index = Call("asset_get_index", {Ref(c.refType, c.index)});
    ASSERT_EQ(index.kind(), KIND_REAL) << "a plain number, not a reference";
    EXPECT_EQ(index.v.real, c.index_result);
    EXPECT_EQ(Number(Call("asset_get_type", {Ref(c.refType, c.index)})), c.type_result);
  }
}

TEST_F(AssetLookup, NamesThatNameNothingGiveMinusOne) {
  for (BkValue value : {Str("nothing"), Str(""), tv::Real(5), tv::Undefined()}) {
    EXPECT_EQ(Number(Call("asset_get_index", {value})), -1);
    EXPECT_EQ(Number(Call("asset_get_type", {value})), -1);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(AssetLookup, AssetFromRefAcceptsOnlyAssetReferenceTypes) {
  int32_t type = -99;
  EXPECT_EQ(Asset_FromRef(Ref(ASSET_REF_BASE, 4), &type), 4);
  EXPECT_EQ(type, ASSET_TYPE_OBJECT);
  EXPECT_EQ(Asset_FromRef(Ref(REFTYPE_TILESET, 2), &type), 2);
  EXPECT_EQ(type, ASSET_TYPE_TILESET);
  type = -99;
  EXPECT_EQ(Asset_FromRef(Ref(0x100000E, 2), &type), -1);
  EXPECT_EQ(Asset_FromRef(Ref(REFTYPE_INSTANCE, 100000), &type), -1);
  EXPECT_EQ(Asset_FromRef(tv::Real(3), &type), -1);
  EXPECT_EQ(type, -99);
}

TEST_F(AssetLookup, TypeNamesFollowTheTypeCodes) {
  const char* const names[] = {
      "object",   "sprite",          "sound",           "room",    "path",    "script", "font", "timeline", "shader",
      "sequence", "animation curve", "particle system", "unknown", "tile set"};
  for (int32_t type = 0; type <= 13; ++type) EXPECT_STREQ(AssetType_GetName(type), names[type]);
  EXPECT_STREQ(AssetType_GetName(-1), "unknown");
  EXPECT_STREQ(AssetType_GetName(14), "unknown");
}

TEST_F(AssetLookup, AssetNamesComeFromEachRegistryAndNullWhenMissing) {
  EXPECT_STREQ(Asset_GetName(ASSET_TYPE_SPRITE, sprite), "thing_sprite");
  EXPECT_STREQ(Asset_GetName(ASSET_TYPE_SCRIPT, 100000 + script), "thing_script");
  EXPECT_STREQ(Asset_GetName(ASSET_TYPE_SCRIPT, IndexOf("sprite_get_name")), "sprite_get_name");
  EXPECT_STREQ(Asset_GetName(ASSET_TYPE_PARTICLE_SYSTEM, 0), "thing_particles");
  EXPECT_EQ(Asset_GetName(ASSET_TYPE_SPRITE, sprite + 1), nullptr);
  EXPECT_EQ(Asset_GetName(ASSET_TYPE_SPRITE, -1), nullptr);
  EXPECT_EQ(Asset_GetName(ASSET_TYPE_SCRIPT, 100000 + script + 1), nullptr);
  EXPECT_EQ(Asset_GetName(ASSET_TYPE_SCRIPT, g_BuiltinCount), nullptr);
  EXPECT_EQ(Asset_GetName(ASSET_TYPE_NONE, 0), nullptr);
  // A reference to a missing asset prints its index.
  EXPECT_STREQ(BkValue_TextInFrameArena(Ref(REFTYPE_SPRITE, 7)), "ref sprite 7");
}

TEST_F(AssetLookup, AssetGetIdsListsEveryAssetOfATypeAsReferences) {
  Object_Add("__BkInternalObject__hidden", OBJECT_NO_PARENT);
  const int32_t secondSprite = Sprite_Add("another", 1, 1, 1)->index;
  Sprite_Delete(sprite);  // a deleted slot is left out
  const int32_t secondScript = Script_Add("zvk_Script_other", ReturnsUndefined, -1);

  tv::Owned objects = Call("asset_get_ids", {tv::Real(ASSET_TYPE_OBJECT)});
  std::vector<std::pair<int32_t, int32_t>> expectedObjects;
  for (int32_t i = 0; i < Object_TableSize(); ++i)
    if (std::string(Object_GetName(i)).rfind("__BkInternalObject__", 0) != 0)
      expectedObjects.emplace_back(REFTYPE_OBJECT, i);
  EXPECT_EQ(Refs(objects), expectedObjects);

  EXPECT_EQ(Refs(Call("asset_get_ids", {tv::Real(ASSET_TYPE_SPRITE)})),
            (std::vector<std::pair<int32_t, int32_t>>{{REFTYPE_SPRITE, secondSprite}}));
  EXPECT_EQ(Refs(Call("asset_get_ids", {tv::Real(ASSET_TYPE_SCRIPT)})),
            (std::vector<std::pair<int32_t, int32_t>>{{REFTYPE_SCRIPT, 100000 + script},
                                                      {REFTYPE_SCRIPT, 100000 + secondScript}}));
  EXPECT_EQ(Refs(Call("asset_get_ids", {tv::Real(ASSET_TYPE_PARTICLE_SYSTEM)})),
            (std::vector<std::pair<int32_t, int32_t>>{{REFTYPE_PARTICLE_SYSTEM_RESOURCE, 4}}));
  for (int32_t type : {12, -1, 14, 1000}) EXPECT_EQ(Length(Call("asset_get_ids", {tv::Real(type)})), 0) << type;
}

TEST_F(AssetLookup, SoundIdsComeFromTheAudioLibraryOnlyWhenItRuns) {
  EXPECT_EQ(Length(Call("asset_get_ids", {tv::Real(ASSET_TYPE_SOUND)})), 1);
  Audio_State().initialised = false;
  DebugConsoleRecorder console;
  EXPECT_EQ(Length(Call("asset_get_ids", {tv::Real(ASSET_TYPE_SOUND)})), 0);
  EXPECT_EQ(console.text, "Warning: Prevented call into an uninitialised bkal from Audio_SoundList\n");
  Audio_State().enabled = false;
  console.text.clear();
  EXPECT_EQ(Length(Call("asset_get_ids", {tv::Real(ASSET_TYPE_SOUND)})), 0);
  EXPECT_EQ(console.text, "");
}

TEST_F(AssetWorld, TheGroupRegistersItsBuiltinsInTheirFixedOrder) {
  const int32_t first = IndexOf("sprite_exists");
  struct Case {
    const char* name;
    int32_t offset;
    int32_t argumentCount;
  };
  const Case cases[] = {
      {"sprite_exists", 0, 1},        {"sprite_collision_mask", 12, 9},
      {"font_set_cache_size", 15, 2}, {"texturegroup_load", 50, -1},
      {"texturegroup_delete", 55, 1}, {"script_execute", 75, -1},
      {"path_shift", 108, 3},         {"object_exists", 118, 1},
      {"room_set_background_colour", 140, 3}, {"asset_get_index", 151, 1},
      {"fx_set_parameter", 178, -1},  {"tag_get_asset_ids", 186, 2},
      {"asset_clear_tags", 193, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IndexOf(c.name), first + c.offset);
    EXPECT_EQ(g_BuiltinEntries[first + c.offset].argumentCount, c.argumentCount);
  }
  EXPECT_EQ(g_BuiltinCount, first + static_cast<int32_t>(ResourceGroup_Builtins().size()));
  // The two spellings share one builtin that does nothing.
  EXPECT_EQ(g_BuiltinEntries[IndexOf("room_set_background_color")].function,
            g_BuiltinEntries[IndexOf("room_set_background_colour")].function);
  EXPECT_EQ(Number(Call("room_set_background_colour", {tv::Real(0), tv::Real(0), tv::Real(0)})), 0);
}

TEST_F(AssetLookup, ARefByNameSaysWhetherTheNameWasFound) {
  tv::Owned found;
  EXPECT_TRUE(Asset_GetRefByName("thing_timeline", found.v));
  EXPECT_EQ(RefTypeOf(found), ASSET_REF_BASE + ASSET_TYPE_TIMELINE);
  EXPECT_EQ(RefIndex(found), timeline);
  EXPECT_FALSE(Asset_GetRefByName("no_such_asset", found.v));
  EXPECT_EQ(found.kind(), KIND_REAL);
  EXPECT_EQ(Number(found), -1) << "the real -1 when none is found";
}

}  // namespace
