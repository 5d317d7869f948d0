// The operators of compiled code (compiled.h): two numbers are computed inline, every
// other pair goes to the value operators. These tests hold the inline paths to the
// value operators' results at the boundary: kinds next to numbers (int32, int64, bool,
// strings, undefined), remainders of every sign, numbers within the comparison epsilon,
// and what a failed operation leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "runner/app/core_startup.h"
#include "runner/script/compiled.h"
#include "support/error_capture.h"

using namespace zvk;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class CompiledOperators : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CoreRuntime_Start()); }
  void TearDown() override { CoreRuntime_Stop(); }
};

Value Int32(int32_t i) {
  Value v;
  BkValue_ConstructInt32(v, i);
  return v;
}

// Same kind word, flags and payload; numbers bit for bit (so -0 differs from 0), texts
// by their text.
::testing::AssertionResult SameValue(const BkValue& got, const BkValue& want) {
  if (got.kind != want.kind || got.flags != want.flags)
    return ::testing::AssertionFailure() << "kind " << got.kind << " flags " << got.flags << ", wanted kind " << want.kind
                                         << " flags " << want.flags;
  if (BkValue_Kind(got) == KIND_STRING) {
    if (std::strcmp(BkValue_StringText(got), BkValue_StringText(want)) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << BkValue_StringText(got) << "\", wanted \"" << BkValue_StringText(want) << '"';
  }
  if (got.bits == want.bits) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "payload " << got.real << " (" << got.bits << "), wanted " << want.real << " ("
                                       << want.bits << ")";
}

using CompiledBinary = Value (*)(const BkValue&, const BkValue&);
using ValueBinary = void (*)(BkValue&, const BkValue&, const BkValue&);

struct BinaryOperator {
  const char* name;
  CompiledBinary compiled;
  ValueBinary reference;
};

const BinaryOperator kBinaryOperators[] = {
    {"+", [](const BkValue& a, const BkValue& b) { return a + b; }, BkValue_Add},
    {"-", [](const BkValue& a, const BkValue& b) { return a - b; }, BkValue_Subtract},
    {"*", [](const BkValue& a, const BkValue& b) { return a * b; }, BkValue_Multiply},
    {"/", [](const BkValue& a, const BkValue& b) { return a / b; }, BkValue_Divide},
    {"%", [](const BkValue& a, const BkValue& b) { return a % b; }, BkValue_Modulo},
};

TEST_F(CompiledOperators, BinaryOperatorsGiveWhatTheValueOperatorsGiveForEveryKindPair) {
  ErrorCapture errors;
  const Value operands[] = {Value(7.0),       Value(-7.5),          Value(0.0),         Value(kNaN),
                            Int32(3),         Value(int64_t{-9}),   Value(true),        Value("12"),
                            Value("ore"),     Value(),              Value(1e12)};
  for (const BinaryOperator& op : kBinaryOperators) {
    for (const Value& left : operands) {
      for (const Value& right : operands) {
        SCOPED_TRACE(std::string(op.name) + " " + BkValue_TextInFrameArena(left) + " (" + BkValue_KindName(left) +
                     ") with " + BkValue_TextInFrameArena(right) + " (" + BkValue_KindName(right) + ")");
        errors.clear();
        Value want;
        op.reference(want, left, right);
        const std::vector<std::string> wantMessages = errors.messages();
        errors.clear();
        const Value got = op.compiled(left, right);
        EXPECT_TRUE(SameValue(got, want));
        EXPECT_EQ(errors.messages(), wantMessages);
      }
    }
  }
}

// The remainder of two whole numbers is taken as an integer remainder; it must stay
// what fmod gives, the sign of a zero included.
TEST_F(CompiledOperators, RemainderFollowsTheDividendsSignForEveryOperand) {
  ErrorCapture errors;
  struct Case {
    double left, right, result;
  };
  const Case cases[] = {
      {7, 2, 1},       {-7, 2, -1},    {7, -2, 1},          {-7, -2, -1},        {-4, 2, -0.0},
      {4, -2, 0},      {-0.0, 3, -0.0}, {7.5, 2, 1.5},      {-7.5, 2, -1.5},     {7, 0.5, 0},
      {5, 7, 5},       {1e10, 3, 1},   {-2147483648.0, 3, -2},  {2147483647.0, 2, 1}, {3, 2147483648.0, 3},
      {kInf, 2, kNaN}, {2, kInf, 2},
      // Just past the int32 range on either side, and NaN: no integer remainder.
      {2147483648.0, 3, 2}, {-2147483649.0, 3, -0.0}, {kNaN, 3, kNaN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " % " + std::to_string(c.right));
    const Value byValue = Value(c.left) % Value(c.right);
    const Value byConstant = Value(c.left) % c.right;
    Value inPlace = c.left;
    inPlace %= Value(c.right);
    for (const Value* v : std::initializer_list<const Value*>{&byValue, &byConstant, &inPlace}) {
      ASSERT_EQ(v->Kind(), KIND_REAL);
      if (std::isnan(c.result)) {
        EXPECT_TRUE(std::isnan(v->real));
      } else {
        EXPECT_EQ(v->real, c.result);
        EXPECT_EQ(std::signbit(v->real), std::signbit(c.result)) << "the sign of the remainder";
      }
    }
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(CompiledOperators, RemainderByZeroIsReportedAndLeavesTheValue) {
  ErrorCapture errors;
  for (const double zero : {0.0, -0.0, kNaN}) {
    errors.clear();
    Value v = 7.0;
    v %= Value(zero);
    EXPECT_EQ(v.real, 7.0);
    const Value r = Value(7.0) % zero;
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"unable to mod by 0", "unable to mod by 0"}));
    EXPECT_EQ(r.Real(), 7.0) << "the result is the dividend the report left";
  }
}

