// Arithmetic operators of compiled code: result kinds, conversions, wrapping, division
// and remainder rules, and the reports for combinations that make no sense.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "support/test_values.h"
#include "runner/script/error_handler.h"
#include "runner/value/operators.h"
#include "runner/value/variables.h"
#include "support/error_capture.h"

using namespace tv;

namespace {

using CompoundOp = void (*)(BkValue&, const BkValue&);

struct CompoundCase {
  const char* name;
  CompoundOp op;
  BkValue left;
  BkValue right;
  std::string result;   // Describe() of the left value afterwards
  std::string message;  // "" for none
};

class OperatorTest : public ::testing::Test {
 protected:
  void SetUp() override { VariableTables_Init(8, 8); }  // a thrown error builds a struct

  ErrorCapture errors;
  ValueKeeper keep;

  // Applies `op` to a copy of `left` (released at the end of the test) and returns it.
  BkValue& Apply(CompoundOp op, const BkValue& left, const BkValue& right) {
    BkValue& v = keep.Own(Copy(left));
    op(v, right);
    return v;
  }
  void Check(std::initializer_list<CompoundCase> cases) {
    for (const CompoundCase& c : cases) {
      errors.clear();
      EXPECT_EQ(Describe(Apply(c.op, c.left, c.right)), c.result) << c.name;
      EXPECT_EQ(Message(), c.message) << c.name;
    }
  }
  static BkValue Copy(const BkValue& v) {
    BkValue c;
    BkValue_InitCopy(c, v);
    return c;
  }
  std::string Message() const { return errors.empty() ? "" : errors.only(); }
};

TEST_F(OperatorTest, AddAssign) {
  Check({
      {"numbers", BkValue_AddAssign, Real(1.5), Real(2), "number 3.50", ""},
      {"int32 + number gives a number", BkValue_AddAssign, Int32(5), Real(2.5), "number 7.50", ""},
      {"int32 + int32 stays int32", BkValue_AddAssign, Int32(5), Int32(2), "int32 7", ""},
      {"int32 + int64 gives int64", BkValue_AddAssign, Int32(5), Int64(2), "int64 7", ""},
      {"int32 + bool stays int32", BkValue_AddAssign, Int32(5), Bool(true), "int32 6", ""},
      {"int32 + numeric string stays int32", BkValue_AddAssign, Int32(7), keep.Str("5"), "int32 12", ""},
      {"int32 wraps", BkValue_AddAssign, Int32(INT32_MAX), Int32(1), "int32 -2147483648", ""},
      {"int64 + number gives a number", BkValue_AddAssign, Int64(5), Real(0.5), "number 5.50", ""},
      {"int64 + int32 stays int64", BkValue_AddAssign, Int64(1LL << 40), Int32(1), "int64 1099511627777", ""},
      {"bool becomes a number", BkValue_AddAssign, Bool(true), Real(1), "number 2", ""},
      {"number + numeric string", BkValue_AddAssign, Real(1), keep.Str("2"), "number 3", ""},
      {"number + text", BkValue_AddAssign, Real(1), keep.Str("x"), "number 1",
       "unable to convert string \"x\" to number"},
      {"string + string appends", BkValue_AddAssign, keep.Str("ab"), keep.Str("cd"), "string abcd", ""},
      {"string + number", BkValue_AddAssign, keep.Str("2"), Real(1), "string 2", "unable to add a number to string"},
      {"undefined + number", BkValue_AddAssign, Undefined(), Real(1), "undefined undefined",
       "invalid type for += lhs=undefined (type=5), rhs=1 (type=0)"},
      {"array + number", BkValue_AddAssign, keep.Array({Real(1)}), Real(1), "array [ 1 ]",
       "invalid type for += lhs=[ 1 ] (type=2), rhs=1 (type=0)"},
  });
}

TEST_F(OperatorTest, SubAssign) {
  Check({
      {"string becomes a number", BkValue_SubAssign, keep.Str("2"), Real(1), "number 1", ""},
      {"string minus string", BkValue_SubAssign, keep.Str("5"), keep.Str("0.5"), "number 4.50", ""},
      {"int32 - number", BkValue_SubAssign, Int32(5), Real(0.5), "number 4.50", ""},
      {"int32 - int64", BkValue_SubAssign, Int32(5), Int64(7), "int64 -2", ""},
      {"int32 - int32 wraps", BkValue_SubAssign, Int32(INT32_MIN), Int32(1), "int32 2147483647", ""},
      {"int64 - number", BkValue_SubAssign, Int64(5), Real(0.5), "number 4.50", ""},
      {"int64 - int32", BkValue_SubAssign, Int64(5), Int32(7), "int64 -2", ""},
      {"bool - number", BkValue_SubAssign, Bool(false), Real(1), "number -1", ""},
      {"ptr - number", BkValue_SubAssign, Ptr(nullptr), Real(1), "ptr null",
       "invalid type for -= lhs=null (type=3), rhs=1 (type=0)"},
  });
}

TEST_F(OperatorTest, MulAssign) {
  Check({
      {"number times string repeats it", BkValue_MulAssign, Real(3), keep.Str("ab"), "string ababab", ""},
      {"int32 times string", BkValue_MulAssign, Int32(2), keep.Str("xy"), "string xyxy", ""},
      {"bool times string", BkValue_MulAssign, Bool(true), keep.Str("ab"), "string ab", ""},
      {"zero times string", BkValue_MulAssign, Real(0), keep.Str("ab"), "string ", ""},
      {"negative times string", BkValue_MulAssign, Real(-2), keep.Str("ab"), "string ", ""},
      {"fraction truncates the count", BkValue_MulAssign, Real(2.9), keep.Str("ab"), "string abab", ""},
      {"string times number", BkValue_MulAssign, keep.Str("ab"), Real(3), "string ab",
       "invalid type for *= lhs=ab (type=1), rhs=3 (type=0)"},
      {"int32 times int32 wraps", BkValue_MulAssign, Int32(65536), Int32(65536), "int32 0", ""},
      {"int32 times int64", BkValue_MulAssign, Int32(-1), Int64(3), "int64 -3", ""},
      {"int32 times number", BkValue_MulAssign, Int32(3), Real(0.5), "number 1.50", ""},
      {"int64 times int32", BkValue_MulAssign, Int64(1LL << 40), Int32(2), "int64 2199023255552", ""},
      {"int64 times number", BkValue_MulAssign, Int64(3), Real(0.5), "number 1.50", ""},
  });
  // A number carrying flag bits above the kind is not "a number" for the repeat.
  BkValue flagged = Real(2);
  flagged.kind |= 0x01000000;
  errors.clear();
  EXPECT_EQ(Describe(Apply(BkValue_MulAssign, flagged, keep.Str("3"))), "number 6");
}

TEST_F(OperatorTest, DivAssign) {
  Check({
      {"int32 / int32 truncates", BkValue_DivAssign, Int32(7), Int32(2), "int32 3", ""},
      {"int32 / int32 toward zero", BkValue_DivAssign, Int32(-7), Int32(2), "int32 -3", ""},
      {"number / int32", BkValue_DivAssign, Real(7), Int32(2), "number 3.50", ""},
      {"int32 / number", BkValue_DivAssign, Int32(7), Real(2), "number 3.50", ""},
      {"int32 / int32 zero", BkValue_DivAssign, Int32(7), Int32(0), "int32 7", "divide by zero"},
      {"int32 / int64", BkValue_DivAssign, Int32(-9), Int64(2), "int64 -4", ""},
      {"int32 / int64 zero", BkValue_DivAssign, Int32(9), Int64(0), "int32 9", "divide by zero"},
      {"int64 / int32", BkValue_DivAssign, Int64(9), Int32(2), "int64 4", ""},
      {"int64 / int64 zero", BkValue_DivAssign, Int64(9), Int64(0), "int64 9", "divide by zero"},
      {"int64 / ptr", BkValue_DivAssign, Int64(9), Ptr(nullptr), "int64 9",
       "invalid type for /= lhs=9 (type=10), rhs=null (type=3)"},
      {"number / ptr", BkValue_DivAssign, Real(9), Ptr(nullptr), "number 9",
       "invalid type for /= lhs=9 (type=0), rhs=null (type=3)"},
      {"number / 0 is infinite", BkValue_DivAssign, Real(1), Int32(0), "number inf", ""},
      {"0 / 0 is NaN", BkValue_DivAssign, Real(0), Real(0), "number NaN", ""},
      {"string / number", BkValue_DivAssign, keep.Str("9"), Real(2), "number 4.50", ""},
      {"most negative int32 / -1 wraps", BkValue_DivAssign, Int32(INT32_MIN), Int32(-1), "int32 -2147483648", ""},
      {"most negative int64 / -1 wraps", BkValue_DivAssign, Int64(INT64_MIN), Int64(-1), "int64 -9223372036854775808",
       ""},
  });
}

TEST_F(OperatorTest, ModAssign) {
  Check({
      {"int32 % int32 takes the dividend's sign", BkValue_ModAssign, Int32(-7), Int32(2), "int32 -1", ""},
      {"number % number", BkValue_ModAssign, Real(-7.5), Real(2), "number -1.50", ""},
      {"number % 0", BkValue_ModAssign, Real(7), Real(0), "number 7", "unable to mod by 0"},
      {"number % NaN", BkValue_ModAssign, Real(7), Real(kNaN), "number 7", "unable to mod by 0"},
      {"number % inf", BkValue_ModAssign, Real(7), Real(kInf), "number 7", ""},
      {"int32 % int32 zero", BkValue_ModAssign, Int32(7), Int32(0), "int32 7", "unable to mod by 0"},
      {"int32 % int64", BkValue_ModAssign, Int32(7), Int64(4), "int64 3", ""},
      {"int32 % number", BkValue_ModAssign, Int32(7), Real(2.5), "number 2", ""},
      {"int32 % ptr", BkValue_ModAssign, Int32(7), Ptr(nullptr), "int32 7",
       "invalid type for %= lhs=7 (type=7), rhs=null (type=3)"},
      {"int64 % int32", BkValue_ModAssign, Int64(-7), Int32(4), "int64 -3", ""},
      {"int64 % int64 zero", BkValue_ModAssign, Int64(7), Int64(0), "int64 7", "unable to mod by 0"},
      {"most negative int64 % -1", BkValue_ModAssign, Int64(INT64_MIN), Int64(-1), "int64 0", ""},
      {"string % number", BkValue_ModAssign, keep.Str("7"), Real(4), "number 3", ""},
      {"string % 0 stays a string", BkValue_ModAssign, keep.Str("7"), Real(0), "string 7", "unable to mod by 0"},
      {"bool % number", BkValue_ModAssign, Bool(true), Real(2), "number 1", ""},
      {"undefined % number", BkValue_ModAssign, Undefined(), Real(2), "undefined undefined",
       "invalid type for %= lhs=undefined (type=5), rhs=2 (type=0)"},
  });
}

TEST_F(OperatorTest, AddAssignIntAndReal) {
  auto addInt = [](int32_t i) { return [i](BkValue& v) { BkValue_AddAssignInt(v, i); }; };
  auto addReal = [](double d) { return [d](BkValue& v) { BkValue_AddAssignReal(v, d); }; };
  const struct {
    const char* name;
    BkValue left;
    std::function<void(BkValue&)> op;
    std::string result;
    std::string message;
  } cases[] = {
      {"number + int", Real(1.5), addInt(2), "number 3.50", ""},
      {"int32 + int stays int32", Int32(5), addInt(2), "int32 7", ""},
      {"int64 + int stays int64", Int64(5), addInt(-7), "int64 -2", ""},
      {"bool + int", Bool(true), addInt(1), "number 2", ""},
      {"string + int", keep.Str("s"), addInt(1), "string s", "unable to add a number to string"},
      {"undefined + int", Undefined(), addInt(3), "undefined undefined",
       "invalid type for += lhs=undefined (type=5), rhs=3 (type=0)"},
      {"int32 + real gives a number", Int32(5), addReal(0.5), "number 5.50", ""},
      {"int64 + real gives a number", Int64(5), addReal(0.5), "number 5.50", ""},
      {"string + real", keep.Str("s"), addReal(1), "string s", "unable to add a number to string"},
      {"undefined + real", Undefined(), addReal(0.5), "undefined undefined",
       "invalid type for += lhs=undefined (type=5), rhs=0.50 (type=0)"},
  };
  for (const auto& c : cases) {
    errors.clear();
    BkValue& v = keep.Own(Copy(c.left));
    c.op(v);
    EXPECT_EQ(Describe(v), c.result) << c.name;
    EXPECT_EQ(Message(), c.message) << c.name;
  }
}

TEST_F(OperatorTest, IncrementAndDecrement) {
  const struct {
    const char* name;
    void (*op)(BkValue&);
    BkValue value;
    std::string result;
    std::string message;
  } cases[] = {
      {"number", BkValue_Increment, Real(1.5), "number 2.50", ""},
      {"string becomes a number", BkValue_Increment, keep.Str("2"), "number 3", ""},
      {"int32 stays int32 and wraps", BkValue_Increment, Int32(INT32_MAX), "int32 -2147483648", ""},
      {"int64 stays int64", BkValue_Decrement, Int64(0), "int64 -1", ""},
      {"bool becomes a number", BkValue_Increment, Bool(true), "number 2", ""},
      {"bool down", BkValue_Decrement, Bool(false), "number -1", ""},
      {"undefined", BkValue_Increment, Undefined(), "undefined undefined",
       "invalid type for ++ lhs=undefined (type=5), rhs=1 (type=0)"},
      {"ptr", BkValue_Decrement, Ptr(nullptr), "ptr null", "invalid type for -- lhs=null (type=3), rhs=1 (type=0)"},
  };
  for (const auto& c : cases) {
    errors.clear();
    BkValue& v = keep.Own(Copy(c.value));
    c.op(v);
    EXPECT_EQ(Describe(v), c.result) << c.name;
    EXPECT_EQ(Message(), c.message) << c.name;
  }
}

TEST_F(OperatorTest, PostIncrementHandsOutTheOldValue) {
  BkValue& v = keep.Own(Copy(Int32(5)));
  BkValue& old = keep.Own(Undefined());
  BkValue_PostIncrement(old, v);
  EXPECT_EQ(Describe(old), "int32 5");
  EXPECT_EQ(Describe(v), "int32 6");

  // A string's old value is a counted copy: it survives the value becoming a number.
  BkValue& s = keep.Own(Copy(keep.Str("41")));
  BkValue& oldText = keep.Own(Undefined());
  BkValue_PostIncrement(oldText, s);
  EXPECT_EQ(Describe(oldText), "string 41");
  EXPECT_EQ(oldText.str->refCount, 2);  // the keeper's original and this copy
  EXPECT_EQ(Describe(s), "number 42");
}

TEST_F(OperatorTest, OrAssignOne) {
  const struct {
    BkValue value;
    std::string result;
    std::string message;
  } cases[] = {
      {Int32(4), "int32 5", ""},     {Int64(1LL << 40), "int64 1099511627777", ""},
      {Real(4.7), "number 5", ""},   {Real(-4.7), "number -3", ""},
      {Bool(false), "number 1", ""}, {keep.Str("4"), "string 4", "invalid type for |= lhs=4 (type=1), rhs=1 (type=0)"},
  };
  for (const auto& c : cases) {
    errors.clear();
    BkValue& v = keep.Own(Copy(c.value));
    BkValue_OrAssignOne(v);
    EXPECT_EQ(Describe(v), c.result);
    EXPECT_EQ(Message(), c.message);
  }
}

// ---- Binary operators -------------------------------------------------------------------------

TEST_F(OperatorTest, BinaryOperatorsLeaveTheirOperandsAlone) {
  const BkValue left = keep.Str("ab");
  const BkValue right = keep.Str("cd");
  BkValue& sum = keep.Own(Undefined());
  BkValue_Add(sum, left, right);
  EXPECT_EQ(Describe(sum), "string abcd");
  EXPECT_EQ(Describe(left), "string ab");
  EXPECT_EQ(left.str->refCount, 1);  // the copy was replaced by the appended record

  const struct {
    const char* name;
    std::function<void(BkValue&)> op;
    std::string result;
  } cases[] = {
      {"Add numbers", [](BkValue& r) { BkValue_Add(r, Real(1), Real(2)); }, "number 3"},
      {"Subtract", [](BkValue& r) { BkValue_Subtract(r, Int32(1), Int64(3)); }, "int64 -2"},
      {"Multiply", [&](BkValue& r) { BkValue_Multiply(r, Real(2), right); }, "string cdcd"},
      {"Divide", [](BkValue& r) { BkValue_Divide(r, Int32(7), Int32(2)); }, "int32 3"},
      {"Modulo", [](BkValue& r) { BkValue_Modulo(r, Real(-7.5), Real(2)); }, "number -1.50"},
      {"AddInt gives int32 arithmetic", [](BkValue& r) { BkValue_AddInt(r, Int32(5), 2); }, "int32 7"},
      {"AddInt to a number", [](BkValue& r) { BkValue_AddInt(r, Real(0.5), 2); }, "number 2.50"},
      {"SubtractInt", [](BkValue& r) { BkValue_SubtractInt(r, Real(10), 3); }, "number 7"},
      {"MultiplyInt wraps int32", [](BkValue& r) { BkValue_MultiplyInt(r, Int32(65536), 65536); }, "int32 0"},
      {"ModuloInt", [](BkValue& r) { BkValue_ModuloInt(r, Int32(-7), 2); }, "int32 -1"},
      {"AddReal to int32", [](BkValue& r) { BkValue_AddReal(r, Int32(5), 0.5); }, "number 5.50"},
      {"AddReal to number", [](BkValue& r) { BkValue_AddReal(r, Real(5), 0.5); }, "number 5.50"},
      {"SubtractReal", [](BkValue& r) { BkValue_SubtractReal(r, Int64(5), 0.5); }, "number 4.50"},
      {"MultiplyReal", [](BkValue& r) { BkValue_MultiplyReal(r, Int32(3), 0.5); }, "number 1.50"},
      {"DivideReal", [](BkValue& r) { BkValue_DivideReal(r, Int32(3), 2); }, "number 1.50"},
      {"IntAdd", [&](BkValue& r) { BkValue_IntAdd(r, 2, keep.Str("3")); }, "number 5"},
      {"IntSubtract", [](BkValue& r) { BkValue_IntSubtract(r, 2, Int32(3)); }, "number -1"},
      {"IntMultiply by a string repeats", [&](BkValue& r) { BkValue_IntMultiply(r, 2, right); }, "string cdcd"},
      {"RealAdd", [](BkValue& r) { BkValue_RealAdd(r, 0.5, Int64(2)); }, "number 2.50"},
      {"RealMultiply", [](BkValue& r) { BkValue_RealMultiply(r, 0.5, Int32(3)); }, "number 1.50"},
      {"RealDivide", [](BkValue& r) { BkValue_RealDivide(r, 1.0, Int32(4)); }, "number 0.25"},
  };
  for (const auto& c : cases) {
    BkValue& result = keep.Own(Undefined());
    c.op(result);
    EXPECT_EQ(Describe(result), c.result) << c.name;
  }
  EXPECT_EQ(right.str->refCount, 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(OperatorTest, DivIntKeepsIntegersAndTruncatesTheRest) {
  const struct {
    BkValue value;
    int32_t divisor;
    std::string result;
  } cases[] = {
      {Int32(7), 2, "int32 3"},     {Int32(-7), 2, "int32 -3"},
      {Int64(-7), 2, "int64 -3"},   {Real(7.9), 2, "number 3"},
      {Real(-7.9), 2, "number -3"}, {keep.Str("9"), 4, "number 2"},
      {Bool(true), 1, "number 1"},  {Int32(INT32_MIN), -1, "int32 -2147483648"},
  };
  for (const auto& c : cases) {
    BkValue& result = keep.Own(Undefined());
    BkValue_DivInt(result, c.value, c.divisor);
    EXPECT_EQ(Describe(result), c.result) << Describe(c.value);
  }
  EXPECT_TRUE(errors.empty());

  BkValue& result = keep.Own(Undefined());
  BkValue_DivInt(result, Int32(7), 0);
  EXPECT_EQ(Message(), "divide by zero");
  EXPECT_EQ(Describe(result), "int32 7");
}

// Regression guard: when the compound assignment throws, the binary operator must
// release its copy of the left operand (the string count goes back) and leave the
// result safe to release again.
TEST_F(OperatorTest, AThrowingOperatorReleasesItsCopy) {
  RuntimeErrorSettings& settings = RuntimeError_Settings();
  settings.reportOnly = false;
  settings.scriptTablesExist = true;
  const BkValue text = keep.Str("x");
  BkValue result;
  EXPECT_THROW(BkValue_Add(result, text, Real(1)), BkZVKException);
  EXPECT_EQ(text.str->refCount, 1);
  EXPECT_EQ(BkValue_Kind(result), KIND_UNDEFINED);
  BkValue_Free(result);
}

TEST_F(OperatorTest, RepeatStringOfANullRecordIsEmpty) {
  BkValue& v = keep.Own(Copy(Real(3)));
  BkValue_RepeatString(v, NullString());
  EXPECT_EQ(Describe(v), "string ");
  ASSERT_NE(v.str, nullptr);
  EXPECT_EQ(SharedString_Length(v.str), 0);
}

}  // namespace
