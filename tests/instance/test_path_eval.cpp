// The computed form of paths: straight and smooth, open and closed, every precision, and
// sampling along them. Expected points are worked out by hand from the control points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runner/instance/path.h"
#include "runner/app/core_startup.h"

namespace {

struct PathPointXY {
  float x, y;
};

class PathEval_ : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CoreRuntime_Start()); }
  void TearDown() override { CoreRuntime_Stop(); }

  CPath* Make(int32_t kind, bool closed, int32_t precision, const std::vector<PathPointXY>& points) {
    CPath* path = Path_GetByIndex(Path_Add());
    Path_SetKind(path, kind);
    Path_SetClosed(path, closed);
    Path_SetPrecision(path, precision);
    for (const PathPointXY& p : points) Path_AddPoint(path, p.x, p.y, 100);
    return path;
  }

  static void ExpectComputed(const CPath* path, const std::vector<PathPointXY>& expected) {
    ASSERT_EQ(path->computed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(path->computed[i].x, expected[i].x, 1e-4) << "point " << i;
      EXPECT_NEAR(path->computed[i].y, expected[i].y, 1e-4) << "point " << i;
    }
  }
};

const std::vector<PathPointXY> kCorner = {{0, 0}, {100, 0}, {100, 100}};
const std::vector<PathPointXY> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

