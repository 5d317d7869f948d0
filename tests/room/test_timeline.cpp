// Timelines: the moment list's order, search and editing, and the registry's indices
// and names.
#include <gtest/gtest.h>

#include "runner/room/timeline.h"

namespace {

std::vector<int32_t> Times(const CTimeLine& timeline) {
  std::vector<int32_t> times;
  for (const TimelineMoment& moment : timeline.moments) times.push_back(moment.time);
  return times;
}

// A timeline with moments at these times, each running script 100000 + time.
CTimeLine WithMoments(std::initializer_list<int32_t> times) {
  CTimeLine timeline;
  for (int32_t time : times) timeline.AddMomentScript(time, 100000 + time);
  return timeline;
}

class TimelineRegistry : public ::testing::Test {
 protected:
  void SetUp() override { Timeline_Reset(); }
  void TearDown() override { Timeline_Shutdown(); }
};

TEST(Timeline, MomentsAddedOutOfOrderAreKeptInTimeOrder) {
  CTimeLine timeline;
  timeline.AddMomentScript(30, 1);
  timeline.AddMomentScript(10, 2);
  timeline.AddMomentScript(20, 3);
  EXPECT_EQ(Times(timeline), (std::vector<int32_t>{10, 20, 30}));
  EXPECT_EQ(timeline.moments[0].script, 2);
  EXPECT_EQ(timeline.GetMomentTime(2), 30);
  EXPECT_EQ(timeline.GetMomentTime(3), 0) << "out of range";
  EXPECT_EQ(timeline.GetMoment(-1), nullptr);
}

TEST(Timeline, AScriptAtATimeThatHasAMomentReplacesItsCode) {
  CTimeLine timeline = WithMoments({10, 20});
  timeline.moments[1].event = std::make_unique<CEvent>();
  timeline.moments[1].hasScript = false;
  timeline.AddMomentScript(20, 7);
  EXPECT_FALSE(timeline.moments[1].hasScript) << "adding never replaces";
  timeline.SetMomentScript(20, 7);
  ASSERT_EQ(timeline.GetMomentCount(), 2);
  EXPECT_TRUE(timeline.moments[1].hasScript);
  EXPECT_EQ(timeline.moments[1].script, 7);
  EXPECT_EQ(timeline.moments[1].event, nullptr) << "the replaced handler is freed, not left behind";
  timeline.SetMomentScript(25, 9);
  EXPECT_EQ(Times(timeline), (std::vector<int32_t>{10, 20})) << "no moment at 25: nothing";
}

TEST(Timeline, ClearingAMomentRemovesOnlyThatTime) {
  struct Case {
    int32_t time;
    std::vector<int32_t> left;
  };
  const Case cases[] = {{10, {20, 30}}, {20, {10, 30}}, {30, {10, 20}}, {15, {10, 20, 30}}, {40, {10, 20, 30}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    CTimeLine timeline = WithMoments({10, 20, 30});
    timeline.ClearMoment(c.time);
    EXPECT_EQ(Times(timeline), c.left);
  }
  CTimeLine none;
  none.ClearMoment(0);
  EXPECT_EQ(none.GetMomentCount(), 0);
}

TEST(Timeline, SearchesForTheMomentsAroundAPosition) {
  const CTimeLine timeline = WithMoments({10, 20, 30});
  struct Case {
    double t;
    int32_t atOrAfter;
    int32_t atOrBefore;
  };
  const Case cases[] = {{5, 0, -1}, {10, 0, 0}, {10.5, 1, 0}, {20, 1, 1}, {30, 2, 2}, {35, 3, 2}, {-1e9, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(timeline.FirstMomentAtOrAfter(c.t), c.atOrAfter);
    EXPECT_EQ(timeline.LastMomentAtOrBefore(c.t), c.atOrBefore);
  }
  const CTimeLine empty;
  EXPECT_EQ(empty.FirstMomentAtOrAfter(3), 0);
  EXPECT_EQ(empty.LastMomentAtOrBefore(3), -1);
  EXPECT_EQ(timeline.FindMoment(20), 1);
  EXPECT_EQ(timeline.FindMoment(21), -1);
}

TEST(Timeline, ClearingDropsHandlersAndScriptsAlike) {
  CTimeLine timeline = WithMoments({1, 2});
  TimelineMoment loaded;
  loaded.time = 3;
  loaded.event = std::make_unique<CEvent>();
  timeline.moments.push_back(std::move(loaded));
  timeline.Clear();
  EXPECT_EQ(timeline.GetMomentCount(), 0);
}

TEST_F(TimelineRegistry, AddedTimelinesAppendAndDeletedOnesLeaveTheirIndexEmpty) {
  EXPECT_EQ(Timeline_Add(), 0);
  EXPECT_EQ(Timeline_Add(), 1);
  EXPECT_STREQ(Timeline_GetName(1), "__newtimeline1");
  EXPECT_TRUE(Timeline_Delete(0));
  EXPECT_FALSE(Timeline_Delete(0)) << "already gone";
  EXPECT_FALSE(Timeline_Delete(-1));
  EXPECT_FALSE(Timeline_Delete(2));
  EXPECT_EQ(Timeline_Add(), 2) << "an addition never reuses an empty index";
  EXPECT_STREQ(Timeline_GetName(0), "<undefined>");
  EXPECT_EQ(Timeline_GetCount(), 3);
  EXPECT_EQ(Timeline_CountDefined(), 2);
  std::vector<int32_t> ids;
  Timeline_AppendIds(ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2}));
}

TEST_F(TimelineRegistry, FindingByNameTakesTheFirstExistingTimelineOfExactlyThatName) {
  const int32_t first = Timeline_AddNamed("tlWave");
  const int32_t second = Timeline_AddNamed("tlWave");
  Timeline_AddNamed("tlwave");
  EXPECT_EQ(Timeline_FindByName("tlWave"), first);
  Timeline_Delete(first);
  EXPECT_EQ(Timeline_FindByName("tlWave"), second);
  EXPECT_EQ(Timeline_FindByName("tlWav"), -1);
  EXPECT_EQ(Timeline_FindByName(nullptr), -1);
}

}  // namespace
