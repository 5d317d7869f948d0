// The lean property table of objects: slot id to slot value, found by stored hash alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <unordered_map>
#include <vector>

#include "runner/value/hashmap.h"
#include "runner/value/value.h"

namespace {

BkValue g_Slots[512];  // stand-ins for slot values: only their addresses are stored

class PropertyTableTest : public ::testing::Test {
 protected:
  PropertyTable* table = nullptr;
  void SetUp() override { table = PropertyTable_New(8); }
  void TearDown() override { PropertyTable_Delete(table); }

  std::set<int32_t> SlotIdsByIteration() const {
    std::set<int32_t> ids;
    for (int32_t i = 0; i < table->capacity; ++i) {
      if (table->entries[i].hash != 0) ids.insert(PropertyEntry_SlotId(table->entries[i]));
    }
    return ids;
  }
};

TEST_F(PropertyTableTest, GrowsBeforeTheSixthMemberOfEight) {
  EXPECT_EQ(table->capacity, 8);
  EXPECT_EQ(table->growAt, 4);
  for (int32_t id = 0; id < 5; ++id) PropertyTable_Insert(table, id, &g_Slots[id]);
  EXPECT_EQ(table->capacity, 8);
  PropertyTable_Insert(table, 5, &g_Slots[5]);
  EXPECT_EQ(table->capacity, 16);
  EXPECT_EQ(table->growAt, 9);
  for (int32_t id = 0; id < 6; ++id) EXPECT_EQ(PropertyTable_Find(table, id), &g_Slots[id]);
  EXPECT_EQ(PropertyTable_Find(table, 6), nullptr);
}

TEST_F(PropertyTableTest, InsertingAPresentSlotReplacesItsValue) {
  PropertyTable_Insert(table, 42, &g_Slots[1]);
  PropertyTable_Insert(table, 43, &g_Slots[2]);
  PropertyTable_Insert(table, 42, &g_Slots[3]);
  EXPECT_EQ(table->count, 2);
  EXPECT_EQ(PropertyTable_Find(table, 42), &g_Slots[3]);
  EXPECT_EQ(PropertyTable_Find(table, 43), &g_Slots[2]);
}

TEST_F(PropertyTableTest, CollidingSlotsStayFindableThroughRemovals) {
  // Slot ids 15, 31, 47, ... share home 0 in 16 entries; 14, 30, ... share home 15.
  PropertyTable_Delete(table);
  table = PropertyTable_New(16);
  const std::vector<int32_t> ids = {15, 14, 31, 30, 47, 63, 79};
  for (int32_t removed : ids) {
    SCOPED_TRACE(removed);
    PropertyTable_Reset(table);
    for (int32_t id : ids) PropertyTable_Insert(table, id, &g_Slots[id]);
    ASSERT_EQ(table->capacity, 16);
    PropertyTable_Remove(table, removed);
    EXPECT_EQ(table->count, int32_t(ids.size() - 1));
    EXPECT_EQ(PropertyTable_Find(table, removed), nullptr);
    for (int32_t id : ids) {
      if (id != removed) {
        EXPECT_EQ(PropertyTable_Find(table, id), &g_Slots[id]) << id;
      }
    }
  }
  PropertyTable_Remove(table, 95);  // absent, same home: nothing happens
  EXPECT_EQ(table->count, int32_t(ids.size() - 1));
}

TEST_F(PropertyTableTest, ResetEmptiesAndKeepsTheCapacity) {
  for (int32_t id = 0; id < 20; ++id) PropertyTable_Insert(table, id, &g_Slots[id]);
  const int32_t capacity = table->capacity;
  PropertyTable_Reset(table);
  EXPECT_EQ(table->capacity, capacity);
  EXPECT_EQ(table->count, 0);
  for (int32_t id = 0; id < 20; ++id) EXPECT_EQ(PropertyTable_Find(table, id), nullptr);
}

TEST_F(PropertyTableTest, TheLargestSlotIdIsStored) {
  const int32_t largest = 0x7FFFFFFE;  // its stored hash is 0x7FFFFFFF
  PropertyTable_Insert(table, largest, &g_Slots[0]);
  PropertyTable_Insert(table, 0, &g_Slots[1]);
  EXPECT_EQ(PropertyTable_Find(table, largest), &g_Slots[0]);
  EXPECT_EQ(PropertyTable_Find(table, 0), &g_Slots[1]);
  EXPECT_EQ(SlotIdsByIteration(), (std::set<int32_t>{0, largest}));
}

TEST_F(PropertyTableTest, RandomUseMatchesStdUnorderedMap) {
  std::unordered_map<int32_t, BkValue*> reference;
  std::mt19937 random(5);
  for (int step = 0; step < 30000; ++step) {
    // Mostly small ids, as slot ids are, with a few far apart.
    const int32_t id = random() % 8 == 0 ? int32_t(random() % 0x7FFFFFFF) % 5000 * 997 : int32_t(random() % 300);
    BkValue* value = &g_Slots[random() % std::size(g_Slots)];
    const uint32_t op = random() % 100;
    if (op < 55) {
      reference[id] = value;
      PropertyTable_Insert(table, id, value);
    } else if (op < 85) {
      reference.erase(id);
      PropertyTable_Remove(table, id);
    } else {
      const auto it = reference.find(id);
      ASSERT_EQ(PropertyTable_Find(table, id), it == reference.end() ? nullptr : it->second) << "step " << step;
    }
    ASSERT_EQ(table->count, int32_t(reference.size())) << "step " << step;
    if (step % 1000 == 0) {
      std::set<int32_t> expectedIds;
      for (const auto& [key, slot] : reference) {
        expectedIds.insert(key);
        ASSERT_EQ(PropertyTable_Find(table, key), slot) << "id " << key << " step " << step;
      }
      ASSERT_EQ(SlotIdsByIteration(), expectedIds);
    }
  }
}

}  // namespace
