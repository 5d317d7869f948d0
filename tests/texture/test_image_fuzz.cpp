// The stored-image decoders' fuzz entry in the ordinary build: every image of the
// committed seed corpus and a fixed, deterministic set of mutations of each go through the
// harness the libFuzzer target uses, under the sanitizers, so a decoder crash or a read
// outside the data is caught without a clang build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz/image_harness.h"

namespace {

constexpr int kMutationsPerSeed = 1000;

struct Seed {
  std::string name;
  std::vector<uint8_t> bytes;
};

std::vector<Seed> Corpus() {
  std::vector<Seed> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(ZV_IMAGE_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    seeds.push_back({entry.path().filename().string(),
                     std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
  }
  // Directory order differs between machines; the mutations must not.
  std::sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.name < b.name; });
  return seeds;
}

// One mutation of the kinds that damage images: a byte changed, a size-like word (16 or
// 32 bits, either byte order) set to a telling value, the data cut, a stretch copied over
// another place, or bytes inserted.
std::vector<uint8_t> Mutate(const std::vector<uint8_t>& seed, std::mt19937& random) {
  std::vector<uint8_t> bytes = seed;
  if (bytes.size() < 8) return bytes;
  const auto at = [&](size_t span) { return static_cast<size_t>(random() % (bytes.size() - span + 1)); };
  switch (random() % 6) {
    case 0:
      bytes[at(1)] = static_cast<uint8_t>(random());
      break;
    case 1: {
      static const uint32_t kWords[] = {0, 1, 2, 0x7FFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0xFFFFFFFFu, 4096};
      const uint32_t word = kWords[random() % std::size(kWords)];
      const size_t place = at(4);
      uint8_t little[4], big[4];
      std::memcpy(little, &word, 4);
      for (int i = 0; i < 4; ++i) big[i] = little[3 - i];
      std::memcpy(&bytes[place], random() % 2 ? little : big, random() % 2 ? 2 : 4);
      break;
    }
    case 2:
      bytes.resize(at(0));
      break;
    case 3: {
      const size_t span = 1 + random() % 16;
      const size_t from = at(span), to = at(span);
      std::memmove(&bytes[to], &bytes[from], span);
      break;
    }
    case 4: {
      const size_t place = at(0);
      bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(place), 1 + random() % 8, static_cast<uint8_t>(random()));
      break;
    }
    default:
      for (int i = 0; i < 4; ++i) bytes[at(1)] ^= static_cast<uint8_t>(1u << (random() % 8));
      break;
  }
  return bytes;
}

TEST(ImageFuzz, EverySeedOfTheCorpusDecodes) {
  // Seeds that stop decoding (a decoder or writer changed under them) leave the fuzzer
  // stuck at the header: write them again with fuzz_image_seeds.
  const std::vector<Seed> corpus = Corpus();
  ASSERT_GE(corpus.size(), 16u) << "missing from " << ZV_IMAGE_CORPUS;
  for (const Seed& seed : corpus) {
    if (seed.name.rfind("found_", 0) == 0) continue;  // inputs fuzzing found need not decode
    EXPECT_TRUE(ImageHarness_Decode(seed.bytes.data(), seed.bytes.size())) << seed.name;
  }
}

TEST(ImageFuzz, EverySeedsMutationsDecodeOrAreRefusedWithoutACrash) {
  const std::vector<Seed> corpus = Corpus();
  std::mt19937 random(20261218);
  int decoded = 0, refused = 0;
  for (const Seed& seed : corpus) {
    SCOPED_TRACE(seed.name);
    for (int i = 0; i < kMutationsPerSeed; ++i) {
      const std::vector<uint8_t> bytes = Mutate(seed.bytes, random);
      (ImageHarness_Decode(bytes.data(), bytes.size()) ? decoded : refused) += 1;
    }
  }
  // Mutations that reach only one outcome test half the decoders.
  EXPECT_GT(decoded, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
