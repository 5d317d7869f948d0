// The integer-keyed map of rooms and objects: growth points, replacement and removal with
// the release callback, awkward keys, and random use against std::unordered_map.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runner/value/int_hash_map.h"

namespace {

void* AsValue(uintptr_t n) { return reinterpret_cast<void*>(n); }

// What the release callback was told, in order; the callback has no user pointer.
std::vector<std::pair<int32_t, uintptr_t>> g_Released;
void RecordRelease(uintptr_t* key, uintptr_t* value) { g_Released.emplace_back(int32_t(uint32_t(*key)), *value); }

class IntHashMapTest : public ::testing::Test {
 protected:
  void SetUp() override { g_Released.clear(); }
};

TEST(IntKeyHash, IsOneMinusKeyTimes1640531535) {
  struct Case { int32_t key; uint32_t hash; };
  const Case cases[] = {
      {0, 1u},
      {1, 2654435762u},           // 1 - 1640531535 wrapped
      {-1, 1640531536u},
      {2, 1013904227u},           // 1 - 3281063070 wrapped
      {INT32_MIN, 2147483649u},   // the product keeps only the top bit
  };
  for (const Case& c : cases) EXPECT_EQ(IntKeyHash(c.key), c.hash) << "key " << c.key;
}

// The map grows before storing the entry that finds more than 0.6 x capacity entries.
TEST_F(IntHashMapTest, GrowsAtTheInsertionThatFindsTheThresholdExceeded) {
  struct Case { int32_t capacity; int32_t insertionsBeforeGrowth; };
  const Case cases[] = {
      {8, 5},   // threshold 4: the sixth insertion grows the map
      {4, 3},   // threshold 2: the fourth
      {16, 10}, // threshold 9: the eleventh
  };
  for (const Case& c : cases) {
    IntHashMap map(c.capacity);
    for (int32_t key = 0; key < c.insertionsBeforeGrowth; ++key) map.Insert(key * 7, AsValue(uintptr_t(key) + 1));
    EXPECT_EQ(map.Capacity(), c.capacity) << "capacity " << c.capacity;
    map.Insert(1000, AsValue(1));
    EXPECT_EQ(map.Capacity(), c.capacity * 2) << "capacity " << c.capacity;
    EXPECT_EQ(map.Count(), c.insertionsBeforeGrowth + 1);
    for (int32_t key = 0; key < c.insertionsBeforeGrowth; ++key) EXPECT_EQ(map.Get(key * 7), AsValue(uintptr_t(key) + 1));
  }
}

TEST_F(IntHashMapTest, InsertingAPresentKeyReplacesItsValueAndReleasesTheOldOnce) {
  IntHashMap map(8, RecordRelease);
  map.Insert(42, AsValue(1));
  map.Insert(43, AsValue(2));
  map.Insert(42, AsValue(3));
  EXPECT_EQ(map.Count(), 2);
  EXPECT_EQ(map.Get(42), AsValue(3));
  ASSERT_EQ(g_Released.size(), 1u);
  EXPECT_EQ(g_Released[0], std::make_pair(int32_t(42), uintptr_t(1)));
}

TEST_F(IntHashMapTest, RemovalReleasesTheEntryAndKeepsTheRestOfItsProbeChainFindable) {
  IntHashMap map(16, RecordRelease);
  // Keys sharing one home slot form a chain; removing its head must shift the rest back.
  std::vector<int32_t> chain;
  for (int32_t key = 0; chain.size() < 5; ++key) {
    if ((IntKeyHash(key) & 0x7FFFFFFF & 15) == 3) chain.push_back(key);
  }
  for (int32_t key : chain) map.Insert(key, AsValue(uintptr_t(key) + 100));
  map.Remove(chain[0]);
  map.Remove(123456);  // absent: nothing happens
  EXPECT_EQ(map.Count(), 4);
  ASSERT_EQ(g_Released.size(), 1u);
  EXPECT_EQ(g_Released[0].first, chain[0]);
  EXPECT_EQ(map.Find(chain[0]), nullptr);
  for (size_t i = 1; i < chain.size(); ++i) EXPECT_EQ(map.Get(chain[i]), AsValue(uintptr_t(chain[i]) + 100));
}

TEST_F(IntHashMapTest, AnEmptyMapFindsNothing) {
  IntHashMap map(8);
  EXPECT_EQ(map.Find(0), nullptr);
  EXPECT_EQ(map.Get(-1), nullptr);
  EXPECT_EQ(map.Count(), 0);
}

// Keys that collide in the stored 31-bit hash: those differing only in bit 31, and the
// ones whose hash comes out as the empty-slot mark 0. Each stays a key of its own.
TEST_F(IntHashMapTest, KeysWithCollidingStoredHashesStayDistinct) {
  constexpr int32_t kZeroHashKey = -244002641;  // key x 0x9E3779B1 + 1 == 0 (mod 2^32)
  static_assert(IntKeyHash(kZeroHashKey) == 0);
  const std::pair<int32_t, int32_t> pairs[] = {
      {5, int32_t(5u ^ 0x80000000u)},
      {0, kZeroHashKey},
      {kZeroHashKey, int32_t(uint32_t(kZeroHashKey) ^ 0x80000000u)},
  };
  for (const auto& [a, b] : pairs) {
    IntHashMap map(8);
    map.Insert(a, AsValue(1));
    EXPECT_EQ(map.Find(b), nullptr) << a << " / " << b;
    map.Insert(b, AsValue(2));
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Get(a), AsValue(1));
    EXPECT_EQ(map.Get(b), AsValue(2));
    map.Remove(a);
    EXPECT_EQ(map.Find(a), nullptr);
    EXPECT_EQ(map.Get(b), AsValue(2));
  }
}

