// The instance id map: lookups after insertions and removals, where probe runs meet,
// wrap around the table's end, and the table grows and shrinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "runner/instance/instance_id_map.h"

namespace {

// Stand-ins: the map only keeps and compares the pointers.
CObjInstance* Fake(int32_t id) { return reinterpret_cast<CObjInstance*>(static_cast<uintptr_t>(id) * 16 + 16); }

// Checks the map against the ids it should hold, and that others are absent.
void ExpectHolds(const InstanceIdMap& map, const std::map<int32_t, CObjInstance*>& expected,
                 const std::vector<int32_t>& absent) {
  EXPECT_EQ(map.Count(), static_cast<int32_t>(expected.size()));
  for (const auto& [id, instance] : expected) EXPECT_EQ(map.Find(id), instance) << id;
  for (int32_t id : absent) EXPECT_EQ(map.Find(id), nullptr) << id;
}

TEST(InstanceIdMapTest, RemovalsInsideProbeRunsKeepEveryOtherIdFound) {
  // Ids 1024 apart share a home slot; 1023 and 2047 sit at the table's end, so their runs
  // wrap around to its start.
  const struct {
    const char* what;
    std::vector<int32_t> ids;
    std::vector<int32_t> removed;
  } cases[] = {
      {"a run of consecutive ids, its middle removed", {100000, 100001, 100002, 100003}, {100001}},
      {"ids sharing a home slot, the first removed", {5, 1029, 2053, 6}, {5}},
      {"ids sharing a home slot, the middle removed", {5, 1029, 2053, 6}, {1029}},
      {"a run wrapping around the end", {1023, 2047, 3071, 0, 1}, {2047, 0}},
      {"every id removed", {7, 8, 1031}, {7, 8, 1031}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InstanceIdMap map;
    std::map<int32_t, CObjInstance*> expected;
    for (int32_t id : c.ids) {
      map.Insert(id, Fake(id));
      expected[id] = Fake(id);
    }
    for (int32_t id : c.removed) {
      map.Remove(id, Fake(id));
      expected.erase(id);
    }
    ExpectHolds(map, expected, c.removed);
  }
}

TEST(InstanceIdMapTest, ARemovalForAnotherInstanceLeavesTheEntry) {
  InstanceIdMap map;
  map.Insert(100000, Fake(1));
  map.Remove(100000, Fake(2));
  EXPECT_EQ(map.Find(100000), Fake(1));
  map.Insert(100000, Fake(2));  // the id now names another instance
  EXPECT_EQ(map.Count(), 1);
  EXPECT_EQ(map.Find(100000), Fake(2));
}

// Many ids in and out in a random order, as a long game creates and destroys instances:
// the table grows past its first size and shrinks back, and answers like a plain map.
TEST(InstanceIdMapTest, AnswersLikeAPlainMapThroughGrowthAndShrinking) {
  InstanceIdMap map;
  std::map<int32_t, CObjInstance*> expected;
  std::mt19937 random(7);
  int32_t next = 100000;
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 3000; ++i) {
      map.Insert(next, Fake(next));
      expected[next] = Fake(next);
      ++next;
    }
    std::vector<int32_t> live;
    for (const auto& entry : expected) live.push_back(entry.first);
    std::shuffle(live.begin(), live.end(), random);
    const size_t leaving = round % 2 ? live.size() : live.size() * 3 / 4;
    for (size_t i = 0; i < leaving; ++i) {
      map.Remove(live[i], Fake(live[i]));
      expected.erase(live[i]);
    }
    ExpectHolds(map, expected, std::vector<int32_t>(live.begin(), live.begin() + static_cast<std::ptrdiff_t>(leaving)));
  }
  EXPECT_EQ(map.Instances().size(), expected.size());
}

}  // namespace
