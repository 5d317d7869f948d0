// The texture table through a started game: page entries and textures drawn whole, in
// part, scaled, turned and tiled show their pixels; a damaged page and a page that is not
// loaded draw the fallback image; a lost device's textures come back on their next draw;
// and the slot rules (reuse of freed run-time slots, page slots that stay).
#include <gtest/gtest.h>

#include <cmath>

#include "runner/render/device.h"
#include "runner/texture/draw_colour.h"
#include "runner/texture/embedded_images.h"
#include "runner/texture/texture_device.h"
#include "runner/texture/texture_draw.h"
#include "runner/texture/texture_group.h"
#include "runner/texture/texture_load_manager.h"
#include "runner/texture/texture_table.h"
#include "support/console_recorder.h"
#include "texture_page_world.h"

namespace {

class TextureTable : public TexturePageWorld {};

TEST_F(TextureTable, APageEntryDrawsItsOwnRegionOfThePage) {
  TexturePageEntry* quads = Entry("quads");
  ASSERT_NE(quads, nullptr);
  EXPECT_EQ(quads->w, 4);
  EXPECT_EQ(quads->frameWidth, 4);
  DrawFrame([&] {
    EXPECT_TRUE(TexturePageEntry_Draw(Entry("red"), 0, 0));
    // Four times as large: every quarter of the image becomes 4 x 4 pixels.
    EXPECT_TRUE(TexturePageEntry_DrawExt(quads, 0, 0, 20, 4, 2, 2, 0, 0xFFFFFF, 1.0));
    EXPECT_TRUE(TexturePageEntry_Draw(Entry("green"), 40, 0));
  });
  EXPECT_TRUE(ColourNear(PixelAt(1, 1), kRed));
  EXPECT_TRUE(ColourNear(PixelAt(5, 5), kBlack)) << "nothing outside the entry's 4 x 4";
  EXPECT_TRUE(ColourNear(PixelAt(21, 5), kRed));
  EXPECT_TRUE(ColourNear(PixelAt(26, 5), kGreen));
  EXPECT_TRUE(ColourNear(PixelAt(21, 10), kBlue));
  EXPECT_TRUE(ColourNear(PixelAt(26, 10), kYellow));
  EXPECT_TRUE(ColourNear(PixelAt(41, 2), kGreen)) << "neighbours on the page do not bleed in";
}

TEST_F(TextureTable, DrawsInPartTurnedTintedAndTiled) {
  TexturePageEntry* quads = Entry("quads");
  const int32_t page = quads->texture;
  DrawFrame([&] {
    // The bottom-right quarter alone, scaled by 3.
    EXPECT_TRUE(TexturePageEntry_DrawPart(quads, 2, 2, 2, 2, 0, 0, 3, 3, 0, 0xFFFFFF, 1.0));
    // A quarter turn counter-clockwise about (30, 20): the top-right quarter (green)
    // comes to the top-left.
    EXPECT_TRUE(TexturePageEntry_DrawExt(quads, 2, 2, 30, 20, 2, 2, static_cast<float>(M_PI / 2), 0xFFFFFF, 1.0));
    // Tinted blue (packed colours carry red lowest): red through a blue filter is black.
    EXPECT_TRUE(TexturePageEntry_DrawExt(Entry("red"), 0, 0, 50, 30, 1, 1, 0, 0xFF0000, 1.0));
  });
  EXPECT_TRUE(ColourNear(PixelAt(1, 1), kYellow));
  EXPECT_TRUE(ColourNear(PixelAt(5, 5), kYellow));
  EXPECT_TRUE(ColourNear(PixelAt(7, 7), kBlack));
  EXPECT_TRUE(ColourNear(PixelAt(27, 17), kGreen));
  EXPECT_TRUE(ColourNear(PixelAt(27, 22), kRed));
  EXPECT_TRUE(ColourNear(PixelAt(32, 22), kBlue));
  EXPECT_TRUE(ColourNear(PixelAt(51, 31), kBlack));

  // The whole page drawn tiled over an area: the 16 x 16 page repeats every 16 pixels.
  DrawFrame([&] { EXPECT_TRUE(Texture_DrawTiled(page, 0, 0, 3, 2, 1, 1, true, true, 0, 0, 64, 48, 0xFFFFFF, 1.0)); });
  for (int32_t tileX : {0, 16, 32})
    for (int32_t tileY : {0, 16})
      EXPECT_TRUE(ColourNear(PixelAt(3 + tileX + quads->x, 2 + tileY + quads->y), kRed))
          << "tile at " << tileX << ", " << tileY;
}

TEST_F(TextureTable, TheDrawsRefuseMissingTexturesAndDrawNothingForEmptyParts) {
  DrawFrame([&] {
    EXPECT_FALSE(Texture_Draw(-1, 0, 0));
    EXPECT_FALSE(Texture_Draw(Texture_SlotCount() + 5, 0, 0));
    EXPECT_FALSE(TexturePageEntry_DrawExt(nullptr, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1.0));
    // A part wholly outside the cropped image: nothing to draw, which is no failure.
    EXPECT_TRUE(TexturePageEntry_DrawPart(Entry("red"), 10, 10, 4, 4, 0, 0, 1, 1, 0, 0xFFFFFF, 1.0));
    // A tile smaller than a pixel draws nothing and reports it.
    EXPECT_FALSE(Texture_DrawTiled(Entry("red")->texture, 0, 0, 0, 0, 0.01f, 0.01f, true, true, 0, 0, 64, 48,
                                   0xFFFFFF, 1.0));
  });
  EXPECT_TRUE(ColourNear(PixelAt(1, 1), kBlack));
}

// Regression guard: a page whose stored image does not decode must draw the fallback
// image, never stop the frame or read past the page's bytes.
TEST_F(TextureTable, ADamagedPageDrawsTheFallbackImage) {
  DebugConsoleRecorder console;
  TexturePageEntry* broken = Entry("broken");
  ASSERT_NE(broken, nullptr);
  DrawFrame([&] { EXPECT_TRUE(TexturePageEntry_DrawExt(broken, 0, 0, 0, 0, 2, 2, 0, 0xFFFFFF, 1.0)); });
  EXPECT_TRUE(ColourNear(PixelAt(3, 3), kMagenta));
  EXPECT_TRUE(console.Has("could not be decoded")) << console.text;
  TextureSlot* slot = Texture_GetIfValid(broken->texture);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->loadFailed, -1);
  EXPECT_TRUE(slot->borrowed);
  EXPECT_EQ(Texture_GetGpuTexture(broken->texture), nullptr) << "a borrowed texture is never handed out as its own";
  ASSERT_NE(EmbeddedImages_Fallback(), nullptr);
  EXPECT_STREQ(EmbeddedImages_FindByName("fallback", true)->name, "fallbacktexture");
  EXPECT_EQ(EmbeddedImages_FindByName("fallback", false), nullptr) << "whole names match byte for byte";
}

