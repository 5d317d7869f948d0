// The address registry: which registered chunk holds an address.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "runner/value/address_registry.h"

namespace {

struct RegistryTest : ::testing::Test {
  AddressRegistry registry;
  ~RegistryTest() override { registry.Release(); }
};

TEST_F(RegistryTest, FindsTheChunkHoldingAnAddress) {
  // Chunks of 0x1000 bytes at 0x10000, 0x12000, ...: gaps of 0x1000 between them.
  std::vector<uintptr_t> starts;
  for (uintptr_t i = 0; i < 40; ++i) starts.push_back(0x10000 + i * 0x2000);
  std::shuffle(starts.begin(), starts.end(), std::mt19937(7));  // registration order does not matter
  for (uintptr_t start : starts) registry.Add(start, start + 0xFFF);
  EXPECT_EQ(registry.Count(), 40);

  for (uintptr_t start : starts) {
    SCOPED_TRACE(start);
    EXPECT_EQ(registry.FindChunk(start + 16), start);
    EXPECT_EQ(registry.FindChunk(start + 0xFFF), start);  // the last byte belongs to it
    EXPECT_EQ(registry.FindChunk(start + 0x1000), 0u);    // the gap after it does not
  }
  EXPECT_EQ(registry.FindChunk(0x100), 0u);     // below every chunk
  EXPECT_EQ(registry.FindChunk(0x900000), 0u);  // above every chunk
}

TEST_F(RegistryTest, AnEmptyRegistryOwnsNothing) { EXPECT_EQ(registry.FindChunk(0x12345), 0u); }

TEST_F(RegistryTest, GrowsByHalfWhenTheNextEntryWouldFillIt) {
  registry.Add(0x1000, 0x1FFF);
  EXPECT_EQ(registry.Capacity(), 16);
  for (uintptr_t i = 1; i < 15; ++i) registry.Add(0x1000 + i * 0x1000, 0x1FFF + i * 0x1000);
  EXPECT_EQ(registry.Capacity(), 16);
  registry.Add(0x100000, 0x100FFF);  // count + 1 reaches 16
  EXPECT_EQ(registry.Capacity(), 24);
  EXPECT_EQ(registry.FindChunk(0x1000 + 7 * 0x1000 + 5), 0x8000u);
  EXPECT_EQ(registry.FindChunk(0x100800), 0x100000u);
}

}  // namespace
