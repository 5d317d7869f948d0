// The frame: the order of the update stages, the early end of a frame when a room change
// is requested, and the image advance of instances.
#include <gtest/gtest.h>

#include <vector>

#include "runner/app/main_loop.h"
#include "runner/app/runner_session.h"
#include "runner/instance/instance.h"
#include "runner/instance/lifecycle.h"
#include "runner/instance/room_instances.h"
#include "runner/room/room.h"
#include "test_startup_fixture.h"

namespace {

std::vector<int32_t>& Stages() {
  static std::vector<int32_t> stages;
  return stages;
}

class MainLoop : public AppSession {
 protected:
  void SetUp() override {
    Stages().clear();
    Run_SetStageObserver([](int32_t stage) { Stages().push_back(stage); });
  }
  void TearDown() override {
    Run_SetStageObserver(nullptr);
    AppSession::TearDown();
  }
  CObjInstance* FirstInstance() {
    RoomInstanceList* list = Room_GetActiveInstances();
    return list && !list->instances.empty() ? list->instances.front() : nullptr;
  }
};

TEST_F(MainLoop, UpdateRunsEveryStageInOrderAndDrawsTheFrame) {
  ASSERT_TRUE(Start(AppGameDescription({1})));
  const int32_t drawn = FrameLoop_State().drawnFrames;
  Stages().clear();
  Runner_RunFrames(1);
  std::vector<int32_t> expected;
  for (int32_t stage = 1; stage <= 19; ++stage) expected.push_back(stage);
  EXPECT_EQ(Stages(), expected);
  EXPECT_EQ(FrameLoop_State().drawnFrames, drawn + 1);
}

// A room change asked for in an Alarm event ends the update after the alarm stage: no
// keyboard, mouse, Step, motion, collision or End Step stage, no draw.
TEST_F(MainLoop, RoomChangeInAnAlarmEndsTheUpdateAndSkipsTheDraw) {
  ASSERT_TRUE(Start(AppGameDescription({1, 1})));
  CObjInstance* instance = FirstInstance();
  ASSERT_NE(instance, nullptr);
  instance->SetAlarm(0, 1);
  AppActions().onAlarm = [] { Room_RequestGoto(1, 0); };
  const int32_t drawn = FrameLoop_State().drawnFrames;
  Stages().clear();
  AppEvents().Clear();
  Runner_RunFrames(1);
  EXPECT_EQ(Stages(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(AppEvents().Count("Step 0"), 0);
  EXPECT_EQ(AppEvents().Count("Alarm 0"), 1);
  EXPECT_EQ(FrameLoop_State().drawnFrames, drawn);
  EXPECT_EQ(Room_Current().index, 1);
}

TEST_F(MainLoop, MotionMovesByTheVelocityAndKeepsThePreviousPosition) {
  ASSERT_TRUE(Start(AppGameDescription({1})));
  CObjInstance* instance = FirstInstance();
  ASSERT_NE(instance, nullptr);
  instance->SetPosition(10.0f, 20.0f);
  instance->SetHSpeed(3.0f);
  instance->SetVSpeed(-2.0f);
  Runner_RunFrames(2);
  EXPECT_FLOAT_EQ(instance->x, 16.0f);
  EXPECT_FLOAT_EQ(instance->y, 16.0f);
  EXPECT_FLOAT_EQ(instance->state.xprevious, 13.0f);
  EXPECT_FLOAT_EQ(instance->state.yprevious, 18.0f);
}

// An instance without a sprite has no frames: its image index only moves by the speed
// and no Animation End is raised.
TEST_F(MainLoop, ImageOfAnInstanceWithoutSpriteMovesByItsSpeedOnly) {
  ASSERT_TRUE(Start(AppGameDescription({1})));
  CObjInstance* instance = FirstInstance();
  ASSERT_NE(instance, nullptr);
  instance->state.imageIndex = 10.5f;
  instance->state.imageSpeed = 0.5f;
  Instance_AdvanceImage(instance);
  EXPECT_FLOAT_EQ(instance->state.imageIndex, 11.0f);
  EXPECT_FLOAT_EQ(instance->state.pendingFrameAdvance, 0.0f);
}

}  // namespace