TEST_F(TextureTable, AnUnloadedPageReloadsInAutomaticModeAndBorrowsTheFallbackInExplicitMode) {
  TexturePageEntry* red = Entry("red");
  TextureLoadManager& loader = TextureLoadManager_Global();
  Texture_Unload(red->texture);
  ASSERT_NE(Texture_GetIfValid(red->texture), nullptr) << "a page keeps its slot";
  loader.autoloadTextures = false;
  DrawFrame([&] { EXPECT_TRUE(TexturePageEntry_Draw(red, 0, 0)); });
  EXPECT_TRUE(ColourNear(PixelAt(1, 1), kMagenta)) << "explicit mode starts no load";
  loader.autoloadTextures = true;
  loader.asyncTextures = false;
  DrawFrame([&] { EXPECT_TRUE(TexturePageEntry_Draw(red, 0, 0)); });
  EXPECT_TRUE(ColourNear(PixelAt(1, 1), kRed)) << "made again from the page in the game data";
}

TEST_F(TextureTable, TexturesLostWithTheDeviceComeBackOnTheirNextDraw) {
  auto scene = [&] {
    TexturePageEntry_DrawExt(Entry("quads"), 0, 0, 8, 8, 3, 3, 0, 0xFFFFFF, 1.0);
    TexturePageEntry_Draw(Entry("green"), 30, 30);
  };
  DrawFrame(scene);
  const Rgb before[3] = {PixelAt(9, 9), PixelAt(18, 18), PixelAt(31, 31)};
  const int64_t uploads = TextureDevice_UploadCount();
  DrawFrame(scene);
  EXPECT_EQ(TextureDevice_UploadCount(), uploads) << "resident textures are not uploaded again";
  Texture_ReleaseDeviceTextures(true);
  DrawFrame(scene);
  EXPECT_GT(TextureDevice_UploadCount(), uploads);
  EXPECT_TRUE(ColourNear(PixelAt(9, 9), before[0], 0));
  EXPECT_TRUE(ColourNear(PixelAt(18, 18), before[1], 0));
  EXPECT_TRUE(ColourNear(PixelAt(31, 31), before[2], 0));
}

