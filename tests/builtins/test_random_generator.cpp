// The shared generator: the WELL512a sequences each seed fill gives (pinned, so a game
// seeded with a number draws what it always drew), state save and restore, and the
// ranges of the derived draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runner/script/random_generator.h"

namespace {

class RandomGenerator : public ::testing::Test {
 protected:
  void SetUp() override { Random_SaveState(saved_); }
  void TearDown() override { Random_RestoreState(saved_); }
  static std::vector<uint32_t> Draw(int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random_Next());
    return out;
  }

 private:
  RandomState saved_{};
};

struct SeedCase {
  const char* name;
  uint32_t seed;
  bool fill31;
  std::vector<uint32_t> draws;
};

TEST_F(RandomGenerator, EachSeedFillGivesItsPinnedSequence) {
  const SeedCase cases[] = {
      {"seed 0", 0, false, {0xcf0c5fec, 0xe6e40fce, 0x4d8d590e, 0xee447205, 0x8ca676e8}},
      {"seed 12345, 16-bit fill", 12345, false, {0x9f2e1bc8, 0xea6d9b00, 0x3610b680, 0x57740f7f, 0x855f164b}},
      {"seed 12345, 31-bit fill", 12345, true, {0x6f511684, 0x189b1734, 0x8411cf82, 0xa08bec05, 0x6b6d5b7d}},
      {"seed 2^32-1 wraps the fill", 0xFFFFFFFF, false, {0x012963b2, 0xd56008e0, 0xa3ed13c4, 0xc68d1b96, 0x0df8cfa6}},
  };
  for (const SeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.fill31 ? Random_SetSeed31(c.seed) : Random_SetSeed(c.seed), c.seed);
    EXPECT_EQ(Random_GetSeed(), c.seed);
    EXPECT_EQ(Draw(5), c.draws);
  }
}

TEST_F(RandomGenerator, RestoringASavedStateReplaysTheSameDraws) {
  Random_SetSeed(99);
  Draw(7);  // somewhere in the middle of the 16 words
  RandomState mark{};
  Random_SaveState(mark);
  const std::vector<uint32_t> first = Draw(40);
  Random_SetSeed(5);
  Random_RestoreState(mark);
  EXPECT_EQ(Draw(40), first);
  EXPECT_EQ(Random_GetSeed(), 99u);
}

TEST_F(RandomGenerator, DerivedDrawsStayInTheirRanges) {
  Random_SetSeed(3);
  for (int i = 0; i < 2000; ++i) {
    EXPECT_LT(Random_IntBelow(7), 7u);
    EXPECT_LT(Random_IntBelow(-7), 7u) << "the magnitude of a negative bound";
    EXPECT_LT(Random_IntBelow(INT32_MIN), 0x80000000u);
    const int64_t up = Random_Int64(5);
    EXPECT_TRUE(up >= 0 && up < 5) << up;
    const int64_t down = Random_Int64(-5);
    EXPECT_TRUE(down > -5 && down <= 0) << down;
    const int64_t widest = Random_Int64(INT64_MIN);
    EXPECT_LE(widest, 0);
    const double unit = Random_Real(1.0);
    EXPECT_TRUE(unit >= 0.0 && unit < 1.0) << unit;
    const double scaled = Random_Real(10.0);
    EXPECT_TRUE(scaled >= 0.0 && scaled < 10.0) << scaled;
  }
}

TEST_F(RandomGenerator, Int64BuildsA63BitValueFromTwoDraws) {
  // With a bound above 2^62 the low and high draws are both visible in the result.
  Random_SetSeed(7);
  const uint64_t low = Random_Next();
  const uint64_t high = Random_Next() & 0x7FFFFFFF;
  Random_SetSeed(7);
  EXPECT_EQ(Random_Int64(INT64_MAX), static_cast<int64_t>((high << 32) | low));
}

TEST_F(RandomGenerator, RealOfOneIsTheDrawTimesTwoToTheMinus32) {
  Random_SetSeed(7);
  const uint32_t draw = Random_Next();
  Random_SetSeed(7);
  EXPECT_EQ(Random_Real(1.0), draw / 4294967296.0);
}

TEST_F(RandomGenerator, ClockSeedsDifferOverTime) {
  // Two readings a little apart fold to different seeds (microsecond resolution).
  const uint32_t first = Random_SeedFromClock();
  uint32_t second = first;
  for (int i = 0; i < 1000000 && second == first; ++i) second = Random_SeedFromClock();
  EXPECT_NE(first, second);
}

}  // namespace
