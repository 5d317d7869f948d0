// An instance following its path one step at a time: the step size, where the path is
// placed, and what each end action does on arrival.
#include <cmath>

#include "runner/instance/path.h"
#include "tests/instance/lifecycle_world.h"

namespace {

enum : int32_t { kStop = 0, kRestart = 1, kContinue = 2, kReverse = 3 };

class PathFollow_ : public LifecycleWorld {
 protected:
  // An open straight path from (0, 0) right to (100, 0), then down to (100, 50) when
  // `bent`; every point at the normal speed factor unless given.
  int32_t MakePath(bool bent, float pointSpeed = 100) {
    const int32_t index = Path_Add();
    CPath* path = Path_GetByIndex(index);
    Path_SetClosed(path, false);
    Path_AddPoint(path, 0, 0, pointSpeed);
    Path_AddPoint(path, 100, 0, pointSpeed);
    if (bent) Path_AddPoint(path, 100, 50, pointSpeed);
    return index;
  }

  // An instance on the path with its first point at (10, 20).
  CObjInstance* Follower(int32_t path, float position, float speed, int32_t endAction, float scale = 1,
                         float orientation = 0) {
    CObjInstance* instance = Instance_Create(objQuiet, 10, 20);
    PathTimelineState& record = instance->PathTimeline();
    record.pathIndex = path;
    record.pathPosition = position;
    record.pathSpeed = speed;
    record.pathScale = scale;
    record.pathOrientation = orientation;
    record.pathEndAction = endAction;
    record.pathOriginX = 10;
    record.pathOriginY = 20;
    return instance;
  }
};

TEST_F(PathFollow_, AStepMovesBySpeedOverLengthAndFacesTheWayTravelled) {
  CObjInstance* a = Follower(MakePath(false), 0, 10, kStop);
  EXPECT_FALSE(Instance_ComputePathPosition(a));
  EXPECT_FLOAT_EQ(a->state.pathTimeline->pathPosition, 0.1f);
  EXPECT_FLOAT_EQ(a->x, 20);
  EXPECT_FLOAT_EQ(a->y, 20);
  // The path moved it: its own speed is cleared so the motion stage adds nothing.
  EXPECT_EQ(a->state.direction, 0.0f);
  EXPECT_EQ(a->state.speed, 0.0f);
  EXPECT_EQ(a->state.hspeed, 0.0f);
}

TEST_F(PathFollow_, PointSpeedScaleAndOrientationShapeTheStep) {
  struct Case {
    const char* name;
    float pointSpeed, scale, orientation;
    float position, x, y, direction;
  };
  const Case cases[] = {
      {"a point at half speed halves the step", 50, 1, 0, 0.05f, 15, 20, 0},
      {"scale 2 keeps the pixels per step", 100, 2, 0, 0.05f, 20, 20, 0},
      {"orientation 90 turns the path to point up", 100, 1, 90, 0.1f, 10, 10, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CObjInstance* a = Follower(MakePath(false, c.pointSpeed), 0, 10, kStop, c.scale, c.orientation);
    EXPECT_FALSE(Instance_ComputePathPosition(a));
    EXPECT_FLOAT_EQ(a->state.pathTimeline->pathPosition, c.position);
    EXPECT_NEAR(a->x, c.x, 1e-4);
    EXPECT_NEAR(a->y, c.y, 1e-4);
    EXPECT_NEAR(a->state.direction, c.direction, 1e-4);
  }
}

TEST_F(PathFollow_, EachEndActionOnArrival) {
  struct Case {
    const char* name;
    int32_t endAction;
    float from, speed;
    float position, speedAfter;
    int32_t pathIndexAfter;  // -2: still the path
    float x, y;
  };
  const Case cases[] = {
      {"stop forward rests on the last point", kStop, 0.95f, 10, 1, 10, -1, 110, 70},
      {"stop backward rests on the first point", kStop, 0.05f, -10, 0, -10, -1, 10, 20},
      {"restart goes back to the first point", kRestart, 0.95f, 10, 0, 10, -2, 10, 20},
      {"restart backward starts at the end", kRestart, 0.05f, -10, 1, -10, -2, 110, 70},
      {"reverse turns the speed and stays at the end", kReverse, 0.95f, 10, 1, -10, -2, 110, 70},
      {"reverse backward turns forward again", kReverse, 0.05f, -10, 0, 10, -2, 10, 20},
      {"an unknown action stops at the end", 7, 0.05f, -10, 1, -10, -1, 110, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t path = MakePath(true);
    CObjInstance* a = Follower(path, c.from, c.speed, c.endAction);
    EXPECT_TRUE(Instance_ComputePathPosition(a));
    const PathTimelineState& record = *a->state.pathTimeline;
    EXPECT_FLOAT_EQ(record.pathPosition, c.position);
    EXPECT_FLOAT_EQ(record.pathSpeed, c.speedAfter);
    EXPECT_EQ(record.pathIndex, c.pathIndexAfter == -2 ? path : c.pathIndexAfter);
    EXPECT_NEAR(a->x, c.x, 1e-3);
    EXPECT_NEAR(a->y, c.y, 1e-3);
  }
}

TEST_F(PathFollow_, AStoppedPathReportsItsEndOnceAndThenLeavesTheInstanceAlone) {
  CObjInstance* a = Follower(MakePath(false), 0.95f, 10, kStop);
  EXPECT_TRUE(Instance_ComputePathPosition(a));
  a->SetPosition(0, 0);
  EXPECT_FALSE(Instance_ComputePathPosition(a));
  EXPECT_EQ(a->x, 0.0f);
}

// The path's last point differs from its first, so each lap starts one whole path
// further on: the instance never jumps back.
TEST_F(PathFollow_, ContinueShiftsThePathByItsWholeSpanEachLap) {
  CObjInstance* a = Follower(MakePath(true), 0.95f, 10, kContinue);
  EXPECT_TRUE(Instance_ComputePathPosition(a));
  const PathTimelineState& record = *a->state.pathTimeline;
  EXPECT_FLOAT_EQ(record.pathPosition, 0);
  EXPECT_FLOAT_EQ(record.pathOriginX, 110);
  EXPECT_FLOAT_EQ(record.pathOriginY, 70);
  EXPECT_FLOAT_EQ(a->x, 110);
  EXPECT_FLOAT_EQ(a->y, 70);
  EXPECT_FALSE(Instance_ComputePathPosition(a));
  EXPECT_FLOAT_EQ(a->x, 120);  // the second lap's first leg, 10 pixels along
}

TEST_F(PathFollow_, APathAtRestOnAnEndReportsNoEnd) {
  CObjInstance* a = Follower(MakePath(false), 1, 0, kRestart);
  EXPECT_FALSE(Instance_ComputePathPosition(a));
  EXPECT_FLOAT_EQ(a->state.pathTimeline->pathPosition, 1);
  EXPECT_FLOAT_EQ(a->x, 110);
}

TEST_F(PathFollow_, NothingHappensWithoutAPathToFollow) {
  struct Case {
    const char* name;
    int32_t path;
  };
  const int32_t empty = Path_Add();
  const int32_t deleted = MakePath(false);
  Path_Delete(deleted);
  const Case cases[] = {{"no path", -1}, {"a path of length 0", empty}, {"a deleted path", deleted}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CObjInstance* a = Follower(c.path, 0.5f, 10, kStop);
    EXPECT_FALSE(Instance_ComputePathPosition(a));
    EXPECT_FLOAT_EQ(a->state.pathTimeline->pathPosition, 0.5f);
    EXPECT_EQ(a->x, 10.0f);
  }
  CObjInstance* withoutRecord = Instance_Create(objQuiet, 5, 5);
  EXPECT_FALSE(Instance_ComputePathPosition(withoutRecord));
  EXPECT_EQ(withoutRecord->state.pathTimeline, nullptr);
}

}  // namespace
