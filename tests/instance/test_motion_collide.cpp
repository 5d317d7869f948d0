// move_and_collide: equal steps, slides round what is hit, clamping, and the list of
// hits. The mover and walls have the 16x16 boxes of motion_world.h.
#include <cmath>
#include <vector>

#include "runner/instance/motion.h"
#include "runner/value/array.h"
#include "tests/instance/motion_world.h"

class MotionCollide_ : public MotionWorld {
 protected:
  void TearDown() override {
    BkValue_Free(result);
    MotionWorld::TearDown();
  }

  // Moves against the walls' object; the ids of what was hit, in order.
  std::vector<int32_t> Move(CObjInstance* mover, const MoveAndCollideRequest& request) {
    BkValue target;
    BkValue_ConstructReal(target, objB);
    Instance_MoveAndCollide(result, mover, target, request);
    std::vector<int32_t> ids;
    EXPECT_EQ(BkValue_Kind(result), KIND_ARRAY);
    for (int32_t i = 0; i < result.arr->length; ++i) {
      const BkValue& hit = result.arr->elements[i];
      EXPECT_EQ(BkValue_Kind(hit), KIND_REF);
      ids.push_back(static_cast<int32_t>(hit.bits & 0xFFFFFFFFu));
    }
    return ids;
  }

  static MoveAndCollideRequest By(float dx, float dy, int32_t iterations = 4) {
    MoveAndCollideRequest request;
    request.dx = dx, request.dy = dy, request.iterations = iterations;
    return request;
  }

  BkValue result{};
};

TEST_F(MotionCollide_, NothingInTheWayMovesTheWholeVector) {
  CObjInstance* mover = Mover(0, 0);
  EXPECT_TRUE(Move(mover, By(10, 0)).empty());
  EXPECT_FLOAT_EQ(mover->x, 10);
  EXPECT_FLOAT_EQ(mover->y, 0);
}

// Step 1 (to x = 5) meets the wall at 20. The first slide, up and right at 45 degrees by
// 5 * 0.70710677, clears it: (3.5355, -3.5355). From there every straight step and
// every slide still meets the wall, and with fewer slides each time the move ends.
TEST_F(MotionCollide_, AWallAheadIsSlidAlongAndReportedOnce) {
  CObjInstance* wall = Wall(20, 0);
  CObjInstance* mover = Mover(0, 0);
  EXPECT_EQ(Move(mover, By(20, 0)), (std::vector<int32_t>{wall->instanceId}));
  EXPECT_NEAR(mover->x, 3.5355339f, 1e-4);
  EXPECT_NEAR(mover->y, -3.5355339f, 1e-4);
}

TEST_F(MotionCollide_, ASlideVectorChoosesTheSide) {
  // Sliding downwards: the first candidate goes down and right instead.
  Wall(20, 0);
  CObjInstance* mover = Mover(0, 0);
  MoveAndCollideRequest request = By(20, 0);
  request.yoff = 1;
  Move(mover, request);
  EXPECT_GT(mover->y, 0);
}

TEST_F(MotionCollide_, ClampingLimitsTheMovePerAxis) {
  CObjInstance* mover = Mover(0, 0);
  MoveAndCollideRequest request = By(10, 0);
  request.maxXMove = 3;
  EXPECT_TRUE(Move(mover, request).empty());
  EXPECT_FLOAT_EQ(mover->x, 3);
}

TEST_F(MotionCollide_, CasesThatDoNotMove) {
  struct Case {
    const char* name;
    float startX;
    MoveAndCollideRequest request;
    size_t hits;
  };
  const Case cases[] = {
      {"a vector below the comparison epsilon", 0, By(0.000001f, 0.000001f), 0},
      {"no iterations", 0, By(10, 0, 0), 0},
      {"already overlapping: that one hit", 90, By(-50, 0), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wall(100, 0);
    CObjInstance* mover = Mover(c.startX, 0);
    EXPECT_EQ(Move(mover, c.request).size(), c.hits);
    EXPECT_EQ(mover->x, c.startX);
    Instance_DestroyAll();
  }
}

TEST_F(MotionCollide_, OneIterationTriesOnlyTheNearestSlides) {
  // A wall taller than the slides can clear: the step and both k = 1 slides hit.
  Wall(20, -50, true, 16, 116);
  CObjInstance* mover = Mover(0, 0);
  EXPECT_EQ(Move(mover, By(8, 0, 1)).size(), 1u);
  EXPECT_EQ(mover->x, 0);
}
