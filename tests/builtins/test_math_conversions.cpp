// The conversion builtins: real, bool, int64 and ptr through the value conversions, and
// the character builtins chr, ansi_char and ord on UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "builtins/test_math_world.h"

using tv::Owned;
using tv::Real;
using tv::Undefined;

namespace {

class MathConversions : public MathWorld {
 protected:
  static std::string Bytes(const Owned& r) {
    EXPECT_EQ(r.kind(), KIND_STRING);
    return r.kind() == KIND_STRING ? std::string(SharedString_Text(r.v.str)) : "<not a string>";
  }
};

TEST_F(MathConversions, ChrEncodesCodePointsAsUtf8) {
  const struct {
    double codePoint;
    std::string bytes;
  } cases[] = {
      {0, ""},
      {65, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xD800, "\xED\xA0\x80"},  // surrogates are not refused
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0x3FFFFF, "\xF7\xBF\xBF\xBF"},  // bits above 20 are dropped
  };
  for (const auto& c : cases) EXPECT_EQ(Bytes(Call("chr", {Real(c.codePoint)})), c.bytes) << c.codePoint;
}

TEST_F(MathConversions, OrdDecodesTheFirstSequenceWithoutValidation) {
  const struct {
    const char* text;
    double codePoint;
  } cases[] = {
      {"", 0},
      {"A", 65},
      {"\xC3\xA9t\xC3\xA9", 0xE9},
      {"\xE2\x82\xAC", 0x20AC},
      {"\xF0\x9F\x98\x80", 0x1F600},
      {"\xE9", 0x9},          // a lone Latin-1 byte: a cut-short three-byte sequence
      {"\xF0\x9F", 0x1F},     // cut short by the end of the text
      {"\x80\x80", 0},        // a continuation byte as lead starts a two-byte sequence
  };
  for (const auto& c : cases) EXPECT_EQ(Number(Call("ord", {Str(c.text)})), c.codePoint) << c.text;
  // Other kinds give their text form first.
  EXPECT_EQ(Number(Call("ord", {Real(7)})), '7');
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(MathConversions, OrdReadsBackWhatChrWrites) {
  for (double c : {1.0, 65.0, 255.0, 937.0, 65533.0, 128640.0, 1114111.0}) {
    const Owned text = Call("chr", {Real(c)});
    EXPECT_EQ(Number(Call("ord", {text.v})), c);
  }
}

TEST_F(MathConversions, AnsiCharIsOneUnencodedByte) {
  EXPECT_EQ(Bytes(Call("ansi_char", {Real(233)})), "\xE9");
  EXPECT_EQ(Bytes(Call("ansi_char", {Real(65 + 256)})), "A") << "modulo 256";
  EXPECT_EQ(Bytes(Call("ansi_char", {Real(-23)})), "\xE9");
  EXPECT_EQ(Bytes(Call("ansi_char", {Real(0)})), "");
  EXPECT_EQ(Bytes(Call("ansi_char", {Real(512)})), "");
}

TEST_F(MathConversions, RealBoolInt64AndPtrGiveTheirKinds) {
  const Owned fromText = Call("real", {Str("12.5")});
  EXPECT_EQ(Number(fromText), 12.5);
  const Owned fromInt64 = Call("real", {Int64(1)});
  EXPECT_EQ(Number(fromInt64), 1.0);
  const Owned nan = Call("real", {Real(std::nan(""))});
  EXPECT_TRUE(std::isnan(Number(nan))) << "a number comes back unchanged";

  const Owned truth = Call("bool", {Real(0.6)});
  EXPECT_TRUE(Bool(truth));
  EXPECT_FALSE(Bool(Call("bool", {Real(0.5)})));

  const Owned big = Call("int64", {Real(1e15)});
  ASSERT_EQ(big.kind(), KIND_INT64);
  EXPECT_EQ(big.v.i64, 1000000000000000);

  const Owned hex = Call("ptr", {Str("ff")});
  ASSERT_EQ(hex.kind(), KIND_PTR);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(hex.v.ptr), 255u);
  const Owned truncated = Call("ptr", {Real(-7.9)});
  EXPECT_EQ(reinterpret_cast<intptr_t>(truncated.v.ptr), -7);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(MathConversions, ConversionsReportWhatTheValueConversionsReport) {
  const Owned fromUndefined = Call("ptr", {Undefined()});
  EXPECT_EQ(errors.only(), "PTR argument is undefined");
  ASSERT_EQ(fromUndefined.kind(), KIND_PTR);
  EXPECT_EQ(fromUndefined.v.ptr, nullptr);
  errors.clear();
  EXPECT_EQ(Number(Call("real", {Str("twelve")})), 0.0);
  EXPECT_EQ(errors.only(), "unable to convert string \"twelve\" to number");
  errors.clear();
  Call("bool", {Array({})});
  EXPECT_EQ(errors.only(), "bool argument is array");
}

}  // namespace