TEST_F(TextureTable, RunTimeTexturesReuseTheLowestFreeSlot) {
  const uint8_t pixels[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
  const int32_t first = Texture_CreateFromPixels(2, 2, pixels, sizeof pixels, 6, 0);
  const int32_t second = Texture_CreateFromPixels(2, 2, pixels, sizeof pixels, 6, 0);
  ASSERT_GE(first, 0);
  EXPECT_EQ(second, first + 1);
  Texture_Unload(first);
  EXPECT_EQ(Texture_GetIfValid(first), nullptr) << "a run-time slot is given back";
  EXPECT_EQ(Texture_CreateFromPixels(2, 2, pixels, sizeof pixels, 6, 0), first);
  const int32_t count = Texture_SlotCount();
  EXPECT_EQ(Texture_CreateFromPixels(2, 2, pixels, sizeof pixels, 6, 0), count) << "no free slot: the table grows by one";
  DrawFrame([&] { EXPECT_TRUE(Texture_DrawExt(second, 0, 0, 0, 0, 4, 4, 0, 0xFFFFFF, 1.0)); });
  EXPECT_TRUE(ColourNear(PixelAt(1, 1), kRed));
  EXPECT_TRUE(ColourNear(PixelAt(5, 5), kYellow));
  const uint8_t alpha[4] = {255, 0, 0, 255};
  const int32_t glyphs = Texture_CreateFromAlpha(2, 2, alpha);
  ASSERT_GE(glyphs, 0);
  DrawFrame([&] { EXPECT_TRUE(Texture_DrawExt(glyphs, 0, 0, 0, 0, 4, 4, 0, 0xFFFFFF, 1.0)); });
  EXPECT_TRUE(ColourNear(PixelAt(1, 1), {255, 255, 255}));
  EXPECT_TRUE(ColourNear(PixelAt(5, 1), kBlack)) << "alpha 0 blends to nothing";
  for (int32_t index : {first, second, count, glyphs}) Texture_Unload(index);
  EXPECT_EQ(Texture_CreateFromPixels(0, 2, pixels, sizeof pixels, 6, 0), -1);
  EXPECT_EQ(Texture_CreateFromPixels(2, 2, nullptr, 16, 6, 0), -1);
}

TEST_F(TextureTable, UvExtentsOfTexturesAndPageEntries) {
  TexturePageEntry* red = Entry("red");
  const TextureSlot* slot = Texture_GetIfValid(red->texture);
  ASSERT_NE(slot, nullptr);
  EXPECT_FLOAT_EQ(Texture_GetUvWidth(red->texture), slot->width * slot->texelWidth);
  EXPECT_FLOAT_EQ(Texture_GetUvWidth(reinterpret_cast<intptr_t>(red)), slot->width * slot->texelWidth);
  EXPECT_FLOAT_EQ(Texture_GetUvHeight(-1), 1.0f);
  EXPECT_FLOAT_EQ(Texture_GetUvWidth(Texture_SlotCount() + 1000), 1.0f) << "a number that is no page entry";
  EXPECT_EQ(TextureValue_GetIndex(reinterpret_cast<intptr_t>(red)), red->texture);
}

TEST_F(TextureTable, FourColourDrawsRoundTheirAlphaTheirOwnWay) {
  // Alpha 0.999: the texture draw truncates (254), the page-entry draw rounds (255).
  DrawFrame([&] {
    EXPECT_TRUE(Texture_DrawGeneral(Entry("red")->texture, Entry("red")->x, Entry("red")->y, 4, 4, 0, 0, 1, 1, 0,
                                    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0.999));
  });
  EXPECT_TRUE(ColourNear(PixelAt(1, 1), {254, 0, 0}, 0));
  DrawFrame([&] {
    EXPECT_TRUE(TexturePageEntry_DrawGeneral(Entry("red"), 0, 0, 4, 4, 0, 0, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                             0xFFFFFF, 0.999));
  });
  EXPECT_TRUE(ColourNear(PixelAt(1, 1), {255, 0, 0}, 0));
}

}  // namespace
