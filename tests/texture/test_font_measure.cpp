// Glyph lookup and measuring: the stand-in glyph for missing characters, kerning, and
// the truncation of text widths under a fractional scale.
#include <gtest/gtest.h>

#include "font_test_support.h"

namespace {

using font_test::FixedFont;

std::vector<int32_t> Codes(const char* text) {
  std::vector<int32_t> codes = Utf8_Decode(text);
  codes.push_back(0);
  return codes;
}

TEST(FontMeasure, AMissingCharacterIsMeasuredAsTheRectangleGlyphOrNotAtAll) {
  auto font = FixedFont();
  EXPECT_EQ(font->FindGlyph(0x20AC, false), nullptr) << "no U+25AF either: no glyph";
  EXPECT_EQ(font->GetTextWidth(Codes("a\xE2\x82\xAC" "b").data(), 0.0f), 20);

  FontGlyph rectangle;
  rectangle.code = 0x25AF;
  rectangle.advance = 7;
  font->glyphs.push_back(rectangle);  // above every ASCII code: the table stays sorted
  ASSERT_NE(font->FindGlyph(0x20AC, false), nullptr);
  EXPECT_EQ(font->FindGlyph(0x20AC, false)->code, 0x25AF);
  EXPECT_EQ(font->GetTextWidth(Codes("a\xE2\x82\xAC" "b").data(), 0.0f), 27);
  EXPECT_EQ(font->GetCharAdvance(0x1234), 7);
}

TEST(FontMeasure, KerningAddsTheAmountStoredForThePreviousCode) {
  auto font = FixedFont();
  FontGlyph* v = font->FindGlyph('V', false);
  v->kerning = {{'A', -3}, {'T', 2}};
  EXPECT_EQ(font->GetKernedAdvance('A', 'V'), 7);
  EXPECT_EQ(font->GetKernedAdvance('T', 'V'), 12);
  EXPECT_EQ(font->GetKernedAdvance('B', 'V'), 10) << "no pair: the bare advance";
  EXPECT_EQ(font->GetKernedAdvance(-1, 'V'), 10);
  EXPECT_EQ(font->GetTextWidth(Codes("AV").data(), 0.0f), 17);
  EXPECT_FLOAT_EQ(font->MeasureRun(Codes("AVA").data(), 2, 0.0f), 17.0f);
}

TEST(FontMeasure, TextWidthTruncatesPerCharacterAndMeasureRunDoesNot) {
  auto font = FixedFont(5);
  font->scaleX = 1.5f;  // 7.5 pixels a character
  EXPECT_EQ(font->GetTextWidth(Codes("ab").data(), 0.0f), 14) << "7 + 7: truncated after each character";
  EXPECT_FLOAT_EQ(font->MeasureRun(Codes("ab").data(), 2, 0.0f), 15.0f);
  // Spacing goes between characters, not after the last.
  EXPECT_EQ(font->GetTextWidth(Codes("ab").data(), 2.5f), 16);
  EXPECT_FLOAT_EQ(font->MeasureRun(Codes("abc").data(), 2, 1.0f), 17.0f) << "spacing after the last counted one too";
  EXPECT_EQ(font->GetTextWidth(Codes("").data(), 3.0f), 0);
  EXPECT_EQ(font->GetTextWidth(nullptr, 3.0f), 0);
}

TEST(FontMeasure, LineHeightIsScaledAndTruncated) {
  auto font = FixedFont();
  font->scaleY = 1.3f;
  EXPECT_EQ(font->GetLineHeight(), 15);
}

}  // namespace
