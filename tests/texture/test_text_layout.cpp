// Paragraph layout of text elements: paragraphs and their spacing, wrapping with
// collapsed spaces, word breaking, justification and alignment in the frame.
#include <gtest/gtest.h>

#include "font_test_support.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/text_draw.h"
#include "runner/texture/text_layout.h"
#include "runner/texture/texture_table.h"

namespace {

using font_test::LineTexts;
using Lines = std::vector<std::string>;

// Layout runs in the current font: a fixed font of 10-pixel glyphs on 12-pixel lines.
class TextLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    Font_Init();
    fixed = Font_AddMade(font_test::FixedFont());
    Font_SetCurrent(fixed);
  }
  void TearDown() override {
    Font_Shutdown();
    Text_Shutdown();
    Texture_ReleaseAll();
  }
  struct Result {
    TextLineList list;
    float width = -1, height = -1;
  };
  static void Lay(Result& r, const char* text, const TextLayoutParams& p) {
    Text_LayoutParagraphs(text, r.list, p, &r.width, &r.height);
  }
  int32_t fixed = -1;
};

TextLayoutParams Wrap(int32_t width, int32_t breakWords = 0) {
  TextLayoutParams p;
  p.width = width;
  p.wrap = true;
  p.breakWords = breakWords;
  return p;
}