// Epsilon comparisons: numbers within the epsilon are equal, so neither is below the
// other; bools and int64 values compare by the same rules through the general path.
TEST_F(CompiledOperators, ComparisonsTreatNumbersWithinTheEpsilonAsEqual) {
  struct Case {
    Value left, right;
    bool equal, less, lessEqual, greater, greaterEqual;
  };
  const Case cases[] = {
      {Value(1.0), Value(1.000001), true, false, true, false, true},
      {Value(1.0), Value(1.00002), false, true, true, false, false},
      {Value(0.1 + 0.2), Value(0.3), true, false, true, false, true},
      {Value(kNaN), Value(kNaN), false, false, false, false, false},
      {Value(kInf), Value(kInf), true, false, true, false, true},
      {Value(true), Value(1.0), true, false, true, false, true},
      {Value(int64_t{3}), Value(2.999999), true, false, true, false, true},
      {Int32(16777217), Value(16777216.0), true, false, true, false, true},
      {Value(), Value(0.0), false, false, false, false, false},
      {Value("abc"), Value("abd"), false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(BkValue_TextInFrameArena(c.left)) + " with " + BkValue_TextInFrameArena(c.right));
    EXPECT_EQ(c.left == c.right, c.equal);
    EXPECT_EQ(c.left != c.right, !c.equal);
    EXPECT_EQ(c.left < c.right, c.less);
    EXPECT_EQ(c.left <= c.right, c.lessEqual);
    EXPECT_EQ(c.left > c.right, c.greater);
    EXPECT_EQ(c.left >= c.right, c.greaterEqual);
    if (c.right.Kind() == KIND_REAL) {
      EXPECT_EQ(c.left == c.right.real, c.equal);
      EXPECT_EQ(c.left < c.right.real, c.less);
      EXPECT_EQ(c.left >= c.right.real, c.greaterEqual);
    }
  }
}

