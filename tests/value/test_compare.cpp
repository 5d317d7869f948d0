// The three-way comparison of compiled code, rule by rule, and the relational tests
// built on it.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/test_values.h"
#include "runner/value/object.h"
#include "runner/value/operators.h"
#include "support/error_capture.h"

using namespace tv;

namespace {

struct CompareCase {
  const char* name;
  BkValue left;
  BkValue right;
  bool report;
  int expected;
  std::string message;  // "" for none
};

class CompareTest : public ::testing::Test {
 protected:
  void TearDown() override {
    g_CompareEpsilon = 0.00001;
    g_StrictNumberParsing = true;
  }
  void Check(std::initializer_list<CompareCase> cases) {
    for (const CompareCase& c : cases) {
      errors.clear();
      EXPECT_EQ(BkValue_Compare(c.left, c.right, g_CompareEpsilon, c.report), c.expected) << c.name;
      EXPECT_EQ(errors.empty() ? "" : errors.only(), c.message) << c.name;
    }
  }
  ErrorCapture errors;
  ValueKeeper keep;
};

TEST_F(CompareTest, NumbersAndBools) {
  Check({
      {"0.1 + 0.2 equals 0.3 within epsilon", Real(0.1 + 0.2), Real(0.3), false, 0, ""},
      {"1 and 1.00002 differ", Real(1), Real(1.00002), false, -1, ""},
      {"above", Real(2), Real(1), true, 1, ""},
      {"NaN and NaN cannot be ordered", Real(kNaN), Real(kNaN), false, -2, ""},
      {"NaN and a number", Real(kNaN), Real(1), true, -2, ""},
      {"infinity equals infinity", Real(kInf), Real(kInf), false, 0, ""},
      {"-infinity equals -infinity", Real(-kInf), Real(-kInf), false, 0, ""},
      {"-infinity below infinity", Real(-kInf), Real(kInf), true, -1, ""},
      {"bool true equals 1", Bool(true), Real(1), false, 0, ""},
      {"bool against bool", Bool(false), Bool(true), true, -1, ""},
      {"number against bool", Real(0.5), Bool(false), true, 1, ""},
  });
}

TEST_F(CompareTest, TheEpsilonIsTheCurrentOne) {
  g_CompareEpsilon = 0.1;
  EXPECT_TRUE(BkValue_Equals(Real(1), Real(1.05)));
  EXPECT_FALSE(BkValue_Less(Real(1), Real(1.05)));
  EXPECT_TRUE(BkValue_IsEqualToInt(Real(2.09), 2));
}

TEST_F(CompareTest, NumbersAgainstStrings) {
  Check({
      {"equal", Real(3), keep.Str("3"), true, 0, ""},
      {"string on the left", keep.Str("2"), Real(3), true, -1, ""},
      {"number on the left", Real(3), keep.Str("2"), true, 1, ""},
      {"text is different", Real(3), keep.Str("abc"), false, 1, ""},
      {"text is reported by ordering tests", Real(3), keep.Str("abc"), true, 1,
       "unable to convert string \"abc\" to float"},
      {"text on the left is different too", keep.Str("abc"), Real(3), false, 1, ""},
      {"trailing text fails in strict mode", Real(12), keep.Str("12px"), false, 1, ""},
      {"a null record is the empty text", NullString(), Real(0), false, 1, ""},
      {"infinities", keep.Str("inf"), Real(kInf), false, 0, ""},
  });
  g_StrictNumberParsing = false;
  Check({{"trailing text without strict parsing", Real(12), keep.Str("12px"), false, 0, ""}});
}

TEST_F(CompareTest, Int32AndReferencesAgainstNumbersInSinglePrecision) {
  Check({
      {"16777217 equals 16777216", Int32(16777217), Real(16777216), false, 0, ""},
      {"and the other way round", Real(16777216), Int32(16777217), false, 0, ""},
      {"below", Int32(1), Real(1.5), true, -1, ""},
      {"above", Real(0.5), Int32(0), true, 1, ""},
      {"NaN gives 1, not -2", Int32(1), Real(kNaN), false, 1, ""},
      {"reference index", Ref(REFTYPE_SPRITE, 3), Real(3), false, 0, ""},
      {"negative reference index", Real(-1), Ref(REFTYPE_SPRITE, -1), false, 0, ""},
  });
  // The same values as two numbers are not equal: only the int32 side rounds.
  EXPECT_FALSE(BkValue_Equals(Real(16777217), Real(16777216)));
}

TEST_F(CompareTest, Int64AgainstNumbers) {
  Check({
      {"below", Int64(5), Real(6), true, -1, ""},
      {"in double precision", Int64(9007199254740993LL), Real(9007199254740992.0), false, 0, ""},
      {"NaN gives 1", Real(kNaN), Int64(0), false, 1, ""},
  });
}

TEST_F(CompareTest, StringsCompareAsUnsignedBytes) {
  Check({
      {"abc below abd", keep.Str("abc"), keep.Str("abd"), true, -1, ""},
      {"B below a", keep.Str("B"), keep.Str("a"), true, -1, ""},
      {"a above B", keep.Str("a"), keep.Str("B"), true, 1, ""},
      {"prefix is smaller", keep.Str("ab"), keep.Str("abc"), true, -1, ""},
      {"equal", keep.Str("same"), keep.Str("same"), false, 0, ""},
      {"bytes above 127 are large", keep.Str("\xC3\xA9"), keep.Str("z"), true, 1, ""},
      {"two null records", NullString(), NullString(), false, 0, ""},
      {"null record and empty text", NullString(), keep.Str(""), false, 0, ""},
      {"null record and text", NullString(), keep.Str("x"), true, 1, ""},
      {"text and null record", keep.Str("x"), NullString(), true, 1, ""},
  });
}

TEST_F(CompareTest, StringsAgainstIntegersAndBools) {
  Check({
      {"int32", keep.Str("5"), Int32(5), false, 0, ""},
      {"int32 on the left", Int32(6), keep.Str("5"), true, 1, ""},
      {"int64", keep.Str("5"), Int64(6), true, -1, ""},
      {"int32 sees the low 32 bits", keep.Str("4294967301"), Int32(5), false, 0, ""},
      {"int64 sees all 64", keep.Str("4294967301"), Int64(5), false, 1, ""},
      {"reference", keep.Str("3"), Ref(REFTYPE_SPRITE, 3), false, 0, ""},
      {"text is different", keep.Str("x"), Int32(1), false, 1, ""},
      {"text is reported as int64", keep.Str("x"), Int32(1), true, 1, "unable to convert string \"x\" to int64"},
      {"fraction fails the integer parse", keep.Str("1.5"), Int32(1), false, 1, ""},
      {"bool", keep.Str("true"), Bool(true), false, 0, ""},
      {"bool from a number", keep.Str("0"), Bool(false), false, 0, ""},
      {"bool on the left", Bool(true), keep.Str("false"), true, 1, ""},
      {"not a bool", keep.Str("yes"), Bool(true), true, 1, "unable to convert string \"yes\" to bool"},
  });
}

TEST_F(CompareTest, IntegersAgainstEachOther) {
  Check({
      {"most negative int32 below 1", Int32(INT32_MIN), Int32(1), true, -1, ""},
      {"int32 and int64", Int32(-1), Int64(-1), false, 0, ""},
      {"int64 and int32", Int64(1LL << 40), Int32(0), true, 1, ""},
      {"bool and int32", Bool(true), Int32(1), false, 0, ""},
      {"bool truncates", BoolPayload(0.5), Int32(0), false, 0, ""},
      {"int64 and bool", Int64(2), Bool(true), true, 1, ""},
      {"reference and int32 by index", Ref(REFTYPE_SPRITE, 4), Int32(4), false, 0, ""},
      {"reference and int64 by index", Int64(4), Ref(REFTYPE_SOUND, 4), false, 0, ""},
      {"references of one type by index", Ref(REFTYPE_SPRITE, 1), Ref(REFTYPE_SPRITE, 2), true, -1, ""},
      {"references of two types by the whole word", Ref(REFTYPE_SOUND, 1), Ref(REFTYPE_SPRITE, 1), true, 1, ""},
  });
}

TEST_F(CompareTest, ArraysUndefinedPointersAndStructs) {
  BkValue array = keep.Array({Real(1)});
  BkValue other = keep.Array({Real(1)});
  BkObjectBase* first = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  BkObjectBase* second = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  BkObjectBase* lower = first < second ? first : second;
  BkObjectBase* higher = first < second ? second : first;
  int cells[2] = {0, 0};
  Check({
      {"same array", array, array, false, 0, ""},
      {"equal contents are not the same array", array, other, false, 1, ""},
      {"two null arrays", NullArray(), NullArray(), false, 1, ""},
      {"array against a number", array, Real(1), false, 1, ""},
      {"array against a number, ordering", Real(1), array, true, 1, "Illegal array use"},
      {"array against a struct", array, Struct(first), true, 1, "Illegal array use"},
      {"null array equals undefined", NullArray(), Undefined(), false, 0, ""},
      {"undefined and an array", Undefined(), array, false, 1, ""},
      {"undefined equals undefined", Undefined(), Undefined(), false, 0, ""},
      {"undefined and 0 cannot be ordered", Undefined(), Real(0), true, -2, ""},
      {"0 and undefined", Real(0), Undefined(), true, -2, ""},
      {"undefined and a struct", Undefined(), Struct(first), false, -2, ""},
      {"same struct", Struct(first), Struct(first), false, 0, ""},
      {"structs order in reverse", Struct(lower), Struct(higher), true, 1, ""},
      {"structs order in reverse, other way", Struct(higher), Struct(lower), true, -1, ""},
      {"same pointer", Ptr(&cells[0]), Ptr(&cells[0]), false, 0, ""},
      {"pointers order in reverse", Ptr(&cells[0]), Ptr(&cells[1]), true, 1, ""},
  });
}

TEST_F(CompareTest, UnsetIsReportedWhateverTheFlag) {
  BkValue array = keep.Array({});
  Check({
      {"unset and a number", Unset(), Real(0), false, 0, "Cannot compare unset variables"},
      {"a number and unset", Real(0), Unset(), true, 0, "Cannot compare unset variables"},
      {"unset and unset", Unset(), Unset(), false, 0, "Cannot compare unset variables"},
      {"unset and an array", Unset(), array, false, 0, "Cannot compare unset variables"},
      {"unset and int64", Int64(1), Unset(), false, 0, "Cannot compare unset variables"},
      {"unset and a string is just different", Unset(), keep.Str("a"), true, 1, ""},
  });
}

TEST_F(CompareTest, EveryOtherPairIsMinusOneForANumberOnTheLeftElseOne) {
  int cell = 0;
  Check({
      {"number and ptr", Real(1), Ptr(&cell), true, -1, ""},
      {"ptr and number", Ptr(&cell), Real(1), true, 1, ""},
      {"string and undefined", keep.Str("a"), Undefined(), false, 1, ""},
      {"undefined and string", Undefined(), keep.Str("a"), false, 1, ""},
      {"number and vec3", Real(1), Make(KIND_VEC3, 0), false, -1, ""},
      {"null and number", Make(KIND_NULL, 0), Real(1), false, 1, ""},
      {"string and array", keep.Str("a"), keep.Array({}), true, 1, ""},
  });
}

// ---- Relational tests -------------------------------------------------------------------------

TEST_F(CompareTest, RelationalTestsOfEachResult) {
  const struct {
    const char* name;
    BkValue left, right;
    bool eq, ne, lt, le, gt, ge;
  } cases[] = {
      {"below", Real(1), Real(2), false, true, true, true, false, false},
      {"equal", Real(2), Real(2), true, false, false, true, false, true},
      {"above", Real(3), Real(2), false, true, false, false, true, true},
      {"NaN", Real(kNaN), Real(kNaN), false, true, false, false, false, false},
      {"undefined and 0", Undefined(), Real(0), false, true, false, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BkValue_Equals(c.left, c.right), c.eq) << c.name;
    EXPECT_EQ(BkValue_NotEquals(c.left, c.right), c.ne) << c.name;
    EXPECT_EQ(BkValue_Less(c.left, c.right), c.lt) << c.name;
    EXPECT_EQ(BkValue_LessEqual(c.left, c.right), c.le) << c.name;
    EXPECT_EQ(BkValue_Greater(c.left, c.right), c.gt) << c.name;
    EXPECT_EQ(BkValue_GreaterEqual(c.left, c.right), c.ge) << c.name;
  }
}

TEST_F(CompareTest, EqualityTestsDoNotReportButOrderingTestsDo) {
  const BkValue text = keep.Str("abc");
  EXPECT_FALSE(BkValue_Equals(text, Real(1)));
  EXPECT_TRUE(BkValue_NotEquals(text, Real(1)));
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(BkValue_Less(text, Real(1)));
  EXPECT_EQ(errors.only(), "unable to convert string \"abc\" to float");
}

TEST_F(CompareTest, ConstantOperandForms) {
  // An integer constant is a number; an int32 constant compares in single precision.
  EXPECT_FALSE(BkValue_IsEqualToInt(Real(16777217), 16777216));
  EXPECT_TRUE(BkValue_IsEqualToInt32(Real(16777217), 16777216));
  EXPECT_TRUE(BkValue_NotEqualsInt(Real(1), 2));
  EXPECT_FALSE(BkValue_NotEqualsInt32(Int32(2), 2));
  EXPECT_TRUE(BkValue_LessInt(Real(1611 - 1), 1611));
  EXPECT_FALSE(BkValue_LessInt(Undefined(), 1611));
  EXPECT_TRUE(BkValue_LessEqualInt(Int32(3), 3));
  EXPECT_TRUE(BkValue_GreaterInt(keep.Str("10"), 9));
  EXPECT_TRUE(BkValue_GreaterEqualInt(Real(9), 9));
  EXPECT_TRUE(BkValue_LessInt32(Int32(INT32_MIN), 1));
  EXPECT_TRUE(BkValue_LessEqualInt32(Real(0.5), 1));
  EXPECT_FALSE(BkValue_GreaterInt32(Int32(1), 1));
  EXPECT_TRUE(BkValue_GreaterEqualInt32(Int64(5), 5));

  EXPECT_TRUE(BkValue_IsEqualToInt64(Int64(INT64_MAX), INT64_MAX));
  EXPECT_TRUE(BkValue_NotEqualsInt64(Int64(INT64_MAX), INT64_MAX - 1));
  EXPECT_TRUE(BkValue_LessInt64(keep.Str("4"), 5));
  EXPECT_TRUE(BkValue_GreaterEqualInt64(Real(5), 5));

  EXPECT_TRUE(BkValue_LessReal(Int32(1), 1.5));
  EXPECT_TRUE(BkValue_LessEqualReal(Real(1.5), 1.5));
  EXPECT_FALSE(BkValue_GreaterReal(Real(kNaN), 0));

  EXPECT_TRUE(BkValue_RealLess(1.0, Int32(2)));
  EXPECT_FALSE(BkValue_IntLess(3, Real(2)));
  EXPECT_TRUE(errors.empty());
}

TEST_F(CompareTest, EqualsStruct) {
  BkObjectBase* object = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  EXPECT_TRUE(BkValue_EqualsStruct(Struct(object), object));
  EXPECT_FALSE(BkValue_EqualsStruct(Real(1), object));
  EXPECT_FALSE(BkValue_EqualsStruct(Struct(StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT)), object));
}

}  // namespace
