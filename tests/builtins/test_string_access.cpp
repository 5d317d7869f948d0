// Characters and bytes by position: 1-based character positions over multi-byte text,
// positions below 1, positions and counts past the end, empty texts, and the byte
// builtins that count bytes instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "string_world.h"

using namespace tv;

namespace {

class StringAccess : public StringWorld {};

struct TextCase {
  const char* builtin;
  std::vector<const char*> texts;
  std::vector<double> numbers;
  const char* expected;
};

TEST_F(StringAccess, TextResultsByCharacterPosition) {
  const TextCase cases[] = {
      {"string_char_at", {"héllo"}, {2}, "é"},
      {"string_char_at", {"abc"}, {0}, "a"},
      {"string_char_at", {"abc"}, {1}, "a"},
      {"string_char_at", {"abc"}, {4}, ""},
      {"string_char_at", {"日本😀"}, {3}, "😀"},
      {"string_char_at", {""}, {1}, ""},
      {"string_copy", {"hello"}, {2, 3}, "ell"},
      {"string_copy", {"hello"}, {2, -1}, ""},
      {"string_copy", {"héllo"}, {2, 2}, "él"},
      {"string_copy", {"日本語"}, {0, 2}, "日本"},
      {"string_copy", {"abc"}, {4, 1}, ""},
      {"string_copy", {"a😀c"}, {2, 99}, "😀c"},
      {"string_copy", {""}, {1, 5}, ""},
      {"string_delete", {"hello"}, {2, 2}, "hlo"},
      {"string_delete", {"hello"}, {-1, 1}, "hell"},
      {"string_delete", {"hello"}, {1, -1}, "ello"},
      {"string_delete", {"hello"}, {0, 2}, "llo"},
      {"string_delete", {"hello"}, {3, 99}, "he"},
      {"string_delete", {"hello"}, {3, -99}, "lo"},
      {"string_delete", {"héllo"}, {2, 1}, "hllo"},
      {"string_delete", {"日本語"}, {-2, -2}, "語"},
      {"string_delete", {"a😀b"}, {2, 0}, "a😀b"},
      {"string_insert", {"X", "abc"}, {0}, "Xabc"},
      {"string_insert", {"X", "abc"}, {99}, "abcX"},
      {"string_insert", {"😀", "日本"}, {2}, "日😀本"},
      {"string_insert", {"", "abc"}, {2}, "abc"},
      {"string_insert", {"é", ""}, {1}, "é"},
      {"string_set_byte_at", {"abc"}, {2, 0x42}, "aBc"},
      {"string_set_byte_at", {"abc"}, {2, 0x142}, "aBc"},  // the low 8 bits
      {"string_set_byte_at", {"abc"}, {2, 0}, "a"},        // a zero byte ends the text
      {"string_set_byte_at", {"é"}, {2, 0xA8}, "è"},       // bytes, not characters
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string(c.builtin) + " of " + c.texts.back());
    EXPECT_EQ(TextOf(c.builtin, c.texts, c.numbers), c.expected);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

struct CharacterNumberCase {
  const char* builtin;
  const char* text;
  std::vector<double> numbers;
  double expected;
};

TEST_F(StringAccess, NumberResultsCountCharactersOrBytes) {
  const CharacterNumberCase cases[] = {
      {"string_length", "héllo", {}, 5},
      {"string_length", "", {}, 0},
      {"string_length", "日本😀", {}, 3},
      {"string_byte_length", "héllo", {}, 6},
      {"string_byte_length", "😀", {}, 4},
      {"string_byte_at", "héllo", {2}, 0xC3},
      {"string_byte_at", "abc", {0}, 'a'},
      {"string_byte_at", "abc", {99}, 'c'},  // limited to the last byte
      {"string_byte_at", "", {1}, 0},
      {"string_ord_at", "abc", {4}, 0},  // one past the end
      {"string_ord_at", "abc", {5}, -1},
      {"string_ord_at", "abc", {-5}, 'a'},
      {"string_ord_at", "héllo", {2}, 0xE9},
      {"string_ord_at", "x😀", {2}, 0x1F600},
      {"string_ord_at", "", {1}, 0},
      {"string_ord_at", "", {2}, -1},
  };
  for (const CharacterNumberCase& c : cases) {
    SCOPED_TRACE(std::string(c.builtin) + " of " + c.text);
    EXPECT_EQ(NumberOf(c.builtin, {c.text}, c.numbers), c.expected);
  }
}

TEST_F(StringAccess, SetByteOutsideTheTextReportsAndGivesTheCopy) {
  for (double position : {0.0, 4.0, -3.0}) {
    errors.clear();
    EXPECT_EQ(TextOf("string_set_byte_at", {"abc"}, {position, 65}), "abc") << position;
    EXPECT_EQ(errors.only(), "string_set_byte_at : index beyond end of string");
  }
}

TEST_F(StringAccess, DeleteOutsideTheTextWarnsAndGivesTheCopy) {
  const struct {
    const char* text;
    double position;
  } cases[] = {{"hello", 6}, {"hello", -6}, {"", 1}, {"", 0}, {"日本", 3}};
  for (const auto& c : cases) {
    DebugConsoleRecorder console;
    EXPECT_EQ(TextOf("string_delete", {c.text}, {c.position, 1}), c.text) << c.position;
    EXPECT_NE(console.text.find("string_delete :: index is not within the string bounds.\n"), std::string::npos)
        << console.text;
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

// Positions and counts far outside any text step no further than its end.
TEST_F(StringAccess, ExtremePositionsAndCountsStayInsideTheText) {
  for (double position : {-2147483648.0, 2147483647.0}) {
    for (double count : {-2147483648.0, 2147483647.0}) {
      SCOPED_TRACE(std::to_string(position) + " " + std::to_string(count));
      EXPECT_EQ(TextOf("string_copy", {"日本"}, {position, count}), position < 0 && count > 0 ? "日本" : "");
      EXPECT_EQ(TextOf("string_char_at", {"日本"}, {position}), position < 0 ? "日" : "");
      EXPECT_EQ(TextOf("string_insert", {"x", "日本"}, {position}), position < 0 ? "x日本" : "日本x");
      DebugConsoleRecorder console;
      EXPECT_EQ(TextOf("string_delete", {"日本"}, {position, count}), "日本");
    }
  }
}

// A text whose last character is cut short ends at its terminator, whatever its first
// byte announced.
TEST_F(StringAccess, CutLastCharacterIsReadOnlyUpToTheEnd) {
  const char* cut = "ab\xE6\x97";  // the first two bytes of a three-byte character
  EXPECT_EQ(TextOf("string_char_at", {cut}, {3}), "\xE6\x97");
  EXPECT_EQ(TextOf("string_copy", {cut}, {2, 5}), "b\xE6\x97");
  EXPECT_EQ(NumberOf("string_ord_at", {cut}, {4}), 0);
  EXPECT_EQ(TextOf("string_insert", {"!", cut}, {9}), std::string(cut) + "!");
}

}  // namespace
