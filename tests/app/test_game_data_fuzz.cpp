// The loader's fuzz entry in the ordinary build: every file of the committed seed corpus
// and a fixed, deterministic set of mutations of each go through the harness the
// libFuzzer target uses, under the sanitizers, so a loader crash is caught without a
// clang build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz/game_data_harness.h"
#include "runner/instance/object_table.h"
#include "runner/room/room.h"
#include "runner/value/gc.h"
#include "runner/value/script_table.h"

namespace {

constexpr int kMutationsPerSeed = 1000;

struct Seed {
  std::string name;
  std::vector<uint8_t> bytes;
};

std::vector<Seed> Corpus() {
  std::vector<Seed> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(ZV_FUZZ_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    seeds.push_back({entry.path().filename().string(),
                     std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
  }
  // Directory order differs between machines; the mutations must not.
  std::sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.name < b.name; });
  return seeds;
}

// One mutation of the kinds that damage files: a byte changed, a 32-bit word set to a
// telling value (0, small, past the end, negative, near the end), the file cut, a chunk
// length bent, or a stretch of the file copied over another place.
std::vector<uint8_t> Mutate(const std::vector<uint8_t>& seed, std::mt19937& random) {
  std::vector<uint8_t> bytes = seed;
  if (bytes.size() < 16) return bytes;
  const auto at = [&](size_t span) { return static_cast<size_t>(random() % (bytes.size() - span + 1)); };
  switch (random() % 5) {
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
    case 3: {
      // A chunk's length grown or shrunk while the container's length stays right.
      const size_t chunk = at(8);
      bytes[chunk + 4] = static_cast<uint8_t>(bytes[chunk + 4] + (random() % 2 ? 4 : -4));
      break;
    }
    default: {
      const size_t span = 4 + random() % 28;
      const size_t from = at(span), to = at(span);
      std::memmove(&bytes[to], &bytes[from], span);
      break;
    }
  }
  return bytes;
}

class GameDataFuzz : public ::testing::Test {
 protected:
  void TearDown() override { GameDataHarness_Stop(); }
};

TEST_F(GameDataFuzz, TheWholeGamesOfTheCorpusLoad) {
  // Seeds that stop loading (the builder or the loader changed under them) leave the
  // fuzzer stuck at the first chunk it cannot read: regenerate them with
  // fuzz_seed_corpus.
  const char* const kWholeGames[] = {"sample.zvd",         "empty.zvd", "old_header.zvd", "bytecode_newer.zvd",
                                     "bytecode_older.zvd", "world.zvd", "extensions.zvd",
                                     "registries.zvd",     "shaders.zvd"};
  const std::vector<Seed> corpus = Corpus();
  for (const char* name : kWholeGames) {
    SCOPED_TRACE(name);
    const auto seed = std::find_if(corpus.begin(), corpus.end(), [&](const Seed& s) { return s.name == name; });
    ASSERT_NE(seed, corpus.end()) << "missing from " << ZV_FUZZ_CORPUS;
    EXPECT_TRUE(GameDataHarness_Load(seed->bytes.data(), seed->bytes.size()));
  }
}

TEST_F(GameDataFuzz, EverySeedAndItsMutationsLoadOrAreRefusedWithoutACrash) {
  const std::vector<Seed> corpus = Corpus();
  ASSERT_FALSE(corpus.empty());
  std::mt19937 random(20261217);
  int loaded = 0, refused = 0;
  for (const Seed& seed : corpus) {
    SCOPED_TRACE(seed.name);
    GameDataHarness_Load(seed.bytes.data(), seed.bytes.size());
    for (int i = 0; i < kMutationsPerSeed; ++i) {
      const std::vector<uint8_t> bytes = Mutate(seed.bytes, random);
      (GameDataHarness_Load(bytes.data(), bytes.size()) ? loaded : refused) += 1;
    }
  }
  // Mutations that reach only one outcome test half the loader.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

// The harness keeps the core between inputs: a load must leave nothing behind, or inputs
// would meet different runners (and memory would grow over a million of them).
TEST_F(GameDataFuzz, ALoadLeavesTheRunnerAsItFoundIt) {
  const std::vector<Seed> corpus = Corpus();
  const auto world = std::find_if(corpus.begin(), corpus.end(), [](const Seed& s) { return s.name == "world.zvd"; });
  ASSERT_NE(world, corpus.end());
  ASSERT_TRUE(GameDataHarness_Load(world->bytes.data(), world->bytes.size()));
  const int32_t liveObjects = GCObjectTable_LiveCount();
  std::mt19937 random(7);
  for (int i = 0; i < 50; ++i) {
    const std::vector<uint8_t> bytes = i % 2 ? Mutate(world->bytes, random) : world->bytes;
    GameDataHarness_Load(bytes.data(), bytes.size());
    EXPECT_EQ(GCObjectTable_LiveCount(), liveObjects) << "after input " << i;
    EXPECT_EQ(Object_TableSize(), 0) << "after input " << i;
    EXPECT_EQ(Room_Table().SlotCount(), 0) << "after input " << i;
    EXPECT_EQ(Script_GetCount(), 0) << "after input " << i;
  }
}

}  // namespace