TEST_F(PathEval_, ComputedPointsOfEachKind) {
  struct Case {
    const char* name;
    int32_t kind;
    bool closed;
    int32_t precision;
    std::vector<PathPointXY> points;
    std::vector<PathPointXY> computed;
    float length;
  };
  const float diagonal = std::sqrt(87.5f * 87.5f + 12.5f * 12.5f);
  const Case cases[] = {
      {"straight open keeps the points", PATH_KIND_STRAIGHT, false, 4, kCorner, kCorner, 200},
      {"straight closed returns to the first point", PATH_KIND_STRAIGHT, true, 4, {{0, 0}, {10, 0}, {10, 10}},
       {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 20 + std::sqrt(200.0f)},
      // The corner's curve runs from (50, 0) to (100, 50) pulled by (100, 0): one level
      // gives its midpoint (50 + 200 + 100) / 4, (0 + 0 + 50) / 4.
      {"smooth open, one level: the ends and the corner's midpoint", PATH_KIND_SMOOTH, false, 1, kCorner,
       {{0, 0}, {87.5f, 12.5f}, {100, 100}}, 2 * diagonal},
      // Two levels add the midpoints of each half: (50,0)-(75,0)-(87.5,12.5) and
      // (87.5,12.5)-(100,25)-(100,50).
      {"smooth open, two levels", PATH_KIND_SMOOTH, false, 2, kCorner,
       {{0, 0}, {71.875f, 3.125f}, {87.5f, 12.5f}, {96.875f, 28.125f}, {100, 100}}, -1},
      {"smooth open with precision 0 keeps only the ends", PATH_KIND_SMOOTH, false, 0, kCorner,
       {{0, 0}, {100, 100}}, std::sqrt(20000.0f)},
      {"smooth open with two points equals the straight path", PATH_KIND_SMOOTH, false, 4, {{0, 0}, {30, 40}},
       {{0, 0}, {30, 40}}, 50},
      // Every corner of the square gives one point 12.5 in from both its sides.
      {"smooth closed square, one level", PATH_KIND_SMOOTH, true, 1, kSquare,
       {{87.5f, 12.5f}, {87.5f, 87.5f}, {12.5f, 87.5f}, {12.5f, 12.5f}, {87.5f, 12.5f}}, 300},
      {"smooth closed with precision 0 has no points", PATH_KIND_SMOOTH, true, 0, kSquare, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CPath* path = Make(c.kind, c.closed, c.precision, c.points);
    ExpectComputed(path, c.computed);
    if (c.length >= 0) {
      EXPECT_NEAR(Path_GetLength(path), c.length, 1e-3);
    }
  }
}

TEST_F(PathEval_, AShortCurveIsNotSubdividedFurther) {
  // Control arms of length 4 or less (squared 16) are not split, whatever the precision.
  const CPath* path = Make(PATH_KIND_SMOOTH, false, 8, {{0, 0}, {4, 0}, {4, 4}});
  // Curve (2,0)-(4,0)-(4,2): the midpoint only, (2 + 8 + 4) / 4, (0 + 0 + 2) / 4.
  ExpectComputed(path, {{0, 0}, {3.5f, 0.5f}, {4, 4}});
}

TEST_F(PathEval_, DistancesAccumulateAlongTheComputedPoints) {
  const CPath* path = Make(PATH_KIND_STRAIGHT, true, 4, {{0, 0}, {30, 0}, {30, 40}});
  const float expected[] = {0, 30, 70, 120};
  ASSERT_EQ(path->computed.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(path->computed[i].distance, expected[i]);
}

TEST_F(PathEval_, SamplingByFractionOfTheLength) {
  CPath* path = Make(PATH_KIND_STRAIGHT, false, 4, {{0, 0}, {30, 0}, {30, 40}});
  Path_ChangePoint(path, 1, 30, 0, 50);  // the middle point at half speed
  struct Case {
    double t;
    float x, y, speed;
  };
  const Case cases[] = {
      // Length 70: 0.3 is 21 along the first leg, 0.5 is 5 down the second.
      {0, 0, 0, 100},   {0.3, 21, 0, 65},    {0.5, 30, 5, 56.25f}, {1, 30, 40, 100},
      {1.5, 30, 40, 100}, {-2, 0, 0, 100}, {std::nan(""), 0, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const PathPoint p = Path_GetPosition(path, c.t);
    EXPECT_NEAR(p.x, c.x, 1e-4);
    EXPECT_NEAR(p.y, c.y, 1e-4);
    EXPECT_NEAR(p.speed, c.speed, 1e-3);
  }
}

TEST_F(PathEval_, EmptyAndDegeneratePaths) {
  CPath* path = Make(PATH_KIND_STRAIGHT, true, 4, {});
  EXPECT_EQ(Path_GetLength(path), 0);
  const PathPoint none = Path_GetPosition(path, 0.5);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
  EXPECT_EQ(none.speed, 100);
  Path_AddPoint(path, 7, 8, 40);
  const PathPoint one = Path_GetPosition(path, 0.5);
  EXPECT_EQ(one.x, 7);
  EXPECT_EQ(one.speed, 40);
  // Two points on top of each other: length 0, the first point everywhere.
  Path_AddPoint(path, 7, 8, 60);
  EXPECT_EQ(Path_GetLength(path), 0);
  EXPECT_EQ(Path_GetPosition(path, 1).speed, 40);
}

TEST_F(PathEval_, SettingsKeepToTheirRanges) {
  CPath* path = Make(PATH_KIND_STRAIGHT, true, 4, {{0, 0}, {10, 0}});
  EXPECT_TRUE(Path_GetClosed(path)) << "a new path is closed";
  Path_SetKind(path, 5);
  EXPECT_EQ(Path_GetKind(path), PATH_KIND_STRAIGHT);
  Path_SetKind(path, 1);
  EXPECT_EQ(Path_GetKind(path), PATH_KIND_SMOOTH);
  Path_SetPrecision(path, 20);
  EXPECT_EQ(Path_GetPrecision(path), 8);
  Path_SetPrecision(path, -3);
  EXPECT_EQ(Path_GetPrecision(path), 0);
}

TEST_F(PathEval_, InsertingOutsideTheListChangesNothing) {
  CPath* path = Make(PATH_KIND_STRAIGHT, false, 4, {{0, 0}, {10, 0}});
  Path_InsertPoint(path, 3, 5, 5, 100);
  Path_InsertPoint(path, -1, 5, 5, 100);
  EXPECT_EQ(Path_GetNumber(path), 2);
  Path_InsertPoint(path, 2, 10, 10, 100);  // at the end is allowed
  EXPECT_EQ(Path_GetNumber(path), 3);
  EXPECT_EQ(Path_GetPoint(path, 2).y, 10);
}

TEST_F(PathEval_, DrawingSamplesEveryFourPixels) {
  struct Case {
    const char* name;
    bool closed;
    size_t vertices;
    PathPointXY last;
  };
  // An open path 40 long: 10 vertices at 0 .. 0.9, the end point not drawn. Closed
  // (80 long): 20 samples and one more that returns to the start.
  const Case cases[] = {{"open", false, 10, {36, 0}}, {"closed", true, 21, {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CPath* path = Make(PATH_KIND_STRAIGHT, c.closed, 4, {{0, 0}, {40, 0}});
    const std::vector<PathPoint> strip = Path_DrawPositions(path, 0, 0, true);
    ASSERT_EQ(strip.size(), c.vertices);
    EXPECT_NEAR(strip.back().x, c.last.x, 1e-4);
    EXPECT_NEAR(strip.back().y, c.last.y, 1e-4);
  }
  // Relative: the start is drawn at the given place.
  const CPath* path = Make(PATH_KIND_STRAIGHT, false, 4, {{10, 10}, {50, 10}});
  const std::vector<PathPoint> strip = Path_DrawPositions(path, 100, 200, false);
  EXPECT_EQ(strip.front().x, 100);
  EXPECT_EQ(strip.front().y, 200);
  EXPECT_TRUE(Path_DrawPositions(Make(PATH_KIND_STRAIGHT, false, 4, {{0, 0}, {1, 0}}), 0, 0, true).empty());
}

}  // namespace
