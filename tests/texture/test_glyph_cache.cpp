// Outline fonts from font files: opening the face, the glyph table, the glyph cache that
// rasterises each glyph once and recycles cells least recently used first, the SDF
// switches, and the messages of files that are missing or no font.
#include <gtest/gtest.h>

#include <cstdio>

#include "font_test_support.h"
#include "runner/draw/display_state.h"
#include "runner/render/graphics_core.h"
#include "runner/render/vertex_batch.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/text_draw.h"
#include "runner/texture/texture_table.h"
#include "support/console_recorder.h"

namespace {

using font_test::kSansFile;

class GlyphCacheTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Display_State().fontTexturePageSize = DisplayState{}.fontTexturePageSize;
    FontAddAntiAlias = true;
    Font_Shutdown();
    Text_Shutdown();
    Texture_ReleaseAll();
  }
  static std::unique_ptr<CFontZV> Sans(float size) { return CFontZV::FromFile(kSansFile, size, false, false, 32, 127); }
};

TEST_F(GlyphCacheTest, AFontFileOpensWithASortedGlyphTableAndACacheTexture) {
  auto font = Sans(16);
  ASSERT_TRUE(font->IsValid());
  EXPECT_TRUE(font->IsFreeType());
  EXPECT_EQ(font->GetName(), std::string(kSansFile));
  EXPECT_GT(font->GetLast(), 0x2000) << "the face's highest character below 0x10000, not the 127 asked for";
  EXPECT_LT(font->GetLast(), 0x10000);
  for (size_t i = 1; i < font->glyphs.size(); ++i) ASSERT_LE(font->glyphs[i - 1].code, font->glyphs[i].code);
  EXPECT_GT(font->GetLineHeight(), 16);
  EXPECT_GE(font->textureIndex, 0);
  const FontGlyph* a = font->FindGlyph('A', false);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->cacheX, -1) << "measuring does not rasterise";
  EXPECT_GT(a->advance, 8);
  // Cells of 4 per character at most: the texture shrinks from the page size.
  EXPECT_LE(font->cache.TextureWidth(), 2048);
  EXPECT_GT(font->cache.TextureWidth(), 0);
}

TEST_F(GlyphCacheTest, AGlyphIsRasterisedOnceAndThenServedFromTheCache) {
  auto font = Sans(16);
  ASSERT_TRUE(font->IsValid());
  const FontGlyph* a = font->FindGlyph('A', true);
  ASSERT_NE(a, nullptr);
  EXPECT_GE(a->cacheX, 2);
  EXPECT_EQ(font->cache.RasterisedCount(), 1);
  for (int i = 0; i < 5; ++i) font->FindGlyph('A', true);
  EXPECT_EQ(font->cache.RasterisedCount(), 1);
  font->FindGlyph('B', true);
  EXPECT_EQ(font->cache.RasterisedCount(), 2);
  font->GetTextWidth(std::vector<int32_t>{'C', 'D', 0}.data(), 0.0f);
  EXPECT_EQ(font->cache.RasterisedCount(), 2) << "measuring never rasterises";
  // Two cached glyphs hold two different cells.
  const FontGlyph* b = font->FindGlyph('B', true);
  EXPECT_TRUE(a->cacheX != b->cacheX || a->cacheY != b->cacheY);
  font->FindGlyph(' ', true);
  EXPECT_EQ(font->cache.RasterisedCount(), 2) << "the space has no pixels: it takes no cell";
}

TEST_F(GlyphCacheTest, AFullCacheRecyclesTheLeastRecentlyUsedCellAndFlushesOnlyWithinAFrame) {
  Display_State().fontTexturePageSize = 64;
  auto font = Sans(16);
  ASSERT_TRUE(font->IsValid());
  const char* letters = "ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz";
  // Every glyph of the test once, so the cells have their final size; then an empty grid.
  font->FindGlyph('W', true);
  for (const char* c = letters; *c; ++c) font->FindGlyph(*c, true);
  font->cache.Rebuild();
  const int32_t slots = font->cache.SlotCount();
  ASSERT_GT(slots, 1);
  ASSERT_LT(slots, 40);
  Graphics_View().frameCount = 100;
  font->FindGlyph('W', true);
  for (int i = 0; i < slots - 1; ++i) font->FindGlyph(letters[i], true);
  EXPECT_EQ(font->cache.SlotCount(), slots) << "no cell growth: the grid stayed";
  EXPECT_EQ(font->FindGlyph('W', false)->cacheX >= 0, true) << "still cached: the cache is just full";
  // The next glyph takes the least recently used cell: the W's, drawn in an earlier frame.
  Graphics_View().frameCount = 101;
  const int32_t flushes = Batch_FlushCount();
  font->FindGlyph(letters[slots - 1], true);
  EXPECT_EQ(font->FindGlyph('W', false)->cacheX, -1);
  EXPECT_EQ(Batch_FlushCount(), flushes) << "a cell last used in an earlier frame is reused without a flush";
  // Recycling a cell drawn in this same frame submits the frame's quads first.
  font->FindGlyph(letters[0], true);
  for (int i = slots; i < 2 * slots; ++i) font->FindGlyph(letters[i % 50], true);
  EXPECT_GT(Batch_FlushCount(), flushes);
  const int64_t before = font->cache.RasterisedCount();
  font->FindGlyph('W', true);
  EXPECT_EQ(font->cache.RasterisedCount(), before + 1) << "an evicted glyph is rasterised again";
  Graphics_View().frameCount = 0;
}

