// The timeline pass: which moments a running timeline runs as it advances, forwards,
// backwards and looping, and a moment handler that moves the timeline.
#include "runner/room/timeline.h"
#include "runner/value/builtin_table.h"
#include "runner/value/script_table.h"
#include "tests/instance/lifecycle_world.h"

namespace {

std::vector<int> g_MomentsRun;
// Set by a test: where the moment at time 5 moves its timeline (negative: nowhere).
float g_MoveTo = -1.0f;

template <int Time>
BkValue* Moment(BkObjectBase* self, BkObjectBase*, BkValue* result, int, BkValue**) {
  g_MomentsRun.push_back(Time);
  if (Time == 5 && g_MoveTo >= 0.0f) static_cast<CObjInstance*>(self)->PathTimeline().timelinePosition = g_MoveTo;
  return result;
}

class Timelines : public LifecycleWorld {
 protected:
  int32_t timeline = -1;
  CObjInstance* player = nullptr;

  void SetUp() override {
    LifecycleWorld::SetUp();
    g_MomentsRun.clear();
    g_MoveTo = -1.0f;
    timeline = Timeline_AddNamed("tlTest");
    CTimeLine* record = Timeline_GetByIndex(timeline);
    AddMoment(record, 0, Moment<0>);
    AddMoment(record, 5, Moment<5>);
    AddMoment(record, 7, Moment<7>);
    AddMoment(record, 9, Moment<9>);
    AddMoment(record, 10, Moment<10>);
    player = Instance_Create(objA);
  }

  static void AddMoment(CTimeLine* record, int32_t time, CompiledFunction function) {
    const std::string name = "zvk_Script_moment" + std::to_string(time);
    record->AddMomentScript(time, SCRIPT_INDEX_BASE + Script_Add(name.c_str(), function, -1));
  }

  void Play(float position, float speed, bool loop) {
    PathTimelineState& state = player->PathTimeline();
    state.timelineIndex = timeline;
    state.timelinePosition = position;
    state.timelinePositionPrevious = position;
    state.timelineSpeed = speed;
    player->instanceFlags |= INSTANCE_FLAG_TIMELINE_RUNNING;
    player->SetFlag(INSTANCE_FLAG_TIMELINE_LOOP, loop);
  }
  float Position() { return player->PathTimeline().timelinePosition; }
};

TEST_F(Timelines, MovingForwardsRunsTheMomentsFromThePositionUpToTheNextPosition) {
  Play(0, 1, false);
  EventPass_Timelines();
  EXPECT_EQ(g_MomentsRun, (std::vector<int>{0})) << "a moment at 0 runs in the first pass";
  EXPECT_EQ(Position(), 1.0f);
  g_MomentsRun.clear();
  Play(4, 6, false);
  EventPass_Timelines();
  EXPECT_EQ(g_MomentsRun, (std::vector<int>{5, 7, 9})) << "4 <= time < 10";
  EXPECT_EQ(Position(), 10.0f);
}

TEST_F(Timelines, MovingBackwardsRunsTheMomentsAboveTheNewPositionDownToTheOldOne) {
  Play(10, -3, false);
  EventPass_Timelines();
  EXPECT_EQ(g_MomentsRun, (std::vector<int>{10, 9}));
  EXPECT_EQ(Position(), 7.0f);
}

TEST_F(Timelines, AMomentThatMovesItsTimelineKeepsThatPosition) {
  g_MoveTo = 2.0f;
  Play(5, 1, false);
  EventPass_Timelines();
  EXPECT_EQ(g_MomentsRun, (std::vector<int>{5}));
  EXPECT_EQ(Position(), 2.0f);
  EXPECT_EQ(player->PathTimeline().timelinePositionPrevious, 5.0f);
}

TEST_F(Timelines, ALoopingTimelineWrapsPastItsLastMoment) {
  Play(10, 1, true);
  EventPass_Timelines();
  EXPECT_EQ(Position(), 0.0f);
  Play(0.5f, -1, true);
  EventPass_Timelines();
  EXPECT_EQ(Position(), 10.0f);
}

TEST_F(Timelines, StoppedTimelinesAndPendingRoomChangesRunNothing) {
  Play(0, 1, false);
  player->instanceFlags &= ~INSTANCE_FLAG_TIMELINE_RUNNING;
  EventPass_Timelines();
  EXPECT_EQ(Position(), 0.0f);
  player->instanceFlags |= INSTANCE_FLAG_TIMELINE_RUNNING;
  RoomChange_Request() = roomIndex;
  EventPass_Timelines();
  EXPECT_TRUE(g_MomentsRun.empty());
  EXPECT_EQ(Position(), 1.0f) << "the timeline still advances";
}

}  // namespace
