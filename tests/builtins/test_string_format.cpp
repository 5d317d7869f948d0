// Conversion to text and formatting: `string` and "@@string@@" of every kind (reals as
// whole numbers or with two decimals), the "{i}" placeholders with and without brace
// escaping, `string_ext` over an array, `string_format`'s fixed-point layout, and the
// direct call compiled code makes for string conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runner/script/calls.h"
#include "string_world.h"

using namespace tv;

namespace {

class StringFormat : public StringWorld {};

TEST_F(StringFormat, RealsPrintWholeOrWithTwoDecimals) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* expected;
  } cases[] = {
      {2, "2"},           {-7, "-7"},         {0, "0"},       {-0.0, "0"},
      {3.14159, "3.14"},  {1.5, "1.50"},      {0.1 + 0.2, "0.30"}, {-2.71828, "-2.72"},
      {1e18, "1000000000000000000"},          {9007199254740993.0, "9007199254740992"},
      {1e20, "100000000000000000000.00"},  // past the 64-bit integers: two decimals
      {std::nan(""), "NaN"}, {inf, "inf"},    {-inf, "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CallValues("string", {Real(c.value)}).text(), c.expected) << c.value;
    EXPECT_EQ(CallValues("@@string@@", {Real(c.value)}).text(), c.expected) << c.value;
  }
  const std::string huge = CallValues("string", {Real(1e300)}).text();
  EXPECT_EQ(huge.size(), 304u);
  EXPECT_EQ(huge.substr(huge.size() - 3), ".00");
}

TEST_F(StringFormat, OtherKindsPrintTheirTextForm) {
  const struct {
    BkValue value;
    const char* expected;
  } cases[] = {
      {Int32(-12), "-12"},
      {Int64(1234567890123), "1234567890123"},
      {Bool(true), "1"},
      {Bool(false), "0"},
      {Undefined(), "undefined"},
      {Array({Real(1), Str("a"), Real(1.5)}), "[ 1,\"a\",1.50 ]"},
      {Array({}), "[  ]"},
  };
  for (const auto& c : cases) EXPECT_EQ(CallValues("string", {c.value}).text(), c.expected);
  // Values after a first argument that is not a string are ignored.
  EXPECT_EQ(CallValues("string", {Real(5), Str("x")}).text(), "5");
  // With nothing to convert the result is the empty string.
  EXPECT_EQ(CallValues("string", {}).text(), "");
}

TEST_F(StringFormat, LoneStringIsShared) {
  const BkValue text = Str("{0} 日本");
  const Owned result = CallValues("string", {text});
  ASSERT_EQ(result.kind(), KIND_STRING);
  EXPECT_EQ(result.v.str, text.str);
  EXPECT_EQ(text.str->refCount, 2);
}

