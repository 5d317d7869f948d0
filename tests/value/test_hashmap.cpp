// The Robin Hood hash map: growth rules, replacement and its hook, displacement, removal
// by backward shift, shrinking, each key kind, and random use against std::unordered_map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runner/value/hashmap.h"
#include "runner/value/memory.h"

namespace {

using KeyValue = std::pair<uintptr_t, uintptr_t>;

// What the hook was told, in order. The hook has no user pointer, so this is global.
std::vector<KeyValue> g_Replaced;
void RecordReplaced(uintptr_t* key, uintptr_t* value) { g_Replaced.emplace_back(*key, *value); }

// Integer keys whose home position in a map of this capacity is `home`.
std::vector<uintptr_t> Int32KeysWithHome(int32_t home, int32_t capacity, size_t count, uint32_t firstKey = 1) {
  std::vector<uintptr_t> keys;
  for (uint32_t key = firstKey; keys.size() < count; ++key) {
    if ((HashMap_StoredHash(HashKeyKind::Int32, key) & (capacity - 1)) == home) keys.push_back(key);
  }
  return keys;
}

std::map<uintptr_t, uintptr_t> Contents(const HashMap& map) {
  std::map<uintptr_t, uintptr_t> contents;
  for (int32_t i = 0; i < map.capacity; ++i) {
    if (map.entries[i].hash != 0) contents[map.entries[i].key] = map.entries[i].value;
  }
  return contents;
}

class HashMapTest : public ::testing::Test {
 protected:
  HashMap map;
  void SetUp() override { g_Replaced.clear(); }
  void TearDown() override { HashMap_Destroy(map); }

