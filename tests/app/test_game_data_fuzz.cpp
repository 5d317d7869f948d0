// The loader's fuzz entry point over the seed game and deterministic mutations of it, so
// the default build catches loader crashes (under the sanitizers) without libFuzzer.
#include <gtest/gtest.h>

#include <random>

// The very entry point the fuzz target is built from.
#include "fuzz/fuzz_game_data.cpp"
#include "tools/datafile/sample_game.h"

namespace {

constexpr int kMutations = 2000;

// One mutation of the kinds that damage files: a byte changed, a 32-bit word set to a
// telling value (0, small, past the end, negative), the file cut or a chunk length bent.
std::vector<uint8_t> Mutate(const std::vector<uint8_t>& seed, std::mt19937& random) {
  std::vector<uint8_t> bytes = seed;
  const auto at = [&](size_t span) { return static_cast<size_t>(random() % (bytes.size() - span + 1)); };
  switch (random() % 4) {
    case 0:
      bytes[at(1)] = static_cast<uint8_t>(random());
      break;
    case 1: {
      static const uint32_t kWords[] = {0, 1, 4, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xFFFF};
      uint32_t word = kWords[random() % std::size(kWords)];
      if (random() % 2) word = static_cast<uint32_t>(bytes.size() - random() % 16);
      std::memcpy(&bytes[at(4) & ~size_t{3}], &word, 4);
      break;
    }
    case 2:
      bytes.resize(at(0));
      break;
    default: {
      // Grow or shrink a chunk's length while keeping the container's length right.
      const size_t chunk = at(8);
      bytes[chunk + 4] = static_cast<uint8_t>(bytes[chunk + 4] + (random() % 2 ? 4 : -4));
      break;
    }
  }
  return bytes;
}

TEST(GameDataFuzz, SeedGameLoadsThroughTheFuzzEntry) {
  const std::vector<uint8_t> seed = datafile::BuildGameData(datafile::SampleGameDescription());
  EXPECT_TRUE(FuzzGameData_LoadOnce(seed.data(), seed.size())) << GameData_FirstError();
}

TEST(GameDataFuzz, MutatedGamesNeverCrashTheLoader) {
  const std::vector<uint8_t> seed = datafile::BuildGameData(datafile::SampleGameDescription());
  std::mt19937 random(20261217);
  int loaded = 0;
  for (int i = 0; i < kMutations; ++i) {
    const std::vector<uint8_t> bytes = Mutate(seed, random);
    loaded += FuzzGameData_LoadOnce(bytes.data(), bytes.size()) ? 1 : 0;
  }
  // Most single mutations hit bytes that do not matter; some must fail the load.
  EXPECT_GT(loaded, 0);
  EXPECT_LT(loaded, kMutations);
}

}  // namespace
