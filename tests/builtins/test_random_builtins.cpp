// The random builtins: reproducible from a seed, in their ranges, the seed read-only
// mark of rollback sessions, and the typed calls of compiled code drawing exactly what
// the builtins draw.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "builtins/test_math_world.h"
#include "runner/builtins/math_typed_calls.h"

using tv::Owned;
using tv::Real;

namespace {

class RandomBuiltins : public MathWorld {
 protected:
  std::vector<double> Draws(const char* name, std::initializer_list<BkValue> arguments, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(Number(Call(name, arguments)));
    return out;
  }
};

TEST_F(RandomBuiltins, ASeedGivesItsPinnedDraws) {
  Call("random_set_seed", {Real(7)});
  EXPECT_EQ(Draws("irandom", {Real(100)}, 5), (std::vector<double>{27, 38, 53, 57, 72}));
  Call("random_set_seed", {Real(7)});
  EXPECT_EQ(Draws("random", {Real(1)}, 3),
            (std::vector<double>{0.9330386321526021, 0.9496440012007952, 0.7591732302680612}));
}

TEST_F(RandomBuiltins, ReseedingRepeatsTheSequence) {
  Call("random_set_seed", {Real(2024)});
  const std::vector<double> first = Draws("random_range", {Real(-5), Real(5)}, 20);
  Call("random_set_seed", {Real(2024)});
  EXPECT_EQ(Draws("random_range", {Real(-5), Real(5)}, 20), first);
}

TEST_F(RandomBuiltins, TheSeedReadsBackAsUnsigned32Bits) {
  const struct {
    double given;
    double read;
  } cases[] = {{7, 7}, {-1, 4294967295.0}, {4294967296.0 + 5, 5}, {3.9, 3}};
  for (const auto& c : cases) {
    Call("random_set_seed", {Real(c.given)});
    EXPECT_EQ(Number(Call("random_get_seed", {})), c.read) << c.given;
  }
}

TEST_F(RandomBuiltins, ASecondArgumentSeedsWithTheThirtyOneBitFill) {
  Call("random_set_seed", {Real(12345), Real(1)});
  const uint32_t firstDraw = Random_Next();
  Random_SetSeed31(12345);
  EXPECT_EQ(firstDraw, Random_Next());
}

TEST_F(RandomBuiltins, RandomizeSeedsFromTheClockAndReturnsTheSeed) {
  const Owned seed = Call("randomize", {});
  ASSERT_EQ(seed.kind(), KIND_REAL);
  EXPECT_EQ(seed.v.real, Number(Call("random_get_seed", {})));
  const double british = Number(Call("randomise", {}));
  EXPECT_EQ(british, Number(Call("random_get_seed", {}))) << "the British spelling too";
}

TEST_F(RandomBuiltins, IntegerDrawsCoverTheirWholeInclusiveRange) {
  struct Case {
    const char* name;
    std::initializer_list<BkValue> arguments;
    std::set<double> expected;
  };
  const Case cases[] = {
      {"irandom", {Real(0)}, {0}},
      {"irandom", {Real(3)}, {0, 1, 2, 3}},
      {"irandom", {Real(-3)}, {-3, -2, -1, 0}},
      {"irandom", {Real(2.9)}, {0, 1, 2}},
      {"irandom_range", {Real(5), Real(2)}, {2, 3, 4, 5}},
      {"irandom_range", {Real(-1), Real(1)}, {-1, 0, 1}},
      {"irandom_range", {Real(4), Real(4)}, {4}},
  };
  Call("random_set_seed", {Real(11)});
  for (const Case& c : cases) {
    std::set<double> seen;
    for (int i = 0; i < 400; ++i) seen.insert(Number(Call(c.name, c.arguments)));
    EXPECT_EQ(seen, c.expected) << c.name;
  }
}

TEST_F(RandomBuiltins, RealDrawsStayInTheirHalfOpenRanges) {
  Call("random_set_seed", {Real(5)});
  for (int i = 0; i < 500; ++i) {
    const double r = Number(Call("random", {Real(10)}));
    EXPECT_TRUE(r >= 0 && r < 10) << r;
    const double backwards = Number(Call("random_range", {Real(8), Real(3)}));
    EXPECT_TRUE(backwards >= 3 && backwards < 8) << backwards;
  }
  EXPECT_EQ(Number(Call("random", {Real(0)})), 0.0);
}

TEST_F(RandomBuiltins, ChooseReturnsAnArgumentWithItsOwnKindAndReference) {
  EXPECT_EQ(Number(Call("choose", {})), 0.0) << "no arguments: the number 0";
  const BkValue text = Str("only");
  for (int i = 0; i < 5; ++i) {
    const Owned chosen = Call("choose", {text});
    ASSERT_EQ(chosen.kind(), KIND_STRING);
    EXPECT_EQ(chosen.v.str, text.str) << "the argument's string is shared, not copied";
  }
  std::set<double> seen;
  for (int i = 0; i < 300; ++i) seen.insert(Number(Call("choose", {Real(1), Real(2), Real(3)})));
  EXPECT_EQ(seen, (std::set<double>{1, 2, 3}));
}

TEST_F(RandomBuiltins, ReadOnlySeedReportsAndStillSeeds) {
  Random_SetSeedReadOnly(true);
  Call("random_set_seed", {Real(42)});
  EXPECT_EQ(errors.only(), "The random number seed is set to be read-only");
  EXPECT_EQ(Random_GetSeed(), 42u);
  errors.clear();
  Call("randomize", {});
  EXPECT_EQ(errors.only(), "The random number seed is set to be read-only");
  Random_SetSeedReadOnly(false);
  errors.clear();
  Call("random_set_seed", {Real(1)});
  EXPECT_TRUE(errors.empty());
}

TEST_F(RandomBuiltins, TypedCallsDrawWhatTheBuiltinsDraw) {
  // A seeded game draws the same numbers whichever form its compiled code used.
  Call("random_set_seed", {Real(321)});
  const std::vector<double> viaBuiltins = {Number(Call("random", {Real(6)})), Number(Call("random_range", {Real(2), Real(9)})),
                                           Number(Call("irandom", {Real(50)})), Number(Call("irandom_range", {Real(9), Real(-4)}))};
  Random_SetSeed(321);
  const std::vector<double> viaTyped = {MathRandom(6), MathRandomRange(2, 9), MathIRandom(50), MathIRandomRange(9, -4)};
  EXPECT_EQ(viaTyped, viaBuiltins);
}

TEST_F(RandomBuiltins, TypedIntegerDrawsAtTheirEdges) {
  Random_SetSeed(17);
  std::set<double> ofMinusOne, ofRange;
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(MathIRandom(0), 0.0);
    ofMinusOne.insert(MathIRandom(-1));
    ofRange.insert(MathIRandomRange(5, 2));
  }
  EXPECT_EQ(ofMinusOne, (std::set<double>{-1, 0}));
  EXPECT_EQ(ofRange, (std::set<double>{2, 3, 4, 5}));
  // The extremes wrap instead of overflowing and never pass 0 as a bound: n + 1 of the
  // largest int64 is the smallest, n - 1 of the smallest the largest.
  EXPECT_LE(MathIRandom(INT64_MAX), 0.0);
  EXPECT_GE(MathIRandom(INT64_MIN), 0.0);
  const double wide = MathIRandomRange(INT64_MIN, INT64_MAX);
  EXPECT_TRUE(wide >= -9223372036854775808.0 && wide <= 9223372036854775808.0);
}

}  // namespace