  void ExpectFound(uintptr_t key, uintptr_t value) {
    const HashMapEntry* entry = HashMap_Find(map, key);
    ASSERT_NE(entry, nullptr) << "key " << key;
    EXPECT_EQ(entry->value, value) << "key " << key;
  }
};

TEST_F(HashMapTest, GrowsBeforeTheSixthKeyOfEightAndTheEleventhOfSixteen) {
  HashMap_Create(map, 8, HashKeyKind::Int32);
  EXPECT_EQ(map.capacity, 8);
  EXPECT_EQ(map.growAt, 4);
  EXPECT_EQ(map.growAtLongProbe, 3);

  for (uintptr_t key = 1; key <= 5; ++key) HashMap_Insert(map, key, key * 10);
  EXPECT_EQ(map.capacity, 8);
  HashMap_Insert(map, 6, 60);
  EXPECT_EQ(map.capacity, 16);
  EXPECT_EQ(map.growAt, 9);
  EXPECT_EQ(map.growAtLongProbe, 6);
  for (uintptr_t key = 7; key <= 10; ++key) HashMap_Insert(map, key, key * 10);
  EXPECT_EQ(map.capacity, 16);
  HashMap_Insert(map, 11, 110);
  EXPECT_EQ(map.capacity, 32);

  EXPECT_EQ(map.count, 11);
  for (uintptr_t key = 1; key <= 11; ++key) ExpectFound(key, key * 10);
  EXPECT_TRUE(g_Replaced.empty());
}

TEST_F(HashMapTest, InsertingAPresentKeyReplacesItsValueAndTellsTheHook) {
  HashMap_Create(map, 8, HashKeyKind::Int32, RecordReplaced);
  HashMap_Insert(map, 7, 70);
  HashMap_Insert(map, 8, 80);
  HashMap_Insert(map, 7, 71);
  EXPECT_EQ(map.count, 2);
  ExpectFound(7, 71);
  ExpectFound(8, 80);
  EXPECT_EQ(g_Replaced, (std::vector<KeyValue>{{7, 70}}));
}

TEST_F(HashMapTest, ReplacingATextKeyKeepsTheNewKeyText) {
  // The map does not own its keys: after a replacement the old text may go away.
  std::string oldKey = "hp", newKey = "hp";
  HashMap_Create(map, 8, HashKeyKind::Text, RecordReplaced);
  HashMap_Insert(map, reinterpret_cast<uintptr_t>(oldKey.c_str()), 1);
  HashMap_Insert(map, reinterpret_cast<uintptr_t>(newKey.c_str()), 2);
  const HashMapEntry* entry = HashMap_Find(map, reinterpret_cast<uintptr_t>("hp"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->key, reinterpret_cast<uintptr_t>(newKey.c_str()));
  EXPECT_EQ(entry->value, 2u);
  EXPECT_EQ(g_Replaced, (std::vector<KeyValue>{{reinterpret_cast<uintptr_t>(oldKey.c_str()), 1}}));
}

TEST_F(HashMapTest, AnInsertionTakesThePlaceOfAResidentNearerItsHome) {
  HashMap_Create(map, 8, HashKeyKind::Int32);
  const uintptr_t a = Int32KeysWithHome(2, 8, 1)[0];
  const uintptr_t b = Int32KeysWithHome(3, 8, 1)[0];
  const uintptr_t c = Int32KeysWithHome(2, 8, 1, uint32_t(a) + 1)[0];
  HashMap_Insert(map, a, 1);
  HashMap_Insert(map, b, 2);
  HashMap_Insert(map, c, 3);
  // c has come one step when it meets b at home: c takes the place and b moves on.
  EXPECT_EQ(map.entries[2].key, a);
  EXPECT_EQ(map.entries[3].key, c);
  EXPECT_EQ(map.entries[4].key, b);
  ExpectFound(a, 1);
  ExpectFound(b, 2);
  ExpectFound(c, 3);
}

TEST_F(HashMapTest, RemovingAnyKeyOfACollidingRunLeavesTheOthersFindable) {
  // Two runs that merge: five keys at home 14, three at home 15, wrapping past the end.
  std::vector<uintptr_t> keys = Int32KeysWithHome(14, 16, 5);
  for (uintptr_t key : Int32KeysWithHome(15, 16, 3)) keys.push_back(key);
  for (size_t removed = 0; removed < keys.size(); ++removed) {
    SCOPED_TRACE(removed);
    HashMap_Create(map, 16, HashKeyKind::Int32, RecordReplaced);
    for (size_t i = 0; i < keys.size(); ++i) HashMap_Insert(map, keys[i], 100 + i);
    g_Replaced.clear();
    HashMap_Remove(map, keys[removed]);
    EXPECT_EQ(map.count, int32_t(keys.size() - 1));
    EXPECT_EQ(HashMap_Find(map, keys[removed]), nullptr);
    EXPECT_EQ(g_Replaced, (std::vector<KeyValue>{{keys[removed], 100 + removed}}));
    for (size_t i = 0; i < keys.size(); ++i) {
      if (i != removed) ExpectFound(keys[i], 100 + i);
    }
    HashMap_Destroy(map);
  }
}

TEST_F(HashMapTest, RemovingAnAbsentKeyChangesNothing) {
  HashMap_Create(map, 16, HashKeyKind::Int32, RecordReplaced);
  const std::vector<uintptr_t> keys = Int32KeysWithHome(5, 16, 4);
  for (uintptr_t key : keys) HashMap_Insert(map, key, key);
  const std::vector<uintptr_t> absent = Int32KeysWithHome(5, 16, 1, uint32_t(keys.back()) + 1);
  std::vector<HashMapEntry> before(map.entries, map.entries + map.capacity);

  HashMap_Remove(map, absent[0]);
  HashMap_Remove(map, 999999);
  EXPECT_EQ(map.count, 4);
  EXPECT_EQ(std::memcmp(before.data(), map.entries, sizeof(HashMapEntry) * before.size()), 0);
  EXPECT_TRUE(g_Replaced.empty());
}

TEST_F(HashMapTest, ClearTellsTheHookOfEveryEntryAndKeepsTheCapacity) {
  HashMap_Create(map, 8, HashKeyKind::Int32, RecordReplaced);
  for (uintptr_t key = 0; key < 20; ++key) HashMap_Insert(map, key, key + 1000);
  const int32_t capacity = map.capacity;
  HashMap_Clear(map);

  EXPECT_EQ(map.capacity, capacity);
  EXPECT_EQ(map.count, 0);
  std::sort(g_Replaced.begin(), g_Replaced.end());
  ASSERT_EQ(g_Replaced.size(), 20u);
  for (uintptr_t key = 0; key < 20; ++key) EXPECT_EQ(g_Replaced[key], KeyValue(key, key + 1000));
  for (uintptr_t key = 0; key < 20; ++key) EXPECT_EQ(HashMap_Find(map, key), nullptr);

  HashMap_Insert(map, 3, 4);
  ExpectFound(3, 4);
  g_Replaced.clear();
  HashMap_Destroy(map);  // destruction does not tell the hook
  EXPECT_TRUE(g_Replaced.empty());
}

struct ShrinkCase {
  int32_t capacity;
  int32_t count;
  int32_t minimum;
  int32_t expectedCapacity;
};

TEST_F(HashMapTest, ShrinkRebuildsAtTheSmallestFittingCapacity) {
  const ShrinkCase cases[] = {
      {64, 3, 16, 16},   // a sparse remembered set shrinks to 16
      {32, 3, 8, 8},     // a root container after removals
      {64, 12, 8, 32},   // 12 × 1.6666666 = 19.99… truncates to 19, rounds up to 32
      {64, 20, 8, 64},   // 33 needs 64: rebuilt at the same size
      {8, 5, 16, 8},     // the minimum is above the capacity: nothing happens
      {16, 0, 8, 8},
  };
  for (const ShrinkCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.capacity << " with " << c.count << ", minimum " << c.minimum);
    HashMap_Create(map, c.capacity, HashKeyKind::Pointer);
    for (int32_t i = 0; i < c.count; ++i) HashMap_Insert(map, uintptr_t(0x10000 + i * 64), uintptr_t(i));
    ASSERT_EQ(map.capacity, c.capacity);
    const auto before = Contents(map);
    HashMap_Shrink(map, c.minimum);
    EXPECT_EQ(map.capacity, c.expectedCapacity);
    EXPECT_EQ(map.mask, c.expectedCapacity - 1);
    EXPECT_EQ(map.count, c.count);
    EXPECT_EQ(Contents(map), before);
    for (const auto& [key, value] : before) ExpectFound(key, value);
    HashMap_Destroy(map);
  }
}

TEST_F(HashMapTest, LongProbesMakeTheMapGrowAtFourTenths) {
  HashMap_Create(map, 64, HashKeyKind::Int32);
  ASSERT_EQ(map.growAt, 38);
  ASSERT_EQ(map.growAtLongProbe, 25);
  // Eighteen keys with one home: the last takes 17 steps.
  const std::vector<uintptr_t> colliding = Int32KeysWithHome(0, 64, 18);
  for (uintptr_t key : colliding) HashMap_Insert(map, key, key);
  EXPECT_EQ(map.longestProbe, 17);

  uintptr_t next = 1000000;
  while (map.count < 26) HashMap_Insert(map, next++, 0);
  EXPECT_EQ(map.capacity, 64);
  HashMap_Insert(map, next++, 0);  // count 26 > 25 with a long probe on record
  EXPECT_EQ(map.capacity, 128);
  for (uintptr_t key : colliding) ExpectFound(key, key);
}

TEST_F(HashMapTest, KeysWhoseHashComesOutZeroAreStoredAndToldApart) {
  // Integer key 0 hashes to 1; these two hash to 0, which marks an empty entry.
  const uintptr_t zeroHashKeys[] = {uint32_t(-244002641), 1903481007u};
  for (uintptr_t key : zeroHashKeys) EXPECT_EQ(HashMap_StoredHash(HashKeyKind::Int32, key), 1);
  EXPECT_EQ(HashMap_StoredHash(HashKeyKind::Int32, 0), 1);

  HashMap_Create(map, 8, HashKeyKind::Int32);
  HashMap_Insert(map, 0, 10);
  HashMap_Insert(map, zeroHashKeys[0], 20);
  HashMap_Insert(map, zeroHashKeys[1], 30);
  EXPECT_EQ(map.count, 3);
  ExpectFound(0, 10);
  ExpectFound(zeroHashKeys[0], 20);
  ExpectFound(zeroHashKeys[1], 30);
  HashMap_Remove(map, zeroHashKeys[0]);
  EXPECT_EQ(HashMap_Find(map, zeroHashKeys[0]), nullptr);
  ExpectFound(0, 10);
  ExpectFound(zeroHashKeys[1], 30);
}

TEST_F(HashMapTest, PointerKeysWhoseHashComesOutZeroAreStored) {
  const uintptr_t zeroHashAddresses[] = {uintptr_t(0x49249249) << 6, uintptr_t(0xC9249249) << 6};
  HashMap_Create(map, 8, HashKeyKind::Pointer);
  for (uintptr_t address : zeroHashAddresses) {
    EXPECT_EQ(HashMap_StoredHash(HashKeyKind::Pointer, address), 1);
    HashMap_Insert(map, address, address + 1);
  }
  for (uintptr_t address : zeroHashAddresses) ExpectFound(address, address + 1);
}

TEST_F(HashMapTest, StoredHashOfEachKeyKind) {
  EXPECT_EQ(HashMap_StoredHash(HashKeyKind::Int32, 1), int32_t((2654435761u + 1) & 0x7FFFFFFF));
  EXPECT_EQ(HashMap_StoredHash(HashKeyKind::Int32, uint32_t(-1)), int32_t((0u - 2654435761u + 1) & 0x7FFFFFFF));
  // Only the low 32 bits of an integer key count.
  EXPECT_EQ(HashMap_StoredHash(HashKeyKind::Int32, uintptr_t(0x700000005)), HashMap_StoredHash(HashKeyKind::Int32, 5));
  EXPECT_EQ(HashMap_StoredHash(HashKeyKind::Pointer, 0x1000), 449);  // (0x1000 >> 6) × 7 + 1
  EXPECT_EQ(HashMap_StoredHash(HashKeyKind::Text, reinterpret_cast<uintptr_t>("hello")), 0x248BFA47);
}

TEST_F(HashMapTest, TextKeysMatchByContent) {
  const char* names[] = {"x", "y", "image_index", "image_speed", "sprite_index", "depth", "visible", "solid",
                         "persistent", "hp", "hpMax", "gold", "x_previous", "y_previous", "image_xscale"};
  HashMap_Create(map, 8, HashKeyKind::Text);
  for (size_t i = 0; i < std::size(names); ++i) HashMap_Insert(map, reinterpret_cast<uintptr_t>(names[i]), i);
  EXPECT_EQ(map.count, int32_t(std::size(names)));
  for (size_t i = 0; i < std::size(names); ++i) {
    const std::string copy = names[i];  // another address, the same text
    ExpectFound(reinterpret_cast<uintptr_t>(copy.c_str()), i);
  }
  EXPECT_EQ(HashMap_Find(map, reinterpret_cast<uintptr_t>("image_inde")), nullptr);
  EXPECT_EQ(HashMap_Find(map, reinterpret_cast<uintptr_t>("")), nullptr);
}

TEST_F(HashMapTest, PointerKeysOfNeighbouringObjectsAreAllFound) {
  struct alignas(64) Object {
    char bytes[64];
  };
  static Object objects[300];
  HashMap_Create(map, 16, HashKeyKind::Pointer);
  for (Object& object : objects) HashMap_Insert(map, reinterpret_cast<uintptr_t>(&object), reinterpret_cast<uintptr_t>(&object));
  EXPECT_EQ(map.count, 300);
  for (Object& object : objects) ExpectFound(reinterpret_cast<uintptr_t>(&object), reinterpret_cast<uintptr_t>(&object));
}

TEST_F(HashMapTest, AZeroInitialisedRecordIsMadeOnFirstInsert) {
  // Owners may embed the record zero-initialised (the root container does).
  EXPECT_EQ(HashMap_Find(map, 1), nullptr);
  HashMap_Remove(map, 1);
  HashMap_Insert(map, 1, 2);
  EXPECT_EQ(map.capacity, 8);
  ExpectFound(1, 2);
}

// Random inserts, replacements, removals and shrinks against std::unordered_map; the
// key range is small so that every operation often meets an existing key.
template <typename KeyOf>
void RunAgainstReference(HashMap& map, HashKeyKind kind, uint32_t seed, int keyRange, KeyOf keyOf) {
  HashMap_Create(map, 8, kind, RecordReplaced);
  std::unordered_map<int, uintptr_t> reference;
  std::mt19937 random(seed);
  g_Replaced.clear();
  size_t expectedHookCalls = 0;
  for (int step = 0; step < 20000; ++step) {
    const int k = int(random() % uint32_t(keyRange));
    const uintptr_t key = keyOf(k);
    const uint32_t op = random() % 100;
    if (op < 50) {
      const uintptr_t value = random();
      if (reference.count(k)) ++expectedHookCalls;
      reference[k] = value;
      HashMap_Insert(map, key, value);
    } else if (op < 85) {
      if (reference.erase(k)) ++expectedHookCalls;
      HashMap_Remove(map, key);
    } else if (op < 99) {
      const HashMapEntry* entry = HashMap_Find(map, key);
      const auto it = reference.find(k);
      ASSERT_EQ(entry != nullptr, it != reference.end()) << "step " << step;
      if (entry) {
        ASSERT_EQ(entry->value, it->second) << "step " << step;
      }
    } else {
      HashMap_Shrink(map, 8);
    }
    ASSERT_EQ(map.count, int32_t(reference.size())) << "step " << step;
    if (step % 500 == 0) {
      for (int other = 0; other < keyRange; ++other) {
        const HashMapEntry* entry = HashMap_Find(map, keyOf(other));
        const auto it = reference.find(other);
        ASSERT_EQ(entry != nullptr, it != reference.end()) << "key " << other << " step " << step;
        if (entry) {
          ASSERT_EQ(entry->value, it->second);
        }
      }
    }
  }
  EXPECT_EQ(g_Replaced.size(), expectedHookCalls);
}

TEST_F(HashMapTest, RandomUseOfIntegerKeysMatchesStdUnorderedMap) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    RunAgainstReference(map, HashKeyKind::Int32, seed, 400, [](int k) { return uintptr_t(uint32_t(k * 7919 - 100000)); });
    HashMap_Destroy(map);
  }
}

TEST_F(HashMapTest, RandomUseOfTextKeysMatchesStdUnorderedMap) {
  std::vector<std::string> texts;
  for (int i = 0; i < 300; ++i) texts.push_back("var_" + std::to_string(i * 37));
  RunAgainstReference(map, HashKeyKind::Text, 11, 300,
                      [&texts](int k) { return reinterpret_cast<uintptr_t>(texts[size_t(k)].c_str()); });
}

}  // namespace
