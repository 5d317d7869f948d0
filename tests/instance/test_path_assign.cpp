// Instances started on paths and followed step by step: where a path is placed, each end
// action over several steps, speeds below and above a segment's length and negative, on
// open straight and closed smooth paths. Positions are worked out by hand.
#include <cmath>
#include <vector>

#include "runner/instance/path.h"
#include "tests/instance/lifecycle_world.h"

namespace {

struct PathPlace {
  float x, y;
};

class PathAssign_ : public LifecycleWorld {
 protected:
  // Open and straight: (20,10) right to (80,10), then down to (80,40); 90 long.
  int32_t OpenBend() {
    const int32_t index = Path_Add();
    CPath* path = Path_GetByIndex(index);
    Path_SetClosed(path, false);
    Path_AddPoint(path, 20, 10, 100);
    Path_AddPoint(path, 80, 10, 100);
    Path_AddPoint(path, 80, 40, 100);
    return index;
  }
  // Closed and smooth at one level: the square 0..100 becomes the square 12.5..87.5,
  // starting at (87.5, 12.5) and running down first; 300 long.
  int32_t SmoothSquare() {
    const int32_t index = Path_Add();
    CPath* path = Path_GetByIndex(index);
    Path_SetKind(path, PATH_KIND_SMOOTH);
    Path_SetPrecision(path, 1);
    for (PathPlace p : {PathPlace{0, 0}, PathPlace{100, 0}, PathPlace{100, 100}, PathPlace{0, 100}}) Path_AddPoint(path, p.x, p.y, 100);
    return index;
  }

  // Steps the instance, checking the place after each step and which step reported the end.
  void Follow(CObjInstance* a, const std::vector<PathPlace>& places, int endStep) {
    for (size_t i = 0; i < places.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i + 1));
      EXPECT_EQ(Instance_ComputePathPosition(a), static_cast<int>(i + 1) == endStep);
      EXPECT_NEAR(a->x, places[i].x, 2e-3);
      EXPECT_NEAR(a->y, places[i].y, 2e-3);
    }
  }
};