TEST_F(IntHashMapTest, ClearReleasesEveryEntryAndKeepsTheCapacity) {
  IntHashMap map(4, RecordRelease);
  for (int32_t key = 1; key <= 20; ++key) map.Insert(key, AsValue(uintptr_t(key)));
  const int32_t capacity = map.Capacity();
  map.Clear();
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(map.Capacity(), capacity);
  EXPECT_EQ(g_Released.size(), 20u);
  EXPECT_EQ(map.Find(7), nullptr);
  map.Insert(7, AsValue(7));
  EXPECT_EQ(map.Get(7), AsValue(7));
}

TEST_F(IntHashMapTest, ForEachVisitsEveryEntryOnce) {
  IntHashMap map(4);
  std::unordered_map<int32_t, uintptr_t> expected;
  for (int32_t key = -10; key < 30; key += 3) {
    map.Insert(key, AsValue(uintptr_t(key + 50)));
    expected[key] = uintptr_t(key + 50);
  }
  std::unordered_map<int32_t, uintptr_t> seen;
  map.ForEach([&](int32_t key, void* value) { EXPECT_TRUE(seen.emplace(key, reinterpret_cast<uintptr_t>(value)).second); });
  EXPECT_EQ(seen, expected);
}

// Random inserts, replacements and removals agree with std::unordered_map, over a dense
// key range (long chains, many replacements) and over all 32-bit keys.
TEST_F(IntHashMapTest, RandomUseAgreesWithUnorderedMap) {
  struct Case { const char* name; int32_t startCapacity; int64_t lowKey; int64_t highKey; int operations; };
  const Case cases[] = {
      {"dense small keys", 4, 0, 200, 20000},
      {"negative and positive ids", 8, -5000, 5000, 20000},
      {"any 32-bit key", 8, INT32_MIN, INT32_MAX, 20000},
  };
  for (const Case& c : cases) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int64_t> keys(c.lowKey, c.highKey);
    std::uniform_int_distribution<int> action(0, 9);
    IntHashMap map(c.startCapacity, RecordRelease);
    std::unordered_map<int32_t, uintptr_t> model;
    g_Released.clear();
    size_t expectedReleases = 0;
    for (int i = 0; i < c.operations; ++i) {
      const int32_t key = int32_t(keys(random));
      const uintptr_t value = uintptr_t(i) + 1;
      if (action(random) < 6) {
        expectedReleases += model.count(key);
        map.Insert(key, AsValue(value));
        model[key] = value;
      } else {
        expectedReleases += model.erase(key);
        map.Remove(key);
      }
      const IntHashMap::Slot* slot = map.Find(key);
      const auto it = model.find(key);
      ASSERT_EQ(slot != nullptr, it != model.end()) << c.name << " step " << i;
      if (slot) {
        ASSERT_EQ(slot->value, it->second) << c.name << " step " << i;
      }
    }
    ASSERT_EQ(map.Count(), int32_t(model.size())) << c.name;
    EXPECT_EQ(g_Released.size(), expectedReleases) << c.name;
    for (const auto& [key, value] : model) ASSERT_EQ(map.Get(key), AsValue(value)) << c.name << " key " << key;
    // Load never passes the grow threshold by more than the entry just stored.
    EXPECT_LE(map.Count(), int32_t(float(map.Capacity()) * 0.6f) + 1) << c.name;
  }
}

}  // namespace
