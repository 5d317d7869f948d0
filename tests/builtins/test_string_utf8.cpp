// The UTF-8 primitives: decoding and encoding, stepping by the first-byte rule without
// ever passing the terminator, counting, white space, and the two comparisons.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runner/builtins/string_utf8.h"

namespace {

TEST(Utf8, DecodesAndEncodesEachSequenceLength) {
  const struct {
    const char* text;
    uint32_t codePoint;
    int bytes;
  } cases[] = {
      {"A", 0x41, 1},         {"\x7F", 0x7F, 1},       {"é", 0xE9, 2},          {"\xDF\xBF", 0x7FF, 2},
      {"日", 0x65E5, 3},      {"\xEF\xBF\xBF", 0xFFFF, 3}, {"😀", 0x1F600, 4}, {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"\xED\xA0\x80", 0xD800, 3},  // a surrogate is neither refused nor changed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const char* p = c.text;
    EXPECT_EQ(Utf8_DecodeNext(&p), c.codePoint);
    EXPECT_EQ(p, c.text + c.bytes);
    EXPECT_EQ(Utf8_PeekCodePoint(c.text), c.codePoint);
    char out[4] = {};
    ASSERT_EQ(Utf8_EncodeCodePoint(out, c.codePoint), c.bytes);
    EXPECT_EQ(std::string(out, static_cast<size_t>(c.bytes)), c.text);
  }
}

TEST(Utf8, EncodingDropsBitsAboveTwentyOne) {
  char out[4];
  ASSERT_EQ(Utf8_EncodeCodePoint(out, 0x21F600), 4);  // bit 21 is not kept
  EXPECT_EQ(std::string(out, 4), "😀");
}

TEST(Utf8, WriterAppendsAndAdvances) {
  char buffer[16] = {};
  Utf8Writer writer{buffer};
  writer.PutCodePoint('h');
  writer.PutCodePoint(0xE9);
  writer.PutCodePoint(0x1F600);
  EXPECT_EQ(writer.position - buffer, 7);
  EXPECT_STREQ(buffer, "hé😀");
}

// The first byte alone decides a character's length, continuation bytes unexamined.
TEST(Utf8, StrayBytesFollowTheFirstByteRule) {
  EXPECT_EQ(Utf8_CharLength("\x80xyz"), 2);  // 0x80-0x9F: two bytes
  EXPECT_EQ(Utf8_CharLength("\xA0xyz"), 3);  // 0xA0-0xBF: three
  EXPECT_EQ(Utf8_CharLength("\xF8xyz"), 3);  // 0xF8-0xFF: three
  EXPECT_EQ(Utf8_CharLength("\xF0xyz"), 4);
  EXPECT_EQ(Utf8_CharLength(""), 0);
}

// Regression guard: a text cut inside a multi-byte sequence must not be stepped past its end.
TEST(Utf8, CutSequenceEndsAtTheTerminator) {
  const char text[] = "a\xF0\x9F";  // the start of an emoji, then the end
  EXPECT_EQ(Utf8_CharLength(text + 1), 2);
  EXPECT_EQ(Utf8_Next(text + 1), text + 3);
  EXPECT_EQ(Utf8_Skip(text, 10), text + 3);
  const char* p = text + 1;
  Utf8_DecodeNext(&p);
  EXPECT_EQ(p, text + 3);
}

TEST(Utf8, SkipCountsWhatItSteppedOver) {
  const char* text = "h日本😀";
  int64_t skipped = -1;
  EXPECT_EQ(Utf8_Skip(text, 2, &skipped), text + 4);
  EXPECT_EQ(skipped, 2);
  EXPECT_EQ(Utf8_Skip(text, 99, &skipped), text + std::strlen(text));
  EXPECT_EQ(skipped, 4);
  EXPECT_EQ(Utf8_Skip(text, -3, &skipped), text);
  EXPECT_EQ(skipped, 0);
}

TEST(Utf8, PreviousStopsOnNonContinuationBytesAndAtTheBeginning) {
  const char* text = "é😀";
  const char* end = text + std::strlen(text);
  EXPECT_EQ(Utf8_Previous(text, end), text + 2);
  EXPECT_EQ(Utf8_Previous(text, text + 2), text);
  EXPECT_EQ(Utf8_Previous(text, text), text);
  const char* stray = "\x80\x80";
  EXPECT_EQ(Utf8_Previous(stray, stray + 2), stray);
}

TEST(Utf8, LengthCountsBytesThatAreNotContinuations) {
  const struct {
    const char* text;
    int32_t length;
  } cases[] = {
      {"", 0},
      {"héllo", 5},
      {"日本語のテキスト", 8},
      {"a😀b😀c😀d😀e😀", 10},             // longer than one eight-byte word
      {"abcdefghijklmnopqrstuvwxyz0123", 30},  // whole words and a tail
      {"\x80\x80x", 1},                         // stray continuations count nothing
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8_Length(c.text), c.length) << c.text;
  EXPECT_EQ(Utf8_Length(nullptr), 0);
}

TEST(Utf8, WhitespaceIsTheListedCodePoints) {
  const uint32_t spaces[] = {0x09, 0x0A, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x180E, 0x2000, 0x200D,
                             0x2028, 0x2029, 0x202F, 0x205F, 0x2060, 0x3000, 0xFEFF};
  for (uint32_t c : spaces) EXPECT_TRUE(Utf8_IsWhitespaceCodePoint(c)) << std::hex << c;
  const uint32_t others[] = {0x08, 0x0E, 'a', 0x84, 0x1FFF, 0x200E, 0x2030, 0x3001, 0xFEFE, 0};
  for (uint32_t c : others) EXPECT_FALSE(Utf8_IsWhitespaceCodePoint(c)) << std::hex << c;
  EXPECT_TRUE(Utf8_IsWhitespace("\xC2\xA0x"));
  EXPECT_TRUE(Utf8_IsWhitespace("\xE3\x80\x80"));
  EXPECT_FALSE(Utf8_IsWhitespace("x "));
}

TEST(Utf8, CompareNoCaseIgnoresCaseOnly) {
  EXPECT_EQ(Utf8_CompareNoCase("Hello", "hELLO"), 0);
  EXPECT_EQ(Utf8_CompareNoCase("", ""), 0);
  EXPECT_EQ(Utf8_CompareNoCase("日本", "日本"), 0);
  EXPECT_NE(Utf8_CompareNoCase("abc", "abd"), 0);
  EXPECT_NE(Utf8_CompareNoCase("abc", "ab"), 0);
  EXPECT_NE(Utf8_CompareNoCase("ab", "abc"), 0);
  // Regression guard: U+10000 has zero low 16 bits, like the terminator it meets here.
  EXPECT_NE(Utf8_CompareNoCase("\xF0\x90\x80\x80" "a", ""), 0);
}

TEST(Utf8, CompareNLooksAtNCodePoints) {
  EXPECT_EQ(Utf8_CompareN("日本語", "日本人", 2), 0);
  EXPECT_NE(Utf8_CompareN("日本語", "日本人", 3), 0);
  EXPECT_EQ(Utf8_CompareN("ab", "ab", 10), 0);  // both end together
  EXPECT_NE(Utf8_CompareN("ab", "abc", 10), 0);
  EXPECT_NE(Utf8_CompareN("x", "y", 0), 0);  // one pair is compared whatever n is
  EXPECT_LT(Utf8_CompareN("a", "b", 1), 0);
}

TEST(Utf8, FindLastOfTwoWalksBackFromTheTerminator) {
  const char* path = "dir/sub\\日本.txt";
  EXPECT_EQ(Utf8_FindLastOfTwo(path, '/', '\\'), path + 7);
  EXPECT_EQ(Utf8_FindLastOfTwo(path, '/', '/'), path + 3);
  EXPECT_EQ(Utf8_FindLastOfTwo(path, '#', '?'), nullptr);
  // The terminator is tested too.
  EXPECT_EQ(Utf8_FindLastOfTwo(path, '\0', '/'), path + std::strlen(path));
  EXPECT_EQ(Utf8_FindLastOfTwo("", 'a', 'b'), nullptr);
  const char* abc = "abc";
  EXPECT_EQ(Utf8_FindLastOfTwo(abc, 'a', 'x'), abc);  // the first byte is tested last
}

}  // namespace
