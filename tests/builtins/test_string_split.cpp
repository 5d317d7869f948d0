// Splitting into arrays and joining back: one delimiter or several, with and without
// the removal of empty pieces, limited splits, and joins and concatenations of values
// and of array ranges (negative offsets and lengths walk from the end and backwards).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "string_world.h"

using namespace tv;

namespace {

using Strings = std::vector<std::string>;

class StringSplit : public StringWorld {};

TEST_F(StringSplit, SplitAtOneDelimiter) {
  const struct {
    std::vector<BkValue> arguments;
    Strings expected;
  } cases[] = {
      {{Str("a,,b"), Str(",")}, {"a", "", "b"}},
      {{Str("a,,b"), Str(","), Bool(true)}, {"a", "b"}},
      {{Str("a,,b"), Str(","), Bool(false), Real(1)}, {"a", ",b"}},
      {{Str("abc"), Str("")}, {"abc"}},
      {{Str(""), Str(",")}, {""}},
      {{Str(""), Str(","), Bool(true)}, {}},
      {{Str(",a,"), Str(",")}, {"", "a", ""}},
      {{Str("日本😀日本"), Str("😀")}, {"日本", "日本"}},
      {{Str("a--b--c"), Str("--"), Bool(false), Real(2)}, {"a", "b", "c"}},
      {{Str("é©"), Str("\xA9")}, {"é©"}},  // a delimiter matches only at character starts
      {{Str("a b"), Str(" "), Bool(false), Real(0)}, {"a b"}},  // a maximum of 0 splits nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SharedString_Text(c.arguments[0].str));
    const Owned result = CallValues("string_split", c.arguments);
    EXPECT_EQ(Texts(result.v), c.expected);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

// The one-element result holds the first argument as it was passed, not its text.
TEST_F(StringSplit, NothingToSplitGivesTheFirstArgumentItself) {
  const Owned number = CallValues("string_split", {Real(12.5), Str("")});
  ASSERT_EQ(BkValue_Kind(number.v), KIND_ARRAY);
  ASSERT_EQ(number.v.arr->length, 1);
  EXPECT_EQ(BkValue_Kind(number.v.arr->elements[0]), KIND_REAL);
  EXPECT_EQ(number.v.arr->elements[0].real, 12.5);

  const BkValue text = Str("a,b");
  const Owned limited = CallValues("string_split_ext", {text, Array({Str(",")}), Bool(false), Real(-1)});
  ASSERT_EQ(Texts(limited.v), Strings{"a,b"});
  EXPECT_EQ(limited.v.arr->elements[0].str, text.str);
}

TEST_F(StringSplit, SplitAtAnyOfSeveralDelimiters) {
  const struct {
    std::vector<BkValue> arguments;
    Strings expected;
  } cases[] = {
      {{Str("a-b_c"), Array({Str("-"), Str("_")})}, {"a", "b", "c"}},
      {{Str("a-_b"), Array({Str("-"), Str("_")}), Bool(true)}, {"a", "b"}},
      {{Str("a-b_c"), Array({Str("-"), Str("_")}), Bool(false), Real(1)}, {"a", "b_c"}},
      {{Str("a<>b<c"), Array({Str("<"), Str("<>")})}, {"a", ">b", "c"}},  // array order decides
      {{Str("a<>b<c"), Array({Str("<>"), Str("<")})}, {"a", "b", "c"}},
      {{Str("abc"), Array({})}, {"abc"}},
      {{Str("abc"), Array({Str(""), Str("toolong")})}, {"abc"}},
      {{Str("日x本y語"), Array({Str("x"), Str("y")})}, {"日", "本", "語"}},
      {{Str("1a2"), Array({Real(1), Real(2)})}, {"", "a", ""}},  // delimiters by their text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SharedString_Text(c.arguments[0].str));
    EXPECT_EQ(Texts(CallValues("string_split_ext", c.arguments).v), c.expected);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();

  const Owned notAnArray = CallValues("string_split_ext", {Str("a"), Str(",")});
  EXPECT_EQ(Texts(notAnArray.v), Strings{});
  EXPECT_EQ(errors.only(), "string_split_ext :: argument 1 is not an array");
}

TEST_F(StringSplit, JoinsAndConcatenationsOfValues) {
  const struct {
    const char* builtin;
    std::vector<BkValue> arguments;
    const char* expected;
  } cases[] = {
      {"string_join", {Str(", "), Real(1), Str("b")}, "1, b"},
      {"string_join", {Str(", ")}, ""},
      {"string_join", {}, ""},
      {"string_join", {Str("日"), Str("a"), Real(2.5), Undefined()}, "a日2.50日undefined"},
      {"string_concat", {Str("a"), Real(1), Str("é")}, "a1é"},
      {"string_concat", {Real(3)}, "3"},
      {"string_concat", {Str("")}, ""},
      {"string_join_ext", {Str("-"), Array({Str("a"), Str("b"), Str("c")})}, "a-b-c"},
      {"string_join_ext", {Str("-"), Array({Str("a"), Str("b"), Str("c")}), Real(1)}, "b-c"},
      {"string_join_ext", {Str("-"), Array({Str("a"), Str("b"), Str("c")}), Real(-1), Real(-2)}, "c-b"},
      {"string_join_ext", {Str("-"), Array({Str("a"), Str("b"), Str("c")}), Real(0), Real(2)}, "a-b"},
      {"string_join_ext", {Str("-"), Array({})}, ""},
      {"string_join_ext", {Str("-")}, ""},
      {"string_concat_ext", {Array({Str("日"), Real(1), Str("本")})}, "日1本"},
      {"string_concat_ext", {Array({Str("a"), Str("b"), Str("c")}), Real(2), Real(-9)}, "cba"},
      {"string_concat_ext", {Array({Str("a"), Str("b"), Str("c")}), Real(1), Real(1)}, "b"},
      {"string_concat_ext", {Array({Str("a"), Str("b")}), Real(0), Real(0)}, ""},
      {"string_concat_ext", {Array({})}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.builtin + std::string(" -> ") + c.expected);
    EXPECT_EQ(CallValues(c.builtin, c.arguments).text(), c.expected);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(StringSplit, ConcatOfOneStringSharesIt) {
  const BkValue text = Str("日本");
  const Owned result = CallValues("string_concat", {text});
  EXPECT_EQ(result.v.str, text.str);
}

TEST_F(StringSplit, JoinAndConcatReportMisuse) {
  const struct {
    const char* builtin;
    std::vector<BkValue> arguments;
    const char* message;
  } cases[] = {
      {"string_concat", {}, "string_concat :: needs at least 1 argument to operate on"},
      {"string_concat_ext", {Str("a")}, "string_concat_ext :: argument 0 is not an array"},
      {"string_concat_ext", {}, "string_concat_ext :: argument 0 is not an array"},
      {"string_join_ext", {Str("-"), Str("a")}, "string_join_ext :: argument 1 is not an array"},
  };
  for (const auto& c : cases) {
    errors.clear();
    EXPECT_EQ(CallValues(c.builtin, c.arguments).kind(), KIND_UNDEFINED) << c.message;
    EXPECT_EQ(errors.only(), c.message);
  }
}

TEST_F(StringSplit, RangesOutsideTheArrayWarn) {
  const struct {
    const char* builtin;
    std::vector<BkValue> arguments;
    const char* warning;
  } cases[] = {
      {"string_join_ext", {Str("-"), Array({Str("a")}), Real(1)}, "string_join_ext :: index is not within the array bounds.\n"},
      {"string_join_ext", {Str("-"), Array({Str("a")}), Real(-2)}, "string_join_ext :: index is not within the array bounds.\n"},
      {"string_concat_ext", {Array({}), Real(1)}, "string_concat_ext :: index is not within the array bounds.\n"},
      {"string_concat_ext", {Array({Str("a")}), Real(5), Real(1)},
       "string_concat_ext :: index is not within the array bounds.\n"},
  };
  for (const auto& c : cases) {
    DebugConsoleRecorder console;
    EXPECT_EQ(CallValues(c.builtin, c.arguments).kind(), KIND_UNDEFINED) << c.warning;
    EXPECT_NE(console.text.find(c.warning), std::string::npos) << console.text;
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

}  // namespace
