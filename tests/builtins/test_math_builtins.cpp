// The numeric builtins: one table of results (exact where the rule pins the bits, within
// a tolerance where the C library decides), then the behaviours a table cannot show:
// domain reports, argument kinds carried through by max and min, and the epsilon.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "builtins/test_math_world.h"

using tv::Owned;
using tv::Real;
using tv::Undefined;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kExact = 0.0;

struct MathNumberCase {
  const char* name;
  std::vector<double> arguments;
  double expected;
  double tolerance;
};

class MathBuiltins : public MathWorld {
 protected:
  Owned CallReals(const char* name, const std::vector<double>& arguments) {
    std::vector<BkValue> values;
    for (double d : arguments) values.push_back(Real(d));
    std::vector<BkValue*> pointers;
    for (BkValue& v : values) pointers.push_back(&v);
    Owned result;
    CallBuiltinByIndex(nullptr, nullptr, &result.v, static_cast<int>(values.size()), IndexOf(name), pointers.data());
    return result;
  }
  void Check(const MathNumberCase& c) {
    const Owned r = CallReals(c.name, c.arguments);
    ASSERT_EQ(r.kind(), KIND_REAL) << c.name;
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(r.v.real)) << c.name << " gave " << r.v.real;
    } else if (c.tolerance == kExact) {
      EXPECT_EQ(r.v.real, c.expected) << c.name;
      EXPECT_EQ(std::signbit(r.v.real), std::signbit(c.expected)) << c.name << ": sign of " << r.v.real;
    } else {
      EXPECT_NEAR(r.v.real, c.expected, c.tolerance) << c.name;
    }
  }
};

