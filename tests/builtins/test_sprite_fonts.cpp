// Fonts (queries, fonts added from files and sprites, replacement and deletion) and tile
// set descriptions.
#include <gtest/gtest.h>

#include <cstdio>

#include "asset_world.h"
#include "runner/room/tileset_builtins.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/texture_table.h"

namespace {

class SpriteFonts : public AssetWorld {
 protected:
  void SetUp() override {
    AssetWorld::SetUp();
    arial = AddFont("fnt_arial", "Arial", 12.5f);
    CFontZV* font = Font_GetByIndex(arial);
    font->bold = true;
    font->first = 32;
    font->last = 126;
    CSprite* sprite = Sprite_Add("spr_glyphs", 8, 10, 3);
    for (int32_t f = 0; f < 3; ++f) sprite->framePageEntries.push_back(TexturePageEntry_Create(0));
    glyphs = sprite->index;
    // Frames that were never put on a texture page.
    unpaged = Sprite_Add("spr_unpaged", 8, 10, 3)->index;
    // The tile set builtins are registered with the layer builtins, which this world does not load.
    Function_Add("tileset_get_name", F_tileset_get_name, 1, false);
    Function_Add("tileset_get_info", F_tileset_get_info, 1, false);
  }
  int32_t arial = -1, glyphs = -1, unpaged = -1;
};

TEST_F(SpriteFonts, GettersReadTheFontAndGiveDefaultsForMissingOnes) {
  struct Case {
    const char* name;
    double present;
    double missing;
  };
  const Case cases[] = {
      {"font_exists", 1, 0},     {"font_get_size", 12.5, 0}, {"font_get_bold", 1, 0},
      {"font_get_italic", 0, 0}, {"font_get_first", 32, -1}, {"font_get_last", 126, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Number(Call(c.name, {Font(arial)})), c.present) << c.name;
    EXPECT_EQ(Number(Call(c.name, {tv::Real(arial + 1)})), c.missing) << c.name;
  }
  EXPECT_EQ(Call("font_get_name", {Font(arial)}).text(), "fnt_arial");
  EXPECT_EQ(Call("font_get_fontname", {Font(arial)}).text(), "Arial");
  EXPECT_EQ(Call("font_get_fontname", {tv::Real(5)}).text(), "");
  EXPECT_EQ(Call("font_get_name", {tv::Real(5)}).text(), "<undefined>");
}

TEST_F(SpriteFonts, FontsAreCheckedAgainstTheFontCountOnly) {
  errors.clear();
  Call("font_get_size", {tv::Real(3)});
  EXPECT_EQ(errors.only(), "font_get_size argument 1 invalid reference to (font) - requested 3 max is 1");
  errors.clear();
  // A deleted font's slot is still below the count: no report, just the default.
  Call("font_delete", {Font(arial)});
  EXPECT_EQ(Number(Call("font_get_size", {Font(arial)})), 0);
  EXPECT_TRUE(errors.empty()) << errors.only();
  EXPECT_EQ(Number(Call("font_exists", {Ref(REFTYPE_SPRITE, 0)})), 0);
  Call("font_get_name", {Ref(REFTYPE_SPRITE, 0)});
  EXPECT_EQ(errors.only(), "font_get_name argument 1 incorrect type (sprite) expecting a font");
}

TEST_F(SpriteFonts, FontsFromFilesFailForFilesThatAreNoFontAndTakeNoIndex) {
  tv::Owned missing =
      Call("font_add", {Str("/nonexistent.ttf"), tv::Real(10), tv::Real(0), tv::Real(0), tv::Real(32), tv::Real(127)});
  EXPECT_EQ(RefTypeOf(missing), REFTYPE_FONT);
  EXPECT_EQ(RefIndex(missing), -1);
  // An empty file is found but is no face.
  const std::string file = ::testing::TempDir() + "zv_font_face.ttf";
  FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  tv::Owned empty =
      Call("font_add", {Str(file.c_str()), tv::Real(16), tv::Real(1), tv::Real(1), tv::Real(48), tv::Real(57)});
  EXPECT_EQ(RefIndex(empty), -1);
  EXPECT_EQ(Font_GetCount(), 1) << "a failed font takes no index";
  std::remove(file.c_str());

  Call("font_add_enable_aa", {tv::Real(0)});
  EXPECT_EQ(Number(Call("font_add_get_enable_aa", {})), 0);
  tv::Owned added =
      Call("font_add", {Str("DejaVuSans.ttf"), tv::Real(16), tv::Real(1), tv::Real(1), tv::Real(48), tv::Real(57)});
  ASSERT_EQ(RefIndex(added), 1) << "the next font takes the index the failed ones did not use";
  EXPECT_EQ(Call("font_get_name", {added.v}).text(), "__newfont1");
  EXPECT_EQ(Number(Call("font_get_italic", {added.v})), 1);
  EXPECT_GT(Number(Call("font_get_last", {added.v})), 0x100) << "the face's highest character, whatever was asked";
  EXPECT_EQ(Font_GetByIndex(1)->antialias, 0);
}

TEST_F(SpriteFonts, SpriteFontsReportTheirLowestCodeAndThatPlusTheirGlyphCount) {
  // The last character is first + glyphs (a space added to a map without one counts), not
  // the highest code the map names.
  struct Case {
    const char* map;  // null: the range form from 65
    double first, last;
  };
  const Case cases[] = {
      {nullptr, 32, 36},                  // A B C and an added space
      {"Z\xE2\x82\xAC" "a", 32, 36},     // the euro sign does not raise it
      {"x y", 32, 35},                    // a space of its own: no glyph added
      {"xyzw", 32, 36},                   // cut to the three frames, then a space
  };
  for (const Case& c : cases) {
    tv::Owned font = c.map ? Call("font_add_sprite_ext", {tv::Real(glyphs), Str(c.map), tv::Real(0), tv::Real(0)})
                           : Call("font_add_sprite", {tv::Real(glyphs), tv::Real(65), tv::Real(1), tv::Real(2)});
    ASSERT_GE(RefIndex(font), 0) << (c.map ? c.map : "range");
    EXPECT_EQ(Number(Call("font_get_first", {font.v})), c.first) << (c.map ? c.map : "range");
    EXPECT_EQ(Number(Call("font_get_last", {font.v})), c.last) << (c.map ? c.map : "range");
  }
  tv::Owned spaces = Call("font_add_sprite", {tv::Real(glyphs), tv::Real(32), tv::Real(0), tv::Real(0)});
  EXPECT_EQ(Number(Call("font_get_first", {spaces.v})), 32);
  EXPECT_EQ(Number(Call("font_get_last", {spaces.v})), 35) << "32, 33 and 34 from the frames";

  tv::Owned none = Call("font_add_sprite", {tv::Real(9), tv::Real(65), tv::Real(1), tv::Real(2)});
  EXPECT_EQ(RefIndex(none), -1);
  EXPECT_EQ(errors.only(), "Trying to create font from non-existing sprite.");
}

// Guards the fault where a sprite whose frames were on no texture page made a font that
// could draw none of its characters.
TEST_F(SpriteFonts, ASpriteWithoutAPageEntryMakesNoFontAndTakesNoIndex) {
  errors.clear();
  EXPECT_EQ(RefIndex(Call("font_add_sprite", {tv::Real(unpaged), tv::Real(65), tv::Real(0), tv::Real(0)})), -1);
  EXPECT_EQ(RefIndex(Call("font_add_sprite_ext", {tv::Real(unpaged), Str("abc"), tv::Real(1), tv::Real(0)})), -1);
  EXPECT_TRUE(errors.empty()) << "an existing sprite is no error: " << errors.only();
  EXPECT_EQ(Font_GetCount(), 1);
  EXPECT_EQ(
      Number(Call("font_replace_sprite", {Font(arial), tv::Real(unpaged), tv::Real(65), tv::Real(0), tv::Real(0)})), 0);
  EXPECT_EQ(
      Number(Call("font_replace_sprite_ext", {Font(arial), tv::Real(unpaged), Str("abc"), tv::Real(0), tv::Real(0)})),
      0);
  EXPECT_EQ(Call("font_get_fontname", {Font(arial)}).text(), "Arial") << "the font it would have replaced stays";
  tv::Owned next = Call("font_add_sprite", {tv::Real(glyphs), tv::Real(65), tv::Real(0), tv::Real(0)});
  EXPECT_EQ(RefIndex(next), 1) << "the next font takes the index the failed ones did not use";
}

TEST_F(SpriteFonts, ReplacingAndDeletingNeedAFontAndASprite) {
  errors.clear();
  EXPECT_EQ(Number(Call("font_replace_sprite", {Font(arial), tv::Real(9), tv::Real(65), tv::Real(0), tv::Real(0)})), 0);
  EXPECT_EQ(errors.only(), "Trying to replace font from non-existing sprite.");
  EXPECT_EQ(Call("font_get_fontname", {Font(arial)}).text(), "Arial") << "unchanged";
  EXPECT_EQ(
      Number(Call("font_replace_sprite", {Font(arial), tv::Real(glyphs), tv::Real(97), tv::Real(0), tv::Real(0)})), 1);
  EXPECT_EQ(Number(Call("font_get_last", {Font(arial)})), 36);
  EXPECT_EQ(Call("font_get_name", {Font(arial)}).text(), "fnt_arial") << "a replaced font keeps its asset name";
  EXPECT_EQ(
      Number(Call("font_replace_sprite_ext", {Font(arial), tv::Real(glyphs), Str("xyz"), tv::Real(0), tv::Real(0)})),
      1);
  EXPECT_EQ(Call("font_get_fontname", {Font(arial)}).text(), "spr_glyphs");

  EXPECT_EQ(Number(Call("font_delete", {Font(arial)})), 1);
  errors.clear();
  EXPECT_EQ(Number(Call("font_delete", {Font(arial)})), 0);
  EXPECT_EQ(errors.only(), "Trying to delete non-existing font.");
  errors.clear();
  EXPECT_EQ(
      Number(Call("font_replace_sprite", {Font(arial), tv::Real(glyphs), tv::Real(65), tv::Real(0), tv::Real(0)})), 0);
  EXPECT_EQ(errors.only(), "Trying to replace non-existing font.");
}

TEST_F(SpriteFonts, TileSetsDescribeTheirGridAndTheirAnimatedTilesOnly) {
  TilesetRecord* tiles = Tileset_Add("ts_water");
  tiles->imageWidth = 64;
  tiles->imageHeight = 32;
  tiles->ownTexture = 3;
  tiles->tileWidth = tiles->tileHeight = 16;
  tiles->columns = 4;
  tiles->tileCount = 4;
  tiles->framesPerTile = 3;
  tiles->frameLengthMicroseconds = 250000;
  // Tile 0 empty, tile 1 animates 1 -> 2 -> 3, tile 2 shows only itself, tile 3 has two frames.
  tiles->frames = {0, 0, 0, 1, 2, 3, 2, 2, 0, 3, 1, 0};
  tv::Owned info = Call("tileset_get_info", {tv::Real(0)});
  ASSERT_EQ(info.kind(), KIND_STRUCT);
  EXPECT_EQ(RealMember(info.object(), "width"), 64);
  EXPECT_EQ(RealMember(info.object(), "texture"), 3);
  EXPECT_EQ(RealMember(info.object(), "tile_count"), 4);
  EXPECT_EQ(RealMember(info.object(), "frame_count"), 3);
  EXPECT_EQ(RealMember(info.object(), "frame_length_ms"), 250);
  BkObjectBase* frames = Member(info.object(), "frames")->obj;
  EXPECT_EQ(frames->MemberCount(), 2);
  const BkValue* one = Member(frames, "1");
  ASSERT_NE(one, nullptr);
  ASSERT_EQ(BkValue_Kind(*one), KIND_ARRAY);
  ASSERT_EQ(one->arr->length, 3);
  EXPECT_EQ(one->arr->elements[2].real, 3);
  ASSERT_NE(Member(frames, "3"), nullptr);
  EXPECT_EQ(Member(frames, "3")->arr->length, 2);
  EXPECT_EQ(Call("tileset_get_name", {tv::Real(0)}).text(), "ts_water");
  EXPECT_EQ(Call("tileset_get_info", {tv::Real(1)}).kind(), KIND_UNDEFINED);
}

TEST_F(SpriteFonts, ATileSetWithoutAnimationHasAnEmptyFramesStruct) {
  TilesetRecord* tiles = Tileset_Add("ts_still");
  tiles->tileCount = 2;
  tiles->frames = {0, 1};
  tv::Owned info = Call("tileset_get_info", {tv::Real(0)});
  EXPECT_EQ(Member(info.object(), "frames")->obj->MemberCount(), 0);
}

}  // namespace
