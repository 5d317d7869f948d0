// Measuring text in the current font: string_width's widest line and string_height's
// line height plus separations.
#include <gtest/gtest.h>

#include "font_test_support.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/text_draw.h"
#include "runner/texture/texture_table.h"

namespace {

class TextMeasure : public ::testing::Test {
 protected:
  void SetUp() override {
    Font_Init();
    Font_SetCurrent(Font_AddMade(font_test::FixedFont()));  // 10-pixel glyphs, 12-pixel lines
  }
  void TearDown() override {
    Font_Shutdown();
    Text_Shutdown();
    Texture_ReleaseAll();
  }
};

TEST_F(TextMeasure, HeightIsTheLineHeightPlusASeparationPerFurtherLine) {
  struct Case {
    const char* text;
    int32_t separation, width, height;
  };
  const Case cases[] = {
      {"", -1, -1, 0},      {"A", -1, -1, 12},       {"A\nB", 30, -1, 42},
      {"A\nB", -1, -1, 24}, {"aaa bbb", -1, 35, 24}, {"A\n", -1, -1, 12},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text_GetHeight(c.text, c.separation, c.width), c.height) << c.text << " " << c.separation;
}

TEST_F(TextMeasure, WidthIsTheWidestLineWithTheExtraSpacing) {
  EXPECT_EQ(Text_GetWidth("ab\nabcd\nabc", -1, 0), 40);
  EXPECT_EQ(Text_GetWidth("ab\nabcd", -1, 2), 46) << "three gaps between four characters";
  EXPECT_EQ(Text_GetWidth("aaa bbb", 35, 0), 30) << "measured after wrapping";
  EXPECT_EQ(Text_GetWidth("", -1, 0), 0);
}

TEST_F(TextMeasure, AlignmentsKeepOnlyTheirKnownValues) {
  for (int32_t v : {0, 1, 2, 3, -1, 99}) {
    Text_SetHAlign(v);
    Text_SetVAlign(v);
    const int32_t kept = v == 1 || v == 2 ? v : 0;
    EXPECT_EQ(Text_GetHAlign(), kept) << v;
    EXPECT_EQ(Text_GetVAlign(), kept) << v;
  }
  Text_ResetState();
  EXPECT_EQ(Text_GetHAlign(), 0);
  EXPECT_EQ(Font_GetCurrentIndex(), -1);
}

}  // namespace
