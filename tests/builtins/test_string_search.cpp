// Searching and replacing: 1-based character positions of matches in multi-byte text,
// searches from a start position forwards and backwards, overlapping counts, prefix
// and suffix tests, and replacement of the first or of every occurrence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "string_world.h"

using namespace tv;

namespace {

class StringSearch : public StringWorld {};

struct SearchCase {
  const char* builtin;
  const char* search;
  const char* text;
  std::vector<double> start;
  double expected;
};

TEST_F(StringSearch, PositionsCountCharactersFromOne) {
  const SearchCase cases[] = {
      {"string_pos", "", "abc", {}, 1},
      {"string_pos", "", "", {}, 1},
      {"string_pos", "b", "abc", {}, 2},
      {"string_pos", "abcd", "abc", {}, 0},
      {"string_pos", "x", "", {}, 0},
      {"string_pos", "本", "日本日本", {}, 2},
      {"string_pos", "😀", "é😀", {}, 2},
      {"string_pos", "l", "héllo", {}, 3},
      {"string_pos", "\xA9", "é©", {}, 0},  // a match must start at a character start
      {"string_pos_ext", "a", "abca", {2}, 4},
      {"string_pos_ext", "a", "abca", {0}, 1},
      {"string_pos_ext", "a", "abca", {-1}, 0},
      {"string_pos_ext", "a", "abca", {5}, 0},
      {"string_pos_ext", "本", "日本日本", {3}, 4},
      {"string_pos_ext", "", "abc", {10}, 10},  // the count starts where it was asked to
      {"string_last_pos", "a", "abca", {}, 4},
      {"string_last_pos", "本", "日本日本", {}, 4},
      {"string_last_pos", "日本", "日本日本", {}, 3},
      {"string_last_pos", "x", "abc", {}, 0},
      {"string_last_pos", "", "abc", {}, 3},
      {"string_last_pos", "", "", {}, 0},
      {"string_last_pos", "abcd", "abc", {}, 0},
      {"string_last_pos_ext", "a", "abca", {3}, 1},
      {"string_last_pos_ext", "a", "abca", {99}, 4},
      {"string_last_pos_ext", "a", "abca", {0}, 1},
      {"string_last_pos_ext", "a", "abca", {-1}, 0},
      {"string_last_pos_ext", "é", "éaéa", {2}, 1},
      {"string_last_pos_ext", "x", "", {1}, 0},
      {"string_count", "aa", "aaaa", {}, 3},  // occurrences overlap
      {"string_count", "", "日本😀", {}, 3},  // an empty search counts characters
      {"string_count", "", "", {}, 0},
      {"string_count", "é", "éaéaé", {}, 3},
      {"string_count", "abcd", "abc", {}, 0},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(std::string(c.builtin) + "('" + c.search + "', '" + c.text + "')");
    EXPECT_EQ(NumberOf(c.builtin, {c.search, c.text}, c.start), c.expected);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(StringSearch, PrefixAndSuffixTestsCompareBytes) {
  const struct {
    const char* builtin;
    const char* text;
    const char* affix;
    bool expected;
  } cases[] = {
      {"string_starts_with", "日本語", "日本", true},  {"string_starts_with", "日本語", "本", false},
      {"string_starts_with", "ab", "abc", false},     {"string_starts_with", "abc", "", true},
      {"string_starts_with", "", "", true},           {"string_ends_with", "日本語", "語", true},
      {"string_ends_with", "日本語", "本", false},     {"string_ends_with", "ab", "xab", false},
      {"string_ends_with", "é", "\xA9", true},        {"string_ends_with", "", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.builtin) + "('" + c.text + "', '" + c.affix + "')");
    const Owned result = CallText(c.builtin, {c.text, c.affix});
    EXPECT_EQ(result.kind(), KIND_BOOL);
    EXPECT_EQ(result.v.real != 0, c.expected);
  }
}

TEST_F(StringSearch, ReplaceFirstOrEveryOccurrence) {
  const struct {
    const char* builtin;
    const char* text;
    const char* search;
    const char* replacement;
    const char* expected;
  } cases[] = {
      {"string_replace", "aXbXc", "X", "--", "a--bXc"},
      {"string_replace_all", "aXbXc", "X", "--", "a--b--c"},
      {"string_replace_all", "aaa", "aa", "b", "ba"},  // matches do not overlap
      {"string_replace_all", "日本日本", "本", "😀", "日😀日😀"},
      {"string_replace_all", "héllo", "é", "e", "hello"},
      {"string_replace_all", "abc", "", "x", "abc"},
      {"string_replace_all", "", "a", "x", ""},
      {"string_replace_all", "abc", "abcd", "x", "abc"},
      {"string_replace_all", "aaaa", "a", "", ""},
      {"string_replace", "日本", "日本", "", ""},
      {"string_replace_all", "é©", "\xA9", "x", "é©"},  // only at character starts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.builtin) + "('" + c.text + "', '" + c.search + "')");
    EXPECT_EQ(TextOf(c.builtin, {c.text, c.search, c.replacement}), c.expected);
  }
}

// The output starts at 256 bytes and doubles: results far past that come out whole.
TEST_F(StringSearch, ReplaceGrowsItsOutputPastTheFirstBlock) {
  std::string text, expected;
  for (int i = 0; i < 500; ++i) {
    text += "a,";
    expected += "a;;;";
  }
  EXPECT_EQ(TextOf("string_replace_all", {text.c_str(), ",", ";;;"}), expected);
}

}  // namespace
