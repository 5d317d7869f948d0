// The typed maths routines of compiled code: their results at the edges the builtins
// share, and max, min and choose over pointers to the caller's values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "builtins/test_math_world.h"
#include "runner/builtins/math_typed_calls.h"

using tv::Owned;
using tv::Real;

namespace {

class MathTypedCalls : public MathWorld {};

TEST_F(MathTypedCalls, NumericRoutines) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(MathSign(nan), -1.0);
  EXPECT_EQ(MathSign(-0.0), 0.0);
  EXPECT_EQ(MathSign(2.0), 1.0);
  EXPECT_TRUE(std::isnan(MathClamp(nan, 0, 1)));
  EXPECT_EQ(MathClamp(5, 10, 0), 0.0) << "min above max gives max";
  EXPECT_EQ(MathAbs(-0.0), 0.0);
  EXPECT_FALSE(std::signbit(MathAbs(-0.0)));
  EXPECT_EQ(MathDegToRad(180), 3.141592653589793);
  EXPECT_EQ(MathSin(0), 0.0);
  EXPECT_EQ(MathCos(0), 1.0);
}

TEST_F(MathTypedCalls, SinglePrecisionGeometry) {
  EXPECT_EQ(MathLengthDirX(10, 90), 0.0f);
  EXPECT_EQ(MathLengthDirY(1, 90), -1.0f);
  EXPECT_EQ(MathLengthDirY(1, 270), 1.0f);
  EXPECT_EQ(MathPointDirection(0, 0, 0, 10), 270.0f);
  EXPECT_EQ(MathPointDirection(0, 0, -10, 0), 180.0f);
  const float zero = MathPointDirection(0, 0, 10, 0);
  EXPECT_EQ(zero, 0.0f);
  EXPECT_TRUE(std::signbit(zero)) << "a zero angle comes out as negative zero";
  EXPECT_TRUE(std::isnan(MathPointDirection(0, 0, std::nanf(""), 1)));
}

TEST_F(MathTypedCalls, MaxMinAndChooseCopyOneOfTheCallersValues) {
  BkValue ten = Str("10");
  BkValue nine = Real(9);
  BkValue three = Int32(3);
  BkValue alsoThree = Real(3);
  Owned result;
  BkValue* tenThenNine[] = {&ten, &nine};
  MathMaxOfArgs(result.v, 2, tenThenNine);
  ASSERT_EQ(result.kind(), KIND_STRING);
  EXPECT_EQ(result.v.str, ten.str) << "the string is shared";
  EXPECT_EQ(ten.str->refCount, 2) << "one count for the fixture, one for the result";

  BkValue* tie[] = {&three, &alsoThree};
  MathMaxOfArgs(result.v, 2, tie);
  EXPECT_EQ(result.kind(), KIND_INT32) << "ties keep the first; the old string was released";
  EXPECT_EQ(ten.str->refCount, 1);
  MathMinOfArgs(result.v, 2, tenThenNine);
  EXPECT_EQ(result.kind(), KIND_REAL);
  EXPECT_EQ(result.v.real, 9.0);

  MathChoose(result.v, 0, nullptr);
  EXPECT_EQ(result.kind(), KIND_REAL);
  EXPECT_EQ(result.v.real, 0.0) << "a count of 0 gives the number 0, not undefined";
  BkValue* onlyTen[] = {&ten};
  MathChoose(result.v, 1, onlyTen);
  EXPECT_EQ(result.v.str, ten.str);
  MathMaxOfArgs(result.v, 0, nullptr);
  EXPECT_EQ(result.kind(), KIND_REAL);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

}  // namespace