TEST_F(CompiledOperators, ComparisonsFollowTheEpsilonMathSetEpsilonSets) {
  const double saved = g_CompareEpsilon;
  g_CompareEpsilon = 0.5;
  EXPECT_TRUE(Value(1.0) == Value(1.4));
  EXPECT_FALSE(Value(1.0) < 1.4);
  g_CompareEpsilon = saved;
  EXPECT_TRUE(Value(1.0) < 1.4);
}

// The orderings of two numbers take one compare of the difference; they must give
// what the three-way rule gives for every pair, at the epsilon's edge (a difference of
// exactly the epsilon is equal), for infinities of each sign and NaN, and for the
// epsilons math_set_epsilon can set, the smallest included.
TEST_F(CompiledOperators, NumberOrderingsAgreeWithTheThreeWayRuleForEveryPair) {
  const double saved = g_CompareEpsilon;
  const double numbers[] = {0.0, -0.0, 1.0, 1.5, 1.0 + 1e-5, 1.0 - 1e-5, 1.0 + 2e-5, -1.0, 2.0, 0.25, 0.75,
                            1e300, -1e300, kInf, -kInf, kNaN};
  for (const double epsilon : {saved, 0.5, 0.25, 1e-11}) {
    g_CompareEpsilon = epsilon;
    for (const double l : numbers) {
      for (const double r : numbers) {
        SCOPED_TRACE(std::to_string(l) + " with " + std::to_string(r) + ", epsilon " + std::to_string(epsilon));
        const int c = BkValue_CompareReals(l, r, epsilon);
        const Value a(l), b(r);
        EXPECT_EQ(a < b, c == COMPARE_LESS);
        EXPECT_EQ(a <= b, c == COMPARE_LESS || c == COMPARE_EQUAL);
        EXPECT_EQ(a > b, c == COMPARE_GREATER);
        EXPECT_EQ(a >= b, c == COMPARE_GREATER || c == COMPARE_EQUAL);
        EXPECT_EQ(a == b, c == COMPARE_EQUAL);
        EXPECT_EQ(a < r, c == COMPARE_LESS);
        EXPECT_EQ(a >= r, c == COMPARE_GREATER || c == COMPARE_EQUAL);
      }
    }
  }
  g_CompareEpsilon = saved;
}

// Regression: an ordering test against a number constant compared twice, so a pair
// that reports (a text that is no number) reported twice.
TEST_F(CompiledOperators, AnOrderingTestReportsOnce) {
  ErrorCapture errors;
  EXPECT_TRUE(Value("ore") >= 1.0) << "a text that is no number compares as different (1)";
  EXPECT_EQ(errors.messages(), (std::vector<std::string>{"unable to convert string \"ore\" to float"}));
}

// A counted loop over other kinds keeps each kind's rules: int64 stays int64, a bool
// becomes a number, a numeric string becomes a number on the first step.
TEST_F(CompiledOperators, IncrementsKeepTheRulesOfEachKind) {
  Value wide = int64_t{5};
  ++wide;
  EXPECT_EQ(wide.Kind(), KIND_INT64);
  EXPECT_EQ(wide.i64, 6);
  Value flag = true;
  ++flag;
  EXPECT_EQ(flag.Kind(), KIND_REAL);
  EXPECT_EQ(flag.real, 2.0);
  Value text("41");
  ++text;
  EXPECT_EQ(text.Kind(), KIND_REAL);
  EXPECT_EQ(text.real, 42.0);
  Value small = Int32(INT32_MAX);
  ++small;
  EXPECT_EQ(small.Kind(), KIND_INT32);
  EXPECT_EQ(small.i32, INT32_MIN) << "int32 wraps";
}