TEST_F(GlyphCacheTest, AGlyphLargerThanTheCacheTextureIsReportedEachTimeAndNotCached) {
  Display_State().fontTexturePageSize = 64;
  auto font = Sans(200);
  ASSERT_TRUE(font->IsValid());
  DebugConsoleRecorder console;
  const FontGlyph* m = font->FindGlyph('M', true);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->cacheX, -1);
  EXPECT_TRUE(console.Has("ERROR: Font cache too small for font glyph - cache size is 64x64, glyph bounds are 0,0 to "))
      << console.text;
  console.text.clear();
  font->FindGlyph('M', true);
  EXPECT_TRUE(console.Has("Font cache too small")) << "tried again, and reported again";
}

TEST_F(GlyphCacheTest, SdfSwitchesRebuildTheCacheOnlyWhenTheRenderingChanges) {
  auto font = Sans(16);
  ASSERT_TRUE(font->IsValid());
  const int16_t plainWidth = font->FindGlyph('A', true)->width;
  font->SetSdfEnabled(true);
  EXPECT_TRUE(font->IsSdf());
  EXPECT_EQ(font->FindGlyph('A', false)->cacheX, -1) << "switching SDF on evicts every glyph";
  EXPECT_GT(font->FindGlyph('A', true)->width, plainWidth) << "the distance field reaches past the outline";
  font->SetSdfSpread(font->GetSdfSpread() + 4);
  EXPECT_EQ(font->FindGlyph('A', false)->cacheX, -1) << "a new spread while SDF is on rebuilds";
  font->SetSdfEnabled(false);
  font->FindGlyph('A', true);
  font->SetSdfSpread(3);
  EXPECT_EQ(font->GetSdfSpread(), 3);
  EXPECT_GE(font->FindGlyph('A', false)->cacheX, 0) << "a new spread while SDF is off is only recorded";
  // Fonts without a face ignore both switches.
  auto fixed = font_test::FixedFont();
  fixed->SetSdfEnabled(true);
  EXPECT_FALSE(fixed->IsSdf());
}

TEST_F(GlyphCacheTest, MissingAndUnreadableFontFilesGiveTheirMessagesAndAnInvalidFont) {
  DebugConsoleRecorder console;
  auto missing = CFontZV::FromFile("no-such-font.ttf", 12, false, false, 32, 127);
  EXPECT_FALSE(missing->IsValid());
  EXPECT_EQ(console.text, "FreeType :: unable to find font file no-such-font.ttf\n");

  const std::string file = ::testing::TempDir() + "zv_not_a_font.ttf";
  FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("this is no font", f);
  std::fclose(f);
  console.text.clear();
  auto garbage = CFontZV::FromFile(file.c_str(), 12, false, false, 32, 127);
  EXPECT_FALSE(garbage->IsValid());
  EXPECT_EQ(console.text.rfind("FreeType :: error = ", 0), 0u) << console.text;
  EXPECT_TRUE(console.Has(") :: Unable to open font file " + file + "\n")) << console.text;
  std::remove(file.c_str());
}

TEST_F(GlyphCacheTest, TheSameFileAddedTwiceMakesTwoIndependentFonts) {
  const int32_t first = Font_AddFromFile(kSansFile, 12, false, false, 32, 127);
  const int32_t second = Font_AddFromFile(kSansFile, 24, false, false, 32, 127);
  ASSERT_GE(first, 0);
  ASSERT_EQ(second, first + 1);
  CFontZV* a = Font_GetByIndex(first);
  CFontZV* b = Font_GetByIndex(second);
  EXPECT_NE(a->textureIndex, b->textureIndex);
  EXPECT_NE(a->fileBytes.data(), b->fileBytes.data());
  EXPECT_LT(a->GetCharAdvance('M'), b->GetCharAdvance('M'));
  a->FindGlyph('A', true);
  EXPECT_EQ(b->FindGlyph('A', false)->cacheX, -1);
}

TEST_F(GlyphCacheTest, AntialiasingFollowsTheRunnerSetting) {
  FontAddAntiAlias = false;
  auto mono = Sans(16);
  EXPECT_EQ(mono->antialias, 0);
  FontAddAntiAlias = true;
  EXPECT_EQ(Sans(16)->antialias, 3);
}

}  // namespace
