// Motion commands against obstacles: stepping to contact and out of it, bouncing,
// snapping, wrapping, random places and heading for a point. Expected places follow from
// the 16x16 boxes of motion_world.h.
#include <cmath>

#include "runner/instance/motion.h"
#include "tests/instance/motion_world.h"

class Motion_ : public MotionWorld {};

TEST_F(Motion_, MoveContactStopsJustShortOfWhatItMeets) {
  struct Case {
    const char* name;
    float start, maxDistance;
    bool againstAll, wallSolid;
    float end;
  };
  const Case cases[] = {
      {"up to the wall", 0, -1, false, true, 84},
      {"0 means up to 1000 steps", 0, 0, false, true, 84},
      {"a shorter reach stops early", 0, 50, false, true, 50},
      {"2.5 steps round to 2", 0, 2.5f, false, true, 2},
      {"3.5 steps round to 4", 0, 3.5f, false, true, 4},
      {"the solid form passes a wall that is not solid", 0, -1, false, false, 1000},
      {"the all form stops at any instance", 0, -1, true, false, 84},
      {"already touching: no move", 90, -1, false, true, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CObjInstance* wall = Wall(100, 0, c.wallSolid);
    CObjInstance* mover = Mover(c.start, 0);
    Instance_MoveContact(mover, 0, c.maxDistance, c.againstAll);
    EXPECT_FLOAT_EQ(mover->x, c.end);
    EXPECT_EQ(mover->y, 0);
    Instance_DestroyAll();
    (void)wall;
  }
}

TEST_F(Motion_, MoveContactFollowsItsDirection) {
  Wall(0, 100);
  CObjInstance* mover = Mover(0, 0);
  Instance_MoveContact(mover, 270, -1, false);  // 270 is down the screen
  EXPECT_NEAR(mover->x, 0, 1e-3);
  EXPECT_NEAR(mover->y, 84, 1e-3);
}

TEST_F(Motion_, MoveOutsideStepsUntilFree) {
  struct Case {
    const char* name;
    float start, direction, maxDistance;
    float end;
  };
  const Case cases[] = {
      {"back out to the left", 90, 180, -1, 84},
      {"through to the right", 90, 0, -1, 116},
      {"a short reach stops inside", 90, 180, 3, 87},
      {"already free: no move", 50, 180, -1, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wall(100, 0);
    CObjInstance* mover = Mover(c.start, 0);
    Instance_MoveOutside(mover, c.direction, c.maxDistance, false);
    EXPECT_NEAR(mover->x, c.end, 1e-3);
    EXPECT_NEAR(mover->y, 0, 1e-3);
    Instance_DestroyAll();
  }
}

TEST_F(Motion_, SimpleBounceTurnsTheBlockedComponents) {
  struct Case {
    const char* name;
    float x, y, hspeed, vspeed;
    float wallX, wallY;
    float hAfter, vAfter;
  };
  const Case cases[] = {
      {"a wall ahead turns hspeed", 50, 0, 10, 3, 70, 0, -10, 3},
      {"a floor below turns vspeed", 0, 50, 2, 10, 0, 70, 2, -10},
      // Only the diagonal is blocked: straight back.
      {"a corner turns both", 0, 0, 10, 10, 20, 20, -10, -10},
      {"open space changes nothing", 0, 0, 10, 10, 300, 300, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wall(c.wallX, c.wallY);
    CObjInstance* mover = Mover(c.x, c.y);
    mover->SetHSpeed(c.hspeed);
    mover->SetVSpeed(c.vspeed);
    Instance_Bounce(mover, false, false);
    EXPECT_FLOAT_EQ(mover->state.hspeed, c.hAfter);
    EXPECT_FLOAT_EQ(mover->state.vspeed, c.vAfter);
    EXPECT_EQ(mover->x, c.x) << "a bounce turns, it does not move";
    Instance_DestroyAll();
  }
}

TEST_F(Motion_, BounceFromInsideFirstGoesBackToThePreviousPlace) {
  Wall(70, 0);
  CObjInstance* mover = Mover(75, 0);
  mover->state.xprevious = 50;
  mover->state.yprevious = 0;
  mover->SetHSpeed(10);
  Instance_Bounce(mover, false, false);
  EXPECT_EQ(mover->x, 50);
  EXPECT_FLOAT_EQ(mover->state.hspeed, -10);
}

TEST_F(Motion_, BounceAgainstAllMeetsInstancesThatAreNotSolid) {
  Wall(70, 0, false);
  CObjInstance* mover = Mover(50, 0);
  mover->SetHSpeed(10);
  Instance_Bounce(mover, false, false);
  EXPECT_FLOAT_EQ(mover->state.hspeed, 10) << "the solid form ignores it";
  Instance_Bounce(mover, false, true);
  EXPECT_FLOAT_EQ(mover->state.hspeed, -10);
}

TEST_F(Motion_, PreciseBounceMirrorsAboutTheFirstFreeTurns) {
  // Heading right at 10 a step towards a wall 20 ahead: turns of 10 to 60 degrees either
  // way still reach the wall; 70 is the first free one on both sides, so the new
  // direction is -70 + 70 + 180 - 0.
  Wall(70, 0, true, 16, 16);
  CObjInstance* mover = Mover(50, 0);
  mover->SetDirection(0);
  mover->SetSpeed(10);
  Instance_Bounce(mover, true, false);
  EXPECT_FLOAT_EQ(mover->state.direction, 180);
  EXPECT_NEAR(mover->state.hspeed, -10, 1e-4);
}

TEST_F(Motion_, PreciseBounceInOpenSpaceChangesNothing) {
  CObjInstance* mover = Mover(50, 50);
  mover->SetDirection(33);
  mover->SetSpeed(4);
  Instance_Bounce(mover, true, true);
  EXPECT_FLOAT_EQ(mover->state.direction, 33);
  EXPECT_FLOAT_EQ(mover->state.speed, 4);
}

TEST_F(Motion_, SnapToTheNearestGridLine) {
  struct Case {
    const char* name;
    float x, y, hgrid, vgrid, endX, endY;
  };
  const Case cases[] = {
      {"both axes", 37, 53, 16, 16, 32, 48},
      {"a grid of 0 keeps that axis", 37, 53, 0, 16, 37, 48},
      {"a negative grid keeps that axis", 37, 53, 16, -5, 32, 53},
      {"halves go to the even multiple", 24, 8, 16, 16, 32, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CObjInstance* mover = Mover(c.x, c.y);
    Instance_MoveSnap(mover, c.hgrid, c.vgrid);
    EXPECT_EQ(mover->x, c.endX);
    EXPECT_EQ(mover->y, c.endY);
  }
}

TEST_F(Motion_, WrapRoundTheRoom) {
  room->width = 640;
  room->height = 480;
  struct Case {
    const char* name;
    float x, y;
    bool horizontal, vertical;
    float margin, endX, endY;
  };
  const Case cases[] = {
      {"off the left edge", -1, 5, true, false, 0, 639, 5},
      {"off the right edge", 641, 5, true, false, 0, 1, 5},
      {"inside the margin stays", -10, 5, true, false, 16, -10, 5},
      {"past the margin wraps to the far margin", -20, 5, true, false, 16, 652, 5},
      {"vertical only", -1, -1, false, true, 0, -1, 479},
      {"inside the room stays", 320, 240, true, true, 0, 320, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CObjInstance* mover = Mover(c.x, c.y);
    Instance_MoveWrap(mover, c.horizontal, c.vertical, c.margin);
    EXPECT_EQ(mover->x, c.endX);
    EXPECT_EQ(mover->y, c.endY);
  }
}

TEST_F(Motion_, RandomPlacesAreOnTheGridInsideTheRoomAndFree) {
  room->width = 320;
  room->height = 240;
  // A solid wall over the left half: every place chosen must avoid it.
  Wall(0, 0, true, 160, 240);
  CObjInstance* mover = Mover(200, 100);
  for (int i = 0; i < 50; ++i) {
    Instance_MoveRandom(mover, 32, 32);
    EXPECT_EQ(std::fmod(mover->x, 32.0f), 0);
    EXPECT_EQ(std::fmod(mover->y, 32.0f), 0);
    EXPECT_GE(mover->x, 160);
    EXPECT_LE(mover->x + 16, 320);
    EXPECT_LE(mover->y + 16, 240);
  }
}

TEST_F(Motion_, RandomGivesUpWhenNothingIsFree) {
  room->width = 64;
  room->height = 64;
  Wall(0, 0, true, 64, 64);
  CObjInstance* mover = Mover(500, 500);
  Instance_MoveRandom(mover, 0, 0);
  EXPECT_EQ(mover->x, 500);
  EXPECT_EQ(mover->y, 500);
}

TEST_F(Motion_, TowardsAPointSetsTheMotionVector) {
  CObjInstance* mover = Mover(10, 10);
  Instance_MoveTowardsPoint(mover, 40, 50, 5);
  EXPECT_FLOAT_EQ(mover->state.hspeed, 3);
  EXPECT_FLOAT_EQ(mover->state.vspeed, 4);
  EXPECT_FLOAT_EQ(mover->state.speed, 5);
  EXPECT_NEAR(mover->state.direction, 360 - 53.130102f, 1e-3);
  EXPECT_EQ(mover->x, 10) << "only the vector changes";
}

TEST_F(Motion_, StepCounts) {
  EXPECT_EQ(Motion_StepCount(-1), 1000);
  EXPECT_EQ(Motion_StepCount(0), 1000);
  EXPECT_EQ(Motion_StepCount(std::nanf("")), 1000);
  EXPECT_EQ(Motion_StepCount(2.5f), 2);
  EXPECT_EQ(Motion_StepCount(1e20f), INT32_MAX);
}