TEST_F(MathBuiltins, RoundingAndSigns) {
  const MathNumberCase cases[] = {
      {"round", {2.5}, 2, kExact},       {"round", {3.5}, 4, kExact},       {"round", {1.5}, 2, kExact},
      {"round", {0.5}, 0, kExact},       {"round", {-2.5}, -2, kExact},     {"round", {-0.5}, 0, kExact},
      {"round", {-0.4}, 0, kExact},      {"round", {kInf}, kInf, kExact},   {"round", {-kInf}, -kInf, kExact},
      {"round", {kNaN}, kNaN, kExact},   {"round", {1e300}, 1e300, kExact}, {"floor", {-1.5}, -2, kExact},
      {"ceil", {-1.5}, -1, kExact},      {"frac", {2.75}, 0.75, kExact},    {"frac", {-2.75}, -0.75, kExact},
      {"frac", {kInf}, kNaN, kExact},    {"abs", {-0.0}, 0, kExact},        {"abs", {-kInf}, kInf, kExact},
      {"sign", {kNaN}, -1, kExact},      {"sign", {-0.0}, 0, kExact},       {"sign", {-3}, -1, kExact},
      {"sign", {0.001}, 1, kExact},      {"sqr", {-3}, 9, kExact},          {"sqrt", {16}, 4, kExact},
      {"sqrt", {-0.000001}, 0, kExact},  {"power", {2, 10}, 1024, kExact},  {"power", {-8, 1.0 / 3}, kNaN, kExact},
      {"exp", {0}, 1, kExact},           {"ln", {0}, -kInf, kExact},        {"ln", {-1}, kNaN, kExact},
      {"log10", {1000}, 3, 1e-15},       {"log2", {8}, 3, 1e-15},           {"logn", {2, 1024}, 10, 1e-14},
      {"logn", {1, 5}, kInf, kExact},
  };
  for (const MathNumberCase& c : cases) Check(c);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(MathBuiltins, Trigonometry) {
  const double pi = 3.141592653589793;
  const MathNumberCase cases[] = {
      {"sin", {pi / 2}, 1, kExact},
      {"cos", {0}, 1, kExact},
      {"tan", {pi / 4}, 1, 1e-15},
      {"arcsin", {0.5}, pi / 6, 1e-15},  // read as float: 0.5 is exact
      {"arcsin", {1.000001}, pi / 2, kExact},
      {"arccos", {1.000001}, 0, kExact},
      {"arccos", {-1}, pi, kExact},
      {"arctan", {1}, pi / 4, kExact},
      {"arctan2", {1, -1}, 3 * pi / 4, kExact},
      {"dsin", {90}, 1, kExact},
      {"dcos", {180}, -1, kExact},
      {"dtan", {45}, 1, 1e-15},
      {"darcsin", {1}, 90, kExact},
      {"darccos", {0}, 90, kExact},
      {"darctan", {1}, 45, kExact},
      {"darctan2", {-1, 0}, -90, kExact},
      {"degtorad", {180}, pi, kExact},
      {"radtodeg", {pi}, 180, kExact},
  };
  for (const MathNumberCase& c : cases) Check(c);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(MathBuiltins, Aggregates) {
  const MathNumberCase cases[] = {
      {"mean", {}, 0, kExact},          {"mean", {1, 2, 3, 6}, 3, kExact},      {"median", {}, 0, kExact},
      {"median", {1, 2, 3, 4}, 3, kExact}, {"median", {5, 1, 3}, 3, kExact},  {"median", {7}, 7, kExact},
      {"min", {}, 0, kExact},           {"max", {}, 0, kExact},                 {"max", {1, kNaN, 3}, 3, kExact},
      {"min", {kNaN, 1}, kNaN, kExact}, {"clamp", {5, 10, 0}, 0, kExact},       {"clamp", {5, 0, 10}, 5, kExact},
      {"clamp", {-1, 0, 10}, 0, kExact}, {"clamp", {kNaN, 0, 10}, kNaN, kExact}, {"lerp", {10, 20, 0.25}, 12.5, kExact},
      {"lerp", {10, 20, 2}, 30, kExact},
  };
  for (const MathNumberCase& c : cases) Check(c);
  // Sorting with NaN among the values stays within the arguments whatever it answers.
  const Owned withNaN = CallReals("median", {kNaN, 3, kNaN, 1, 2, kNaN, -kInf, kInf});
  EXPECT_EQ(withNaN.kind(), KIND_REAL);
  std::vector<double> many;
  for (int i = 100; i > 0; --i) many.push_back(i);
  Check({"median", many, 51, kExact});
}

TEST_F(MathBuiltins, Geometry) {
  const MathNumberCase cases[] = {
      {"point_distance", {0, 0, 3, 4}, 5, kExact},
      {"point_distance_3d", {1, 1, 1, 3, 4, 7}, 7, kExact},
      {"point_direction", {0, 0, 0, 10}, 270, kExact},
      {"point_direction", {0, 0, 0, -10}, 90, kExact},
      {"point_direction", {0, 0, 0, 0}, 0, kExact},
      {"point_direction", {0, 0, 10, -10}, 45, kExact},
      {"point_direction", {0, 0, -10, 0}, 180, kExact},
      {"point_direction", {0, 0, 10, 0}, -0.0, kExact},  // a zero angle comes out negated
      {"point_direction", {0, 0, 1, 1}, 315, kExact},
      {"lengthdir_x", {10, 90}, -0.0, kExact},  // about -4.4e-7 in single precision: its integer part
      {"lengthdir_y", {1, 90}, -1, kExact},
      {"lengthdir_x", {10, 0}, 10, kExact},
      {"lengthdir_x", {2.99999, 0}, static_cast<float>(2.99999), kExact},  // below an integer: not snapped
      {"angle_difference", {10, 350}, 20, kExact},
      {"angle_difference", {350, 10}, -20, kExact},
      {"angle_difference", {180, 0}, -180, kExact},
      {"angle_difference", {720, 0}, 0, kExact},
      {"dot_product", {1, 2, 3, 4}, 11, kExact},
      {"dot_product_3d", {1, 2, 3, 4, 5, 6}, 32, kExact},
      {"dot_product_normalised", {2, 0, 0, 5}, 0, kExact},
      {"dot_product_normalized", {3, 0, -7, 0}, -1, kExact},
      {"dot_product_3d_normalised", {0, 0, 2, 0, 0, 9}, 1, kExact},
      {"dot_product_3d_normalized", {1, 0, 0, 0, 1, 0}, 0, kExact},
      {"dot_product_normalised", {0, 0, 1, 1}, kNaN, kExact},  // no guard against zero length
  };
  for (const MathNumberCase& c : cases) Check(c);
  // Single precision: the result is the float nearest to the exact distance.
  Check({"point_distance", {0, 0, 1, 1}, static_cast<double>(std::sqrt(2.0f)), kExact});
}

TEST_F(MathBuiltins, SqrtReportsNegativeAndNaNBeyondTheEpsilon) {
  const struct {
    double x;
    const char* message;
  } cases[] = {{-1, "Cannot apply sqrt to negative number."}, {-0.0001, "Cannot apply sqrt to negative number."},
               {kNaN, "Cannot apply sqrt to NaN"}, {-kInf, "Cannot apply sqrt to negative number."}};
  for (const auto& c : cases) {
    errors.clear();
    const Owned r = CallReals("sqrt", {c.x});
    EXPECT_EQ(errors.only(), c.message) << c.x;
    EXPECT_EQ(r.kind(), KIND_UNDEFINED) << "no result after the report";
  }
}

TEST_F(MathBuiltins, InverseTrigReportsOutsideTheUnitDomain) {
  const struct {
    const char* name;
    double x;
    const char* message;
    uint32_t resultKind;
  } cases[] = {
      {"arccos", 1.1, "Error in function arccos().", KIND_REAL},
      {"darccos", -1.1, "Error in function arccos().", KIND_REAL},
      {"arcsin", 1.1, "Error in function arcsin().", KIND_UNDEFINED},
      {"darcsin", kNaN, "Error in function arcsin().", KIND_UNDEFINED},
      {"arccos", kNaN, "Error in function arccos().", KIND_REAL},
  };
  for (const auto& c : cases) {
    errors.clear();
    const Owned r = CallReals(c.name, {c.x});
    EXPECT_EQ(errors.only(), c.message) << c.name << " " << c.x;
    EXPECT_EQ(r.kind(), c.resultKind) << c.name << ": arccos has set its 0 before the test";
    if (c.resultKind == KIND_REAL) {
      EXPECT_EQ(r.v.real, 0.0);
    }
  }
}

TEST_F(MathBuiltins, TheDomainToleranceIsTheCurrentEpsilon) {
  g_CompareEpsilon = 0.2;
  EXPECT_EQ(Number(CallReals("arccos", {1.15})), 0.0);
  EXPECT_EQ(Number(CallReals("sqrt", {-0.15})), 0.0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(MathBuiltins, MaxAndMinReturnTheChosenArgumentWithItsKind) {
  const BkValue ten = Str("10");
  const Owned biggest = Call("max", {ten, Real(9)});
  ASSERT_EQ(biggest.kind(), KIND_STRING) << "a numeric string stays a string";
  EXPECT_EQ(biggest.v.str, ten.str);
  const Owned smallest = Call("min", {Real(9), ten, Int32(-2)});
  ASSERT_EQ(smallest.kind(), KIND_INT32);
  EXPECT_EQ(smallest.v.i32, -2);
  // Ties keep the first argument.
  const Owned tie = Call("max", {Int32(3), Real(3)});
  EXPECT_EQ(tie.kind(), KIND_INT32);
  const Owned lowTie = Call("min", {Int64(3), Real(3)});
  EXPECT_EQ(lowTie.kind(), KIND_INT64);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(MathBuiltins, EpsilonAcceptsOnlyValuesFromZeroBelowOne) {
  // Each step sets a value and reads the epsilon back; rejected values change nothing.
  const struct {
    double given;
    double readBack;
  } steps[] = {{0.5, 0.5}, {0, 0.00000000001}, {1, 0.00000000001}, {-0.1, 0.00000000001},
               {kNaN, 0.00000000001}, {0.999, 0.999}, {kInf, 0.999}};
  for (const auto& step : steps) {
    Call("math_set_epsilon", {Real(step.given)});
    EXPECT_EQ(Number(Call("math_get_epsilon", {})), step.readBack) << step.given;
  }
  EXPECT_TRUE(errors.empty()) << "rejected values are ignored without a report";
}

TEST_F(MathBuiltins, ArgumentsOfTheWrongKindAreReportedByTheReaders) {
  const Owned r = Call("sin", {Array({})});
  EXPECT_EQ(errors.only(), "sin argument 1 incorrect type (array) expecting a Number (BkGR)");
  EXPECT_EQ(Number(r), 0.0);
  errors.clear();
  Call("point_distance", {Real(0), Real(0), Undefined(), Real(0)});
  EXPECT_EQ(errors.only(), "point_distance argument 3 incorrect type (undefined) expecting a Number (BkGF)");
  errors.clear();
  EXPECT_EQ(Number(Call("max", {Real(1), Str("abc")})), 1.0);
  EXPECT_EQ(errors.only(), "max argument 2 incorrect type (string) expecting a Number (BkGR)");
}

}  // namespace