TEST_F(CompiledOperators, CompoundAssignmentsKeepTheRulesOfEachKind) {
  ErrorCapture errors;
  Value sum = Int32(5);
  sum += Value(2.5);
  EXPECT_TRUE(SameValue(sum, Value(7.5)));
  Value product = Int32(-1);
  product *= Value(int64_t{3});
  EXPECT_TRUE(SameValue(product, Value(int64_t{-3})));
  Value text("ab");
  text += Value("cd");
  EXPECT_STREQ(text.Text(), "abcd");
  Value count = 3.0;
  count *= Value("ab");
  EXPECT_STREQ(count.Text(), "ababab");
  Value quotient = Int32(7);
  quotient /= Int32(0);
  EXPECT_EQ(quotient.i32, 7);
  EXPECT_EQ(errors.messages(), (std::vector<std::string>{"divide by zero"}));
}

// What a failed operation leaves: the value as it was, except that a bool on the left
// has become a number, as the operator makes it before anything can fail.
TEST_F(CompiledOperators, AFailedCompoundAssignmentLeavesTheValueABoolBecomesANumber) {
  Value flag = true;
  EXPECT_THROW(flag += Value("ore"), BkZVKException);
  EXPECT_EQ(flag.Kind(), KIND_REAL);
  EXPECT_EQ(flag.real, 1.0);

  Value text("dig");
  EXPECT_THROW(text += Value(1.0), BkZVKException);
  EXPECT_STREQ(text.Text(), "dig");
  EXPECT_EQ(text.str->refCount, 1) << "the left string is neither released nor counted twice";
}

// A runtime error raised on a slow path reaches the caller's handler as the value
// operator raised it, nothing after the failing operation runs, and nothing is left
// for the next operation. Guards the slow paths that hold an error for their caller to
// raise: one raised twice, lost, or kept past its raise would surface elsewhere.
TEST_F(CompiledOperators, ASlowPathErrorIsRaisedOnceWhereTheOperationFails) {
  struct Case {
    const char* name;
    void (*compiled)(int& after);
    void (*direct)();
  };
  const Case cases[] = {
      {"text - number",
       [](int& after) { Value r = Value("ore") - Value(1.0); ++after; },
       [] { BkValue r{}; BkValue_Subtract(r, Value("ore"), Value(1.0)); }},
      {"text * constant",
       [](int& after) { Value r = Value("ore") * 2.0; ++after; },
       [] { BkValue r{}; BkValue_Multiply(r, Value("ore"), Value(2.0)); }},
      {"text -= number",
       [](int& after) { Value v("dig"); v -= Value(1.0); ++after; },
       [] { Value v("dig"); BkValue_SubAssign(v, Value(1.0)); }},
  };
  for (const Case& c : cases) {
    std::string want;
    try {
      c.direct();
    } catch (const BkZVKException& e) {
      want = e.what();
    }
    ASSERT_FALSE(want.empty()) << c.name << ": the value operator raises";
    int after = 0;
    std::string got;
    try {
      c.compiled(after);
    } catch (const BkZVKException& e) {
      ScriptException_Clear();
      got = e.what();
    }
    EXPECT_EQ(got, want) << c.name;
    EXPECT_EQ(after, 0) << c.name << ": the statement after the failing one ran";
    EXPECT_FALSE(slow::t_errorHeld) << c.name;
    EXPECT_STREQ((Value("a") + Value("b")).Text(), "ab") << c.name << ": the next slow path runs clean";
  }
}

// Copies, assignments and moves of values keep the string counts right.
TEST_F(CompiledOperators, CopiesAndAssignmentsCountStrings) {
  Value a("gold");
  SharedString* record = a.str;
  {
    Value b = a;
    EXPECT_EQ(record->refCount, 2);
    Value c;
    c = b;
    EXPECT_EQ(record->refCount, 3);
    c = 4.0;
    EXPECT_EQ(record->refCount, 2);
    Value d = std::move(b);
    EXPECT_EQ(record->refCount, 2);
    EXPECT_TRUE(b.IsUndefined());
    d = d;
    EXPECT_EQ(record->refCount, 2);
  }
  EXPECT_EQ(record->refCount, 1);
  a = a + Value("!");
  EXPECT_STREQ(a.Text(), "gold!");
}

}  // namespace
