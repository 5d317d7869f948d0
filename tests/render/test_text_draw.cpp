// Text drawn through the real frame and read back: a TrueType font added at run time at
// two sizes, alignment, the draw colour, glyphs rasterised once across frames, and the
// glyph cache filled again after a device loss.
#include <algorithm>

#include "render_world.h"
#include "runner/render/display_reset.h"
#include "runner/texture/draw_colour.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/text_draw.h"

namespace {

struct Box {
  int left = kWorldWidth, top = kWorldHeight, right = -1, bottom = -1;  // inclusive
  int lit = 0;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// The box of the pixels text lit on the black frame.
Box LitBox() {
  Box box;
  const std::vector<uint32_t> frame = RenderWorld::ReadFrame();
  for (int y = 0; y < kWorldHeight; ++y)
    for (int x = 0; x < kWorldWidth; ++x) {
      const uint32_t p = frame[static_cast<size_t>(y * kWorldWidth + x)];
      if (std::max({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF}) < 128) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
      ++box.lit;
    }
  return box;
}

class TextDraw : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    small = Font_AddFromFile("DejaVuSans.ttf", 10, false, false, 32, 127);
    large = Font_AddFromFile("DejaVuSans.ttf", 20, false, false, 32, 127);
    ASSERT_GE(small, 0);
    ASSERT_GE(large, 0);
  }
  void TearDown() override {
    Font_Delete(small);
    Font_Delete(large);
    Text_ResetState();
  }
  static Box Drawn(int32_t font, float x, float y, const char* text) {
    DrawFrame([&] {
      Font_SetCurrent(font);
      Text_Draw(x, y, text, -1, -1);
    });
    return LitBox();
  }
  int32_t small = -1, large = -1;
};

TEST_F(TextDraw, ATrueTypeFontDrawsItsGlyphsAtTheSizeAskedFor) {
  const Box small10 = Drawn(small, 4, 4, "H");
  const Box large20 = Drawn(large, 4, 4, "H");
  ASSERT_GT(small10.lit, 0) << "the small H drew nothing";
  ASSERT_GT(large20.lit, 0) << "the large H drew nothing";
  // 10 points at 96 dpi: a cap height of about 10 pixels; twice that at 20 points.
  EXPECT_GE(small10.Height(), 8);
  EXPECT_LE(small10.Height(), 12);
  EXPECT_NEAR(large20.Height(), 2 * small10.Height(), 2);
  EXPECT_NEAR(large20.Width(), 2 * small10.Width(), 2);
  // The top of the line is at y: the H sits below it by the space above capitals.
  EXPECT_GT(small10.top, 4);
  EXPECT_LT(small10.top, 4 + Font_GetByIndex(small)->GetLineHeight() / 2);
  EXPECT_GE(small10.left, 4);
}

TEST_F(TextDraw, AlignmentPlacesEachLineAgainstTheDrawPoint) {
  struct Case {
    int32_t align;
    const char* name;
  };
  const Case cases[] = {{TEXT_HALIGN_LEFT, "left"}, {TEXT_HALIGN_CENTRE, "centre"}, {TEXT_HALIGN_RIGHT, "right"}};
  for (const Case& c : cases) {
    Text_SetHAlign(c.align);
    const Box box = Drawn(small, 32, 4, "HH");
    ASSERT_GT(box.lit, 0) << c.name;
    if (c.align == TEXT_HALIGN_LEFT) {
      EXPECT_GE(box.left, 32) << c.name;
    } else if (c.align == TEXT_HALIGN_RIGHT) {
      EXPECT_LE(box.right, 32) << c.name;
    } else {
      EXPECT_TRUE(box.left < 32 && box.right > 32) << c.name;
    }
  }
  // Bottom alignment puts the last line's bottom on y.
  Text_SetHAlign(TEXT_HALIGN_LEFT);
  Text_SetVAlign(TEXT_VALIGN_BOTTOM);
  const Box bottom = Drawn(small, 4, 40, "H\nH");
  EXPECT_LE(bottom.bottom, 40);
  EXPECT_GT(bottom.Height(), Font_GetByIndex(small)->GetLineHeight()) << "two lines";
}

TEST_F(TextDraw, TextTakesTheDrawColourAndAlpha) {
  DrawColour_State().colour = Rgba(255, 0, 0);
  const Box red = Drawn(large, 4, 4, "I");
  ASSERT_GT(red.lit, 0);
  const Pixel inside = PixelAt((red.left + red.right) / 2, (red.top + red.bottom) / 2);
  EXPECT_TRUE(PixelNear(inside, {255, 0, 0, 255}, 40));
  DrawColour_State().alpha = 0.0f;
  EXPECT_EQ(Drawn(large, 4, 4, "I").lit, 0) << "alpha 0 draws nothing visible";
}

TEST_F(TextDraw, GlyphsDrawnInOneFrameAreNotRasterisedInTheNext) {
  CFontZV* font = Font_GetByIndex(small);
  Drawn(small, 2, 2, "Hello");
  const int64_t afterFirst = font->cache.RasterisedCount();
  EXPECT_EQ(afterFirst, 4) << "H, e, l, o";
  const Box again = Drawn(small, 2, 2, "Hello");
  EXPECT_EQ(font->cache.RasterisedCount(), afterFirst);
  EXPECT_GT(again.lit, 0);
}

TEST_F(TextDraw, AfterADeviceLossTheNextFrameShowsTheSameText) {
  const std::vector<uint32_t> before = (Drawn(large, 4, 4, "Ag"), ReadFrame());
  const int64_t rasterised = Font_GetByIndex(large)->cache.RasterisedCount();
  Graphics_SimulateDeviceLoss();
  Drawn(large, 4, 4, "Ag");  // its present finds the device removed
  RenderWorld::SetUp();
  Drawn(large, 4, 4, "Ag");
  EXPECT_EQ(ReadFrame(), before);
  EXPECT_GT(Font_GetByIndex(large)->cache.RasterisedCount(), rasterised) << "the lost cache was filled again";
}

TEST_F(TextDraw, TheBuiltInFontDrawsWhenNoFontIsCurrent) {
  const Box box = Drawn(-1, 4, 4, "Hi");
  EXPECT_GT(box.lit, 0);
  EXPECT_STREQ(Font_ResolveCurrent().GetName(), "Roboto Mono");
}

}  // namespace
