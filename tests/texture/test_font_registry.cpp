// The font registry: indices that are never reused, asset names, fonts that fail to be
// added, replacement, deletion and putting the game data file's fonts back.
#include <gtest/gtest.h>

#include "font_test_support.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/text_draw.h"
#include "runner/texture/texture_device.h"
#include "runner/texture/texture_table.h"

namespace {

class FontRegistry : public ::testing::Test {
 protected:
  void SetUp() override { Font_Init(); }
  void TearDown() override {
    Font_Shutdown();
    Text_Shutdown();
    Texture_ReleaseAll();
  }
  // Two data-file fonts with an empty entry between them, as a FONT chunk with a 0 offset
  // makes.
  static void LoadData() {
    auto a = font_test::FixedFont();
    a->name = "Data A";
    Font_SetLoaded(3, 0, std::move(a), "fnt_a");
    auto c = font_test::FixedFont(20);
    c->name = "Data C";
    Font_SetLoaded(3, 2, std::move(c), "fnt_c");
  }
  static std::unique_ptr<CFontZV> Invalid() {
    auto font = std::make_unique<CFontZV>();
    font->valid = false;
    return font;
  }
};

TEST_F(FontRegistry, DataFileFontsKeepTheirIndicesAndAnEmptyEntryStaysCounted) {
  LoadData();
  EXPECT_EQ(Font_GetCount(), 3);
  EXPECT_EQ(Font_CountLive(), 2);
  EXPECT_EQ(Font_GetLoadedCount(), 3);
  EXPECT_FALSE(Font_Exists(1));
  EXPECT_STREQ(Font_GetName(1), "<undefined>");
  EXPECT_STREQ(Font_GetName(2), "fnt_c");
  EXPECT_STREQ(Font_GetByIndex(2)->GetName(), "Data C");
  EXPECT_EQ(Font_FindByName("fnt_c"), 2);
  EXPECT_EQ(Font_FindByName("Data C"), -1) << "lookup is by asset name";
  std::vector<int32_t> ids;
  Font_CollectIndices(ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(Font_GetByIndex(-1), nullptr);
  EXPECT_EQ(Font_GetByIndex(3), nullptr);
}

TEST_F(FontRegistry, AddedFontsAreNamedByIndexAndAFailedAddUsesNoIndex) {
  LoadData();
  EXPECT_EQ(Font_AddMade(Invalid()), -1);
  EXPECT_EQ(Font_AddFromFile("no-such-font.ttf", 12, false, false, 32, 127), -1);
  EXPECT_EQ(Font_GetCount(), 3);
  const int32_t added = Font_AddMade(font_test::FixedFont());
  EXPECT_EQ(added, 3);
  EXPECT_STREQ(Font_GetName(3), "__newfont3");
  EXPECT_EQ(Font_FindByName("__newfont3"), 3);
  // A deleted index stays empty: the next font gets a new, higher one.
  EXPECT_TRUE(Font_Delete(3));
  EXPECT_FALSE(Font_Delete(3));
  EXPECT_STREQ(Font_GetName(3), "<undefined>");
  EXPECT_EQ(Font_AddMade(font_test::FixedFont()), 4);
  EXPECT_EQ(Font_GetCount(), 5);
}

// Regression: a deleted outline font kept its glyph cache texture (a slot with a page of
// pixels) until the end of the run, so adding and deleting fonts grew without bound.
TEST_F(FontRegistry, DeletingAnOutlineFontFreesItsGlyphCacheTexture) {
  const int32_t before = TextureDevice_LiveCount();
  for (int round = 0; round < 3; ++round) {
    const int32_t added = Font_AddFromFile(font_test::kSansFile, 16, false, false, 32, 127);
    ASSERT_GE(added, 0) << "the test font is installed";
    EXPECT_EQ(TextureDevice_LiveCount(), before + 1) << "one cache texture while the font lives";
    EXPECT_TRUE(Font_Delete(added));
    EXPECT_EQ(TextureDevice_LiveCount(), before) << "round " << round;
  }
}

TEST_F(FontRegistry, ReplacingKeepsTheAssetNameAndRefusesInvalidFontsAndIndices) {
  LoadData();
  auto replacement = font_test::FixedFont();
  replacement->name = "Replacement";
  EXPECT_TRUE(Font_Replace(0, std::move(replacement)));
  EXPECT_STREQ(Font_GetName(0), "fnt_a");
  EXPECT_STREQ(Font_GetByIndex(0)->GetName(), "Replacement");
  EXPECT_FALSE(Font_Replace(2, Invalid()));
  EXPECT_STREQ(Font_GetByIndex(2)->GetName(), "Data C") << "an invalid font changes nothing";
  EXPECT_FALSE(Font_Replace(7, font_test::FixedFont()));
  EXPECT_FALSE(Font_Replace(-1, font_test::FixedFont()));
}

// Regression: replacing or deleting a data-file font destroyed the object the loaded
// table still pointed at, so restoring it handed out a destroyed font.
TEST_F(FontRegistry, RestoringPutsTheDataFileFontBackAfterReplacementOrDeletion) {
  LoadData();
  CFontZV* original = Font_GetByIndex(0);
  EXPECT_TRUE(Font_Replace(0, font_test::FixedFont()));
  Font_RestoreLoaded(0);
  ASSERT_EQ(Font_GetByIndex(0), original);
  EXPECT_STREQ(Font_GetByIndex(0)->GetName(), "Data A");
  EXPECT_EQ(Font_GetByIndex(0)->GetCharAdvance('x'), 10) << "the font is whole, not a freed one";

  EXPECT_TRUE(Font_Delete(2));
  Font_RestoreLoaded(2);
  ASSERT_TRUE(Font_Exists(2));
  EXPECT_STREQ(Font_GetName(2), "fnt_c") << "the asset name comes back with the font";
  EXPECT_EQ(Font_GetByIndex(2)->GetCharAdvance('x'), 20);
  // Indices past the loaded ones are not restored.
  const int32_t added = Font_AddMade(font_test::FixedFont());
  Font_RestoreLoaded(added);
  EXPECT_TRUE(Font_Exists(added));
}

TEST_F(FontRegistry, ShutdownEmptiesTheTable) {
  LoadData();
  Font_AddMade(font_test::FixedFont());
  Font_Shutdown();
  EXPECT_EQ(Font_GetCount(), 0);
  EXPECT_EQ(Font_GetLoadedCount(), 0);
  Font_RestoreLoaded(0);
  EXPECT_FALSE(Font_Exists(0));
}

TEST_F(FontRegistry, TheCurrentFontFallsBackToTheBuiltInFontWhenItsIndexNamesNone) {
  LoadData();
  Font_SetCurrent(2);
  EXPECT_EQ(Font_GetCurrentIndex(), 2);
  EXPECT_EQ(&Font_ResolveCurrent(), Font_GetByIndex(2));
  Font_Delete(2);
  EXPECT_EQ(Font_GetCurrentIndex(), 2) << "deleting leaves the index";
  EXPECT_STREQ(Font_ResolveCurrent().GetName(), "Roboto Mono");
  Font_SetCurrent(1);
  EXPECT_EQ(Font_GetCurrentIndex(), -1);
  const CFontZV& builtin = Font_ResolveCurrent();
  EXPECT_EQ(builtin.GetFirst(), 32);
  EXPECT_EQ(builtin.GetLast(), 127);
  EXPECT_GT(builtin.GetLineHeight(), 8);
}

}  // namespace