TEST_F(StringFormat, PlaceholdersTakeTheTextsOfTheFollowingValues) {
  const struct {
    std::vector<BkValue> arguments;
    const char* escaped;    // string
    const char* unescaped;  // @@string@@
  } cases[] = {
      {{Str("{0} and {1}"), Str("a"), Real(2)}, "a and 2", "a and 2"},
      {{Str("{{0}}"), Real(1)}, "{0}", "{{0}}"},
      {{Str("{{x}}")}, "{{x}}", "{{x}}"},
      {{Str("{2}"), Str("a")}, "{2}", "{2}"},
      {{Str("{0}{1}"), Str("a"), Str("b")}, "ab", "ab"},
      {{Str("x{0}y"), Real(5)}, "x5y", "x5y"},
      {{Str("é{0}日{0}"), Str("😀")}, "é😀日😀", "é😀日😀"},
      {{Str("{0}"), Str("{1}"), Str("x")}, "{1}", "{1}"},  // inserted texts are not rescanned
      {{Str("{01}{0 }"), Str("a")}, "{01}{0 }", "{01}{0 }"},
      {{Str("}}{{"), Real(1)}, "}{", "}}{{"},
      {{Str("{{{0}"), Real(1)}, "{1", "{{1"},
      {{Str("{0"), Real(1)}, "{0", "{0"},
      {{Str("{"), Real(1)}, "{", "{"},
      {{Str(""), Real(1)}, "", ""},
      {{Str("{0}"), Real(1.5)}, "1.50", "1.50"},
      {{Str("[{0}]"), Array({Str("q")})}, "[[ \"q\" ]]", "[[ \"q\" ]]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SharedString_Text(c.arguments[0].str));
    EXPECT_EQ(CallValues("string", c.arguments).text(), c.escaped);
    EXPECT_EQ(CallValues("@@string@@", c.arguments).text(), c.unescaped);
  }
}

// Placeholder texts are made for as many arguments as a call has, past three digits too.
TEST_F(StringFormat, PlaceholdersReachEveryArgumentOfALongCall) {
  std::vector<BkValue> arguments = {Str("{0}|{999}|{1000}|{1001}")};
  for (int i = 0; i < 1001; ++i) arguments.push_back(Real(i));
  EXPECT_EQ(CallValues("string", arguments).text(), "0|999|1000|{1001}");
}

TEST_F(StringFormat, StringExtFillsPlaceholdersFromAnArray) {
  EXPECT_EQ(CallValues("string_ext", {Str("{0}-{1}-{0}"), Array({Str("日本"), Real(2.25)})}).text(), "日本-2.25-日本");
  EXPECT_EQ(CallValues("string_ext", {Str("{{0}} {0}"), Array({Real(7)})}).text(), "{0} 7");
  // No elements: the format comes back unchanged, doubled braces included.
  EXPECT_EQ(CallValues("string_ext", {Str("{{0}}"), Array({})}).text(), "{{0}}");
  EXPECT_TRUE(errors.empty()) << errors.only();

  const struct {
    std::vector<BkValue> arguments;
    const char* message;
  } failures[] = {
      {{Real(5), Array({})}, "string_ext :: argument 0 is not a string"},
      {{Str("{0}"), Str("a")}, "string_ext :: argument 1 is not an array"},
      {{Str("{0}")}, "string_ext :: argument 1 is not an array"},
  };
  for (const auto& f : failures) {
    errors.clear();
    EXPECT_EQ(CallValues("string_ext", f.arguments).kind(), KIND_UNDEFINED);
    EXPECT_EQ(errors.only(), f.message);
  }
}

TEST_F(StringFormat, StringFormatPadsToTotalPlusDecimals) {
  const struct {
    BkValue value;
    double total;
    double decimals;
    const char* expected;
  } cases[] = {
      {Real(3.14159), 5, 2, "    3.14"},  // width 5 + 2 + 1
      {Real(7), 3, 0, "  7"},
      {Str("x"), 5, 2, "x"},  // a string comes back unchanged
      {Real(-3.46), 3, 1, " -3.5"},
      {Real(123456), 2, 0, "123456"},  // never cut to the width
      {Real(0), 0, 3, "0.000"},
      {Real(-1), -5, -2, "-1"},  // negative total and decimals count as 0
      {Real(2.75), 1, 1, "2.8"},
      {Str("12"), 4, 1, "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(CallValues("string_format", {c.value, Real(c.total), Real(c.decimals)}).text(), c.expected);
  }
  // A number written as text is read as a number.
  const Owned fromText = CallValues("string_format", {Int32(12), Str("4"), Real(1)});
  EXPECT_EQ(fromText.text(), "  12.0");
  EXPECT_TRUE(errors.empty()) << errors.only();
}

// Compiled code converts to text through a direct call: the result's old value is
// released, and the running builtin stays whatever it was.
TEST_F(StringFormat, DirectConversionCallLeavesTheCurrentBuiltinAlone) {
  BkValue format = Str("{{0}}:{0}");
  BkValue number = Real(4);
  BkValue* arguments[] = {&format, &number};
  Owned result(Str("old"));
  BuiltinEntry* before = g_CurrentBuiltin;
  CallStringFormatBuiltin(nullptr, nullptr, &result.v, 2, arguments);
  EXPECT_EQ(g_CurrentBuiltin, before);
  EXPECT_EQ(result.text(), "{{0}}:4");
}

}  // namespace