TEST_F(TextLayout, LinesWrapAtWordsAndBreakOverWideWordsOnlyWhenAsked) {
  struct Case {
    const char* name;
    const char* text;
    TextLayoutParams params;
    Lines lines;
  };
  TextLayoutParams plain;
  const Case cases[] = {
      {"no wrap: one line a paragraph", "ab cd\nef", plain, {"ab cd", "ef"}},
      {"CR LF is one break", "ab\r\ncd", plain, {"ab", "cd"}},
      {"two breaks: an empty paragraph", "ab\n\ncd", plain, {"ab", "", "cd"}},
      {"words wrap", "ab cd ef", Wrap(50), {"ab cd", "ef"}},
      {"runs of spaces count as one", "ab    cd  ef", Wrap(50), {"ab cd", "ef"}},
      {"leading spaces are skipped", "   ab cd", Wrap(50), {"ab cd"}},
      {"an over-wide word overflows", "abcdefgh ij", Wrap(50), {"abcdefgh", "ij"}},
      {"an over-wide word after others starts its own line", "ab abcdefgh", Wrap(50), {"ab", "abcdefgh"}},
      {"breaking cuts the word into pieces", "ab abcdefg ij", Wrap(50, 1), {"ab", "abcde", "fg ij"}},
      {"a frame narrower than one character: one each", "abc", Wrap(5, 1), {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    Result r;
    Lay(r, c.text, c.params);
    EXPECT_EQ(LineTexts(r.list), c.lines) << c.name;
  }
}

TEST_F(TextLayout, LinesCarryTheirPositionWidthWordsAndParagraphEnds) {
  TextLayoutParams p = Wrap(50);
  p.lineSpacing = 3;
  p.paragraphSpacing = 5;
  Result r;
  Lay(r, "ab cd ef\ngh", p);
  ASSERT_EQ(r.list.Count(), 3);
  const TextLine* l = r.list.lines.data();
  EXPECT_FLOAT_EQ(l[0].y, 0);
  EXPECT_FLOAT_EQ(l[1].y, 15);
  EXPECT_FLOAT_EQ(l[2].y, 35) << "12 + 3 after each line, 5 more after a paragraph";
  EXPECT_FLOAT_EQ(l[0].width, 50);
  EXPECT_EQ(l[0].wordCount, 2);
  EXPECT_FALSE(l[0].paragraphEnd);
  EXPECT_TRUE(l[1].paragraphEnd);
  EXPECT_TRUE(l[2].paragraphEnd);
  EXPECT_FLOAT_EQ(r.width, 50);
  EXPECT_FLOAT_EQ(r.height, 35 + 12) << "no spacing after the last line and paragraph";
}

TEST_F(TextLayout, ParagraphSpacingSeparatesParagraphsOnlyWhenWrapping) {
  TextLayoutParams plain;
  plain.paragraphSpacing = 5;
  Result r;
  Lay(r, "ab\ncd", plain);
  ASSERT_EQ(r.list.Count(), 2);
  EXPECT_FLOAT_EQ(r.list.lines[1].y, 12);
  EXPECT_FLOAT_EQ(r.height, 24);
  Result empty;
  plain.lineSpacing = 2;
  Lay(empty, "", plain);
  EXPECT_EQ(empty.list.Count(), 0);
  EXPECT_FLOAT_EQ(empty.width, 0);
  EXPECT_FLOAT_EQ(empty.height, -7) << "minus the line and paragraph spacing";
}

TEST_F(TextLayout, AlignmentPlacesLinesInTheFrameAndJustifySpreadsAllButParagraphEnds) {
  struct Case {
    int32_t alignment;
    float firstOffset, firstGap, lastOffset, lastGap;
  };
  // "ab cd ef gh" in 90 pixels: "ab cd ef" (80) then "gh" (20).
  const Case cases[] = {
      {TEXT_LAYOUT_LEFT, 0, 0, 0, 0},
      {TEXT_LAYOUT_CENTRE, 5, 0, 35, 0},
      {TEXT_LAYOUT_RIGHT, 10, 0, 70, 0},
      {TEXT_LAYOUT_JUSTIFY, 0, 5, 0, 0},
  };
  for (const Case& c : cases) {
    TextLayoutParams p = Wrap(90);
    p.alignment = c.alignment;
    Result r;
    Lay(r, "ab cd ef gh", p);
    ASSERT_EQ(r.list.Count(), 2);
    EXPECT_FLOAT_EQ(r.list.lines[0].xOffset, c.firstOffset) << c.alignment;
    EXPECT_FLOAT_EQ(r.list.lines[0].gap, c.firstGap) << c.alignment;
    EXPECT_FLOAT_EQ(r.list.lines[1].xOffset, c.lastOffset) << c.alignment;
    EXPECT_FLOAT_EQ(r.list.lines[1].gap, c.lastGap) << c.alignment;
  }
  // Without wrapping lines align against the widest and justify spreads nothing.
  TextLayoutParams plain;
  plain.alignment = TEXT_LAYOUT_RIGHT;
  Result r;
  Lay(r, "abcd\nab", plain);
  EXPECT_FLOAT_EQ(r.list.lines[1].xOffset, 20);
  plain.alignment = TEXT_LAYOUT_JUSTIFY;
  Lay(r, "ab cd ef\nab", plain);
  EXPECT_FLOAT_EQ(r.list.lines[0].gap, 0);
}

TEST_F(TextLayout, VerticalAlignmentMovesWrappedTextInTheFrameHeightOnly) {
  TextLayoutParams p = Wrap(90);
  p.height = 100;
  p.alignment = TEXT_LAYOUT_MIDDLE;
  Result r;
  Lay(r, "ab", p);
  EXPECT_FLOAT_EQ(r.list.lines[0].y, 44);
  p.alignment = TEXT_LAYOUT_BOTTOM;
  Lay(r, "ab", p);
  EXPECT_FLOAT_EQ(r.list.lines[0].y, 88);
  // Without wrapping, or without a frame height, nothing moves.
  TextLayoutParams plain;
  plain.height = 100;
  plain.alignment = TEXT_LAYOUT_BOTTOM;
  Lay(r, "ab", plain);
  EXPECT_FLOAT_EQ(r.list.lines[0].y, 0);
  p.height = kTextFrameUnlimited;
  Lay(r, "ab", p);
  EXPECT_FLOAT_EQ(r.list.lines[0].y, 0);
}

TEST_F(TextLayout, MeasuringUsesTheFontAskedForAndPutsTheCurrentFontBack) {
  const int32_t wide = Font_AddMade(font_test::FixedFont(20));
  float width = -1, height = -1;
  Text_MeasureWithFont("ab\nabc", wide, 0, 0, 0, &width, &height);
  EXPECT_FLOAT_EQ(width, 60);
  EXPECT_FLOAT_EQ(height, 24);
  EXPECT_EQ(Font_GetCurrentIndex(), fixed);
  Text_MeasureWrapped("ab cd", wide, 50, true, 0, 0, 0, 0, &width, &height);
  EXPECT_FLOAT_EQ(width, 40);
  EXPECT_FLOAT_EQ(height, 24);
}

}  // namespace
