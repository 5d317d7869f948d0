// Code points and line splitting: line breaks and their pairs, wrapping at white space,
// words wider than the wrap width and the "unable to fit" warning.
#include <gtest/gtest.h>

#include "font_test_support.h"
#include "support/console_recorder.h"

namespace {

using font_test::FixedFont;
using font_test::LineTexts;
using Lines = std::vector<std::string>;

TEST(TextLines, Utf8DecodesMultiByteCharactersAndKeepsStrayBytesAsThemselves) {
  EXPECT_EQ(Utf8_Decode("A\xE2\x82\xAC" "b"), (std::vector<int32_t>{'A', 0x20AC, 'b'}));
  EXPECT_EQ(Utf8_Decode("\xF0\x9F\x98\x80"), (std::vector<int32_t>{0x1F600}));
  // A cut sequence: the lead byte stands for itself and the next byte is read anew.
  EXPECT_EQ(Utf8_Decode("\xE2\x82" "A"), (std::vector<int32_t>{0xE2, 0x82, 'A'}));
  std::string round;
  for (int32_t c : {0x41, 0xE9, 0x20AC, 0x1F600}) Utf8_Append(round, c);
  EXPECT_EQ(Utf8_Decode(round.c_str()), (std::vector<int32_t>{0x41, 0xE9, 0x20AC, 0x1F600}));
}

TEST(TextLines, BreakableWhiteSpaceIsTheListedSetOnly) {
  for (int32_t c : {0, 9, 10, 11, 12, 13, 32, 0x85, 0x1680, 0x180E, 0x2000, 0x2006, 0x2008, 0x200D, 0x2028, 0x2029,
                    0x205F, 0x3000})
    EXPECT_TRUE(Text_IsBreakSpace(c)) << std::hex << c;
  for (int32_t c : {0xA0, 0x2007, 0x61, 0x200E, 0x84})
    EXPECT_FALSE(Text_IsBreakSpace(c)) << std::hex << c;
}

struct SplitCase {
  const char* name;
  const char* text;
  int32_t width;
  Lines lines;
};

TEST(TextLines, SplitsAtLineBreaksAndWrapsAtWhiteSpace) {
  // Glyphs advance 10 pixels: a width of 35 holds three characters.
  const SplitCase cases[] = {
      {"empty text", "", -1, {}},
      {"CR LF is one break", "A\r\nB", -1, {"A", "B"}},
      {"LF CR is one break", "A\n\rB", -1, {"A", "B"}},
      {"two LFs make an empty line", "A\n\nB", -1, {"A", "", "B"}},
      {"a final break adds no line", "A\n", -1, {"A"}},
      // Regression: after a CR LF pair a further LF is a break of its own, not the pair's
      // second half again.
      {"CR LF then LF", "A\r\n\nB", -1, {"A", "", "B"}},
      {"no wrap keeps long lines", "aaaa bbbb", -1, {"aaaa bbbb"}},
      {"wraps at the space", "aaa bbb", 35, {"aaa", "bbb"}},
      {"trailing spaces are cut, one space consumed", "aa  bb", 35, {"aa", "bb"}},
      {"a word wider than the width stays whole", "aaaaaa bb", 35, {"aaaaaa", "bb"}},
      {"breaks back to the last space", "ab cdef", 45, {"ab", "cdef"}},
      {"line breaks inside wrapped text", "ab\ncd", 35, {"ab", "cd"}},
      // Regression: with wrapping a CR LF pair made an extra empty line.
      {"CR LF while wrapping", "ab\r\ncd", 35, {"ab", "cd"}},
      {"a no-break space does not break", "aa\xC2\xA0" "bb", 35, {"aa\xC2\xA0" "bb"}},
  };
  for (const SplitCase& c : cases) {
    auto font = FixedFont();
    TextLineList list;
    Text_SplitLines(*font, c.text, c.width, list);
    EXPECT_EQ(LineTexts(list), c.lines) << c.name;
  }
}

TEST(TextLines, AWidthBelowOneCharacterWarnsAndKeepsTheLinesMadeSoFar) {
  auto font = FixedFont();
  TextLineList list;
  DebugConsoleRecorder console;
  Text_SplitLines(*font, "abc", 5, list);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(console.text, "string \"abc\" with width 5 - unable to fit\ncallstack - \n");

  // A wide W: the line before it fits, the W alone does not.
  font->FindGlyph('W', false)->advance = 30;
  DebugConsoleRecorder later;
  Text_SplitLines(*font, "a\nWb", 15, list);
  EXPECT_TRUE(later.Has("unable to fit"));
  EXPECT_EQ(LineTexts(list), (Lines{"a"})) << "the line before the one that cannot fit stays";
}

}  // namespace