TEST_F(PathAssign_, EveryEndActionOverSeveralSteps) {
  struct Case {
    const char* name;
    int32_t endAction;
    float speed;
    PathPlace start;
    std::vector<PathPlace> places;
    int endStep;
    bool stillOnPath;
  };
  const Case cases[] = {
      {"stop rests on the last point", PATH_END_STOP, 40, {20, 10}, {{60, 10}, {80, 30}, {80, 40}, {80, 40}}, 3,
       false},
      {"restart jumps back to the start", PATH_END_RESTART, 40, {20, 10}, {{60, 10}, {80, 30}, {20, 10}, {60, 10}},
       3, true},
      // The origin moves by the whole path, (60, 30), each lap.
      {"continue carries on from the end", PATH_END_CONTINUE, 40, {20, 10},
       {{60, 10}, {80, 30}, {80, 40}, {120, 40}}, 3, true},
      {"reverse turns back at the end", PATH_END_REVERSE, 40, {20, 10}, {{60, 10}, {80, 30}, {80, 40}, {70, 10}}, 3,
       true},
      {"an unknown action stops at the end", 9, 40, {20, 10}, {{60, 10}, {80, 30}, {80, 40}, {80, 40}}, 3, false},
      // Backwards from the end: 90 - 40 = 50 along, then 10, then the start.
      {"stop backwards rests on the first point", PATH_END_STOP, -40, {80, 40}, {{70, 10}, {30, 10}, {20, 10}}, 3,
       false},
      {"restart backwards jumps to the end", PATH_END_RESTART, -40, {80, 40}, {{70, 10}, {30, 10}, {80, 40}}, 3,
       true},
      {"continue backwards moves the path back", PATH_END_CONTINUE, -40, {80, 40},
       {{70, 10}, {30, 10}, {20, 10}, {10, -20}}, 3, true},
      {"reverse backwards turns forward", PATH_END_REVERSE, -40, {80, 40}, {{70, 10}, {30, 10}, {20, 10}, {60, 10}},
       3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t path = OpenBend();
    CObjInstance* a = Instance_Create(objQuiet, 500, 500);
    Instance_AssignPath(a, path, c.speed, 1, 0, false, c.endAction);
    EXPECT_EQ(a->x, c.start.x);
    EXPECT_EQ(a->y, c.start.y);
    Follow(a, c.places, c.endStep);
    EXPECT_EQ(a->state.pathTimeline->pathIndex, c.stillOnPath ? path : -1);
  }
}

TEST_F(PathAssign_, SpeedsOnAClosedSmoothPath) {
  struct Case {
    const char* name;
    float speed;
    std::vector<PathPlace> places;
  };
  const Case cases[] = {
      {"slower than a side", 30, {{87.5f, 42.5f}, {87.5f, 72.5f}, {72.5f, 87.5f}}},
      {"faster than a side turns the corner within a step", 100, {{62.5f, 87.5f}, {12.5f, 37.5f}}},
      // Backwards from the end, which is the start again: round the square the other way.
      {"negative", -30, {{57.5f, 12.5f}, {27.5f, 12.5f}, {12.5f, 27.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CObjInstance* a = Instance_Create(objQuiet, 0, 0);
    Instance_AssignPath(a, SmoothSquare(), c.speed, 1, 0, false, PATH_END_RESTART);
    EXPECT_EQ(a->x, 87.5f);
    EXPECT_EQ(a->y, 12.5f);
    Follow(a, c.places, -1);
  }
}

TEST_F(PathAssign_, ARelativePathStartsWhereTheInstanceIs) {
  CObjInstance* a = Instance_Create(objQuiet, 200, 300);
  Instance_AssignPath(a, OpenBend(), 40, 1, 0, true, PATH_END_STOP);
  EXPECT_EQ(a->x, 200);
  Follow(a, {{240, 300}, {260, 320}, {260, 330}}, 3);
}

TEST_F(PathAssign_, ScaleAndOrientationPlaceThePathAboutItsFirstPoint) {
  // Scale 2 doubles the path but keeps 40 pixels a step; orientation 90 turns "right"
  // into "up" and "down" into "right".
  CObjInstance* a = Instance_Create(objQuiet, 0, 0);
  Instance_AssignPath(a, OpenBend(), 40, 2, 90, true, PATH_END_STOP);
  Follow(a, {{0, -40}, {0, -80}, {0, -120}, {40, -120}}, -1);
}

TEST_F(PathAssign_, PathsThatCannotBeFollowedAreNotStarted) {
  const int32_t empty = Path_Add();
  const int32_t deleted = OpenBend();
  Path_Delete(deleted);
  struct Case {
    const char* name;
    int32_t path;
    float scale;
  };
  const Case cases[] = {
      {"a path of length 0", empty, 1},
      {"a deleted path", deleted, 1},
      {"an index past the table", 999, 1},
      {"a negative scale", OpenBend(), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CObjInstance* a = Instance_Create(objQuiet, 5, 6);
    Instance_AssignPath(a, c.path, 10, c.scale, 0, false, PATH_END_STOP);
    EXPECT_EQ(a->state.pathTimeline->pathIndex, -1);
    EXPECT_FALSE(Instance_ComputePathPosition(a));
    EXPECT_EQ(a->x, 5);
    EXPECT_EQ(a->y, 6);
  }
}

TEST_F(PathAssign_, ANegativeIndexStopsTheCurrentPath) {
  CObjInstance* a = Instance_Create(objQuiet, 0, 0);
  Instance_AssignPath(a, OpenBend(), 40, 1, 0, false, PATH_END_STOP);
  Instance_AssignPath(a, -1, 0, 1, 0, false, 0);
  EXPECT_EQ(a->state.pathTimeline->pathIndex, -1);
  EXPECT_FLOAT_EQ(a->state.pathTimeline->pathSpeed, 40) << "only the index changes";
}

// A speed of 0 with a scale of 0 set by script is 0/0: the position must stay in 0..1.
TEST_F(PathAssign_, AZeroScaleNeverStoresAPositionOutsideThePath) {
  CObjInstance* a = Instance_Create(objQuiet, 0, 0);
  Instance_AssignPath(a, OpenBend(), 0, 1, 0, false, PATH_END_STOP);
  a->state.pathTimeline->pathScale = 0;
  Instance_ComputePathPosition(a);
  EXPECT_EQ(a->state.pathTimeline->pathPosition, 0.0f);
  a->state.pathTimeline->pathSpeed = 10;
  EXPECT_TRUE(Instance_ComputePathPosition(a)) << "an infinite step reaches the end";
  EXPECT_EQ(a->state.pathTimeline->pathPosition, 1.0f);
}

}  // namespace
