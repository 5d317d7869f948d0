// The handler map of an object: 64-bit event keys, replacement, growth and the slot hash.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "runner/instance/event_map.h"
#include "runner/instance/event_types.h"

namespace {

TEST(EventMap, KeysPutTheTypeHighAndTheSubtypeLow) {
  EXPECT_EQ(Event_Key(EVENT_COLLISION, 7), (uint64_t(4) << 32) | 7);
  EXPECT_EQ(Event_KeyType(Event_Key(EVENT_DRAW, 64)), EVENT_DRAW);
  EXPECT_EQ(Event_KeySubtype(Event_Key(EVENT_KEYBOARD, -1)), -1);
}

TEST(EventMap, TheSlotHashIsTheUpperHalfOfTheProductPlusOne) {
  const uint64_t keys[] = {0, 1, Event_Key(3, 0), Event_Key(4, 99999), ~0ull};
  for (uint64_t key : keys) {
    SCOPED_TRACE(key);
    const uint64_t product = key * 0x9E3779B97F4A7C55ull;
    EXPECT_EQ(EventMap::HashOf(key), (uint32_t(product >> 32) + 1) & 0x7FFFFFFFu);
  }
  EXPECT_EQ(EventMap::HashOf(0), 1u);
}

TEST(EventMap, FindsInsertsAndReplaces) {
  EventMap map;
  CEvent a(1), b(2);
  EXPECT_EQ(map.Find(Event_Key(3, 0)), nullptr);
  map.Insert(Event_Key(3, 0), &a);
  map.Insert(Event_Key(3, 1), &b);
  EXPECT_EQ(map.Find(Event_Key(3, 0)), &a);
  EXPECT_EQ(map.Find(Event_Key(3, 1)), &b);
  EXPECT_EQ(map.Find(Event_Key(1, 3)), nullptr) << "type and subtype are not interchangeable";
  map.Insert(Event_Key(3, 0), &b);
  EXPECT_EQ(map.Find(Event_Key(3, 0)), &b) << "a key given twice keeps the later handler";
  EXPECT_EQ(map.Count(), 2);
  map.Clear();
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(map.Find(Event_Key(3, 1)), nullptr);
}

// Many keys force growth (from 8 slots at 60 % load); every key must still be found and
// walked exactly once.
TEST(EventMap, GrowsAndKeepsEveryEntry) {
  EventMap map;
  std::vector<CEvent> handlers(400);
  std::map<uint64_t, CEvent*> expected;
  for (int32_t i = 0; i < 400; ++i) {
    const uint64_t key = Event_Key(i % 15, i * 37);
    map.Insert(key, &handlers[size_t(i)]);
    expected[key] = &handlers[size_t(i)];
  }
  EXPECT_EQ(map.Count(), 400);
  EXPECT_GE(map.Capacity(), 400 * 10 / 6);
  EXPECT_EQ(map.Capacity() & (map.Capacity() - 1), 0) << "a power of two";
  for (const auto& [key, handler] : expected) EXPECT_EQ(map.Find(key), handler);
  std::map<uint64_t, CEvent*> walked;
  map.ForEach([&](uint64_t key, CEvent* handler) { EXPECT_TRUE(walked.emplace(key, handler).second); });
  EXPECT_EQ(walked, expected);
}

TEST(EventMap, DoublesWhenTheCountExceedsSixTenthsOfTheCapacity) {
  EventMap map(8);
  CEvent h;
  for (int32_t i = 0; i < 5; ++i) map.Insert(Event_Key(2, i), &h);
  EXPECT_EQ(map.Capacity(), 8) << "5 entries: the check before the 5th saw 4 <= 4.8";
  map.Insert(Event_Key(2, 5), &h);
  EXPECT_EQ(map.Capacity(), 16);
}

}  // namespace
