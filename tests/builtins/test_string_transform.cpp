// Texts made from other texts: case conversion and character filters (C locale, so only
// ASCII letters change and multi-byte characters pass through whole or not at all),
// repetition, "#" line breaks, and trimming white space or listed strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "string_world.h"

using namespace tv;

namespace {

class StringTransform : public StringWorld {};

TEST_F(StringTransform, CharacterByCharacterResults) {
  const struct {
    const char* builtin;
    const char* text;
    std::vector<double> numbers;
    const char* expected;
  } cases[] = {
      {"string_upper", "héllo wörld 日本", {}, "HéLLO WöRLD 日本"},
      {"string_lower", "HÉLLO Ab😀", {}, "hÉllo ab😀"},
      {"string_upper", "", {}, ""},
      {"string_letters", "a1é2b日c😀", {}, "abc"},
      {"string_digits", "a1é2b日3", {}, "123"},
      {"string_lettersdigits", "a1 é-2_b!", {}, "a12b"},
      {"string_digits", "", {}, ""},
      {"string_repeat", "ab", {3}, "ababab"},
      {"string_repeat", "日本", {2}, "日本日本"},
      {"string_repeat", "ab", {0}, ""},
      {"string_repeat", "ab", {-4}, ""},
      {"string_repeat", "", {1000}, ""},
      {"string_hash_to_newline", "a#b\\#c", {}, "a\r\nb#c"},
      {"string_hash_to_newline", "#日本#", {}, "\r\n日本\r\n"},
      {"string_hash_to_newline", "\\\\#", {}, "\\#"},  // the second backslash marks the "#"
      {"string_hash_to_newline", "\\x#", {}, "\\x\r\n"},  // a backslash marks only the next character
      {"string_hash_to_newline", "\\", {}, "\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.builtin) + " of " + c.text);
    EXPECT_EQ(TextOf(c.builtin, {c.text}, c.numbers), c.expected);
  }
}

// Every character is decoded and written again, so a code point beyond 16 bits passes
// through unchanged.
TEST_F(StringTransform, CaseConversionKeepsCodePointsAboveSixteenBits) {
  EXPECT_EQ(TextOf("string_lower", {"A𝐀B"}), "a𝐀b");
  EXPECT_EQ(TextOf("string_upper", {"a𝐚b"}), "A𝐚B");
}

TEST_F(StringTransform, TrimsWhitespaceAtEitherEnd) {
  const char* padded = "\t hi there \xC2\xA0\xE3\x80\x80";  // tab, space ... space, U+00A0, U+3000
  EXPECT_EQ(TextOf("string_trim", {padded}), "hi there");
  EXPECT_EQ(TextOf("string_trim_start", {padded}), "hi there \xC2\xA0\xE3\x80\x80");
  EXPECT_EQ(TextOf("string_trim_end", {padded}), "\t hi there");
  EXPECT_EQ(TextOf("string_trim", {" \xE2\x80\x83 "}), "");  // only white space
  EXPECT_EQ(TextOf("string_trim", {""}), "");
  EXPECT_EQ(TextOf("string_trim", {"日本"}), "日本");
}

TEST_F(StringTransform, TrimsListedStringsInArrayOrder) {
  const struct {
    const char* builtin;
    const char* text;
    std::vector<const char*> list;
    const char* expected;
  } cases[] = {
      {"string_trim_start", "xxyhi", {"x", "y"}, "hi"},
      {"string_trim_end", "hixyx", {"x", "y"}, "hi"},
      {"string_trim", "xyhiyx", {"x", "y"}, "hi"},
      {"string_trim", "日本語日", {"日"}, "本語"},
      {"string_trim_start", "abab!", {"ab", "a"}, "!"},
      {"string_trim_start", "aab", {"ab", "a"}, ""},  // "a", then "ab"
      {"string_trim", "xx", {"x"}, ""},
      {"string_trim", "hi", {}, "hi"},
      {"string_trim", "--hi--", {"", "-"}, "hi"},  // empty entries never match
      {"string_trim_end", "é", {"\xA9"}, "\xC3"},  // bytes, not characters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.builtin) + " of " + c.text);
    EXPECT_EQ(CallValues(c.builtin, {Str(c.text), StringArray(c.list)}).text(), c.expected);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(StringTransform, TrimReportsItsOwnMisuse) {
  const struct {
    const char* builtin;
    std::vector<BkValue> arguments;
    const char* message;
  } cases[] = {
      {"string_trim", {}, "string_trim :: function expects either 1 or 2 arguments"},
      {"string_trim_start", {Str("a"), Array({}), Real(1)}, "string_trim_start:: function expects either 1 or 2 arguments"},
      {"string_trim_end", {}, "string_trim_end :: function expects either 1 or 2 arguments"},
      {"string_trim", {Str("a"), Array({Str("x"), Real(1)})}, "string_trim :: argument1 should be an array of strings"},
      {"string_trim_start", {Str("a"), Array({Undefined()})}, "string_trim_start :: argument1 should be an array of strings"},
      {"string_trim_end", {Str("a"), Array({Array({})})}, "string_trim_end :: argument1 should be an array of strings"},
      {"string_trim", {Str("a"), Str("x")}, "string_trim :: argument 1 is not an array"},
  };
  for (const auto& c : cases) {
    errors.clear();
    EXPECT_EQ(CallValues(c.builtin, c.arguments).kind(), KIND_UNDEFINED) << c.message;
    EXPECT_EQ(errors.only(), c.message);
  }
}

}  // namespace
