// Number to text (the shortest digits that read back exactly, laid out in plain or
// exponent notation) and the character classes the number parser uses.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "runner/value/object_protocol.h"

namespace {

std::string Format(double x, int32_t digits = 0, int32_t size = 256) {
  char buffer[256];
  const char* end = Number_FormatShortest(buffer, x, digits, size);
  if (!end) return "<null>";
  EXPECT_EQ(*end, '\0');
  return std::string(static_cast<const char*>(buffer), end);
}

TEST(NumberText, ShortestDigitsInPlainOrExponentLayout) {
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {100, "100"},
      {123.456, "123.456"},
      {-2.5, "-2.5"},
      {0.30000000000000004, "0.30000000000000004"},
      {9007199254740993.0, "9007199254740992"},
      {1e20, "100000000000000000000"},
      {1.5e21, "1500000000000000000000"},  // k = 22 is not above m + 20 = 22
      {1e21, "1e+21"},
      {1.23e27, "1.23e+27"},
      {0.000001, "0.000001"},
      {1.2345e-6, "0.0000012345"},
      {1e-7, "1e-7"},
      {-3.5e-9, "-3.5e-9"},
      {5e-324, "5e-324"},
      {DBL_MAX, "1.7976931348623157e+308"},
      {0.0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.x), c.text) << c.text;
}

TEST(NumberText, RequestedDigitsAreCorrectlyRoundedWithoutTrailingZeros) {
  const struct {
    double x;
    int32_t digits;
    const char* text;
  } cases[] = {
      {1.0 / 3.0, 5, "0.33333"},
      {2.5, 1, "2"},  // an exact tie rounds to even
      {3.5, 1, "4"},
      {1234.5678, 2, "1200"},
      {0.5, 3, "0.5"},
      {0.1, 20, "0.10000000000000000555"},
      {1e21, 3, "1e+21"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.x, c.digits), c.text) << c.text;
}

TEST(NumberText, TooSmallBuffersGiveNull) {
  EXPECT_EQ(Format(1e20, 0, 10), "<null>") << "21 digits do not fit 10 bytes";
  EXPECT_EQ(Format(0.5, 0, 10), "0.5");
  EXPECT_EQ(Format(0.5, 20, 25), "<null>") << "below the digits asked for plus ten";
}

TEST(NumberText, TheTwoStagesSeparately) {
  char digits[32];
  int32_t exponent = 0;
  ASSERT_EQ(Number_ShortestDigits(123.456, 0, digits, &exponent), 6);
  EXPECT_EQ(std::string(digits, 6), "123456");
  EXPECT_EQ(exponent, 3);
  ASSERT_EQ(Number_ShortestDigits(-0.001, 0, digits, &exponent), 1);
  EXPECT_EQ(digits[0], '1');
  EXPECT_EQ(exponent, -2);

  char text[32];
  const char* end = Number_LayoutDigits(text, sizeof text, true, "12", 2, -6);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(text), end), "-1.2e-7");
  EXPECT_EQ(Number_LayoutDigits(text, 4, false, "12345", 5, 5), nullptr);
}

TEST(NumberText, NonFiniteMeansAllExponentBitsSet) {
  EXPECT_TRUE(Real_IsNonFinite(std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(Real_IsNonFinite(-std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(Real_IsNonFinite(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(Real_IsNonFinite(DBL_MAX));
  EXPECT_FALSE(Real_IsNonFinite(5e-324));
  EXPECT_FALSE(Real_IsNonFinite(-0.0));
}

TEST(CharClasses, DigitsOfARadix) {
  const struct {
    char c;
    int32_t radix;
    bool digit;
  } cases[] = {
      {'0', 2, true}, {'1', 2, true},  {'2', 2, false}, {'9', 10, true}, {'a', 10, false},
      {'f', 16, true}, {'F', 16, true}, {'g', 16, false}, {'z', 36, true}, {'Z', 36, true},
      {'-', 36, false}, {'0', 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Char_IsDigitOfRadix(static_cast<unsigned char>(c.c), c.radix), c.digit) << c.c << " radix " << c.radix;
}

TEST(CharClasses, WhiteSpaceIncludesSeparatorsFormatsAndSpacingMarks) {
  const struct {
    uint32_t codePoint;
    bool space;
  } cases[] = {
      {0x09, true},    {0x0D, true},     {0x20, true},    {0xA0, true},     {0x2028, true},
      {0x85, false},   {'A', false},     {0x00, false},   {0x1680, true},   {0x3000, true},   // Zs
      {0x2029, true},  {0x00AD, true},   {0xFEFF, true},  {0x200B, true},   // Zp, Cf
      {0x0903, true},  {0x0301, false},  // Mc counts, Mn does not
      {0xD800, true},  {0xE000, true},   {0x10FFFD, true},  // Cs, Co
      {0x4E00, false}, {0x1F600, false}, {0x0378, false}, {0x110000, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Char_IsJSWhiteSpace(c.codePoint), c.space) << std::hex << c.codePoint;
}

TEST(CharClasses, GeneralCategoriesFromTheBuiltInTable) {
  EXPECT_EQ(Unicode_GeneralCategory('A'), UCAT_Lu);
  EXPECT_EQ(Unicode_GeneralCategory('z'), UCAT_Ll);
  EXPECT_EQ(Unicode_GeneralCategory('7'), UCAT_Nd);
  EXPECT_EQ(Unicode_GeneralCategory(0x4E00), UCAT_Lo);
  EXPECT_EQ(Unicode_GeneralCategory(0x20AC), UCAT_Sc);
  EXPECT_EQ(Unicode_GeneralCategory(0x0378), UCAT_Cn) << "unassigned";
  EXPECT_EQ(Unicode_GeneralCategory(0x10FFFF), UCAT_Cn);
  EXPECT_EQ(Unicode_GeneralCategory(0x7FFFFFFF), UCAT_Cn);
}

}  // namespace
