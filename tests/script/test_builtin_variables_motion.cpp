// Instance variables of position and motion: the float narrowing, the two descriptions
// of velocity kept in step with their snapping rules, and the position setter's effects.
#include <cmath>
#include <limits>

#include "builtin_variables_world.h"
#include "runner/instance/collision_spatial.h"
#include "runner/instance/collision_tree.h"
#include "runner/sprite/sprite.h"

using namespace bvt;

namespace {

using Motion = BuiltinVariablesWorld;

struct MotionCase {
  const char* label;
  // Writes in order: (variable, value).
  std::vector<std::pair<const char*, double>> writes;
  double hspeed, vspeed, direction, speed;
};

TEST_F(Motion, DirectionSpeedAndComponentsFollowEachOther) {
  const MotionCase cases[] = {
      {"direction -90 at speed 3 snaps the components", {{"speed", 3}, {"direction", -90}}, 0, 3, 270, 3},
      {"direction 725 wraps to 5", {{"direction", 725}}, 0, 0, 5, 0},
      {"direction 360 wraps to 0", {{"direction", 360}, {"speed", 2}}, 2, 0, 0, 2},
      {"hspeed 3 vspeed 4 gives speed exactly 5", {{"hspeed", 3}, {"vspeed", 4}}, 3, 4, 306.8698976458, 5},
      {"upwards motion is direction 90", {{"vspeed", -2}}, 0, -2, 90, 2},
      {"downwards motion is direction 270", {{"vspeed", 2}}, 0, 2, 270, 2},
      {"leftwards motion is direction 180", {{"hspeed", -4}}, -4, 0, 180, 4},
      {"speed 0 keeps the direction", {{"direction", 45}, {"speed", 0}}, 0, 0, 45, 0},
      {"both components 0 keep the previous direction",
       {{"hspeed", 1}, {"vspeed", -1}, {"hspeed", 0}, {"vspeed", 0}},
       0,
       0,
       90,
       0},
      {"direction 45 at speed sqrt 2 snaps to unit components", {{"direction", 45}, {"speed", std::sqrt(2.0)}}, 1, -1,
       45, std::sqrt(2.0)},
      {"a negative speed points backwards", {{"direction", 0}, {"speed", -2}}, -2, 0, 0, -2},
  };
  for (const MotionCase& c : cases) {
    CObjInstance* self = NewInstance();
    for (const auto& [name, value] : c.writes) ASSERT_TRUE(Write(name, self, value)) << c.label;
    EXPECT_NEAR(ReadReal("hspeed", self), c.hspeed, 1e-4) << c.label;
    EXPECT_NEAR(ReadReal("vspeed", self), c.vspeed, 1e-4) << c.label;
    EXPECT_NEAR(ReadReal("direction", self), c.direction, 1e-4) << c.label;
    EXPECT_NEAR(ReadReal("speed", self), c.speed, 1e-4) << c.label;
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(Motion, SnappedResultsAreExactIntegers) {
  // The regression this guards: cos(270 degrees) in single precision leaves -4e-8, which
  // scripts comparing hspeed == 0 must never see.
  CObjInstance* self = NewInstance();
  Write("speed", self, 3);
  Write("direction", self, 270);
  EXPECT_EQ(ReadReal("hspeed", self), 0.0);
  EXPECT_EQ(ReadReal("vspeed", self), 3.0);
  Write("hspeed", self, 3);
  Write("vspeed", self, 4);
  EXPECT_EQ(ReadReal("speed", self), 5.0);
}

TEST_F(Motion, FieldsStoreTheNumberNarrowedToFloat) {
  const char* const fields[] = {"x",        "y",       "xprevious", "yprevious",        "xstart",
                                "ystart",   "friction", "gravity",  "gravity_direction"};
  for (const char* name : fields) {
    CObjInstance* self = NewInstance();
    ASSERT_TRUE(Write(name, self, 0.1)) << name;
    EXPECT_EQ(ReadReal(name, self), static_cast<double>(0.1f)) << name;
    ASSERT_TRUE(Write(name, self, 1e300)) << name;
    EXPECT_EQ(ReadReal(name, self), std::numeric_limits<double>::infinity()) << name << ": overflow is infinity";
  }
}

TEST_F(Motion, NewInstanceStartsWhereItWasMadeWithGravityDownwards) {
  CObjInstance* self = NewInstance();
  EXPECT_EQ(ReadReal("gravity_direction", self), 270.0);
  EXPECT_EQ(ReadReal("xstart", self), 0.0);
  EXPECT_EQ(ReadReal("speed", self), 0.0);
  auto* placed = new CObjInstance(12, 34, 100900, plainObject, false);
  EXPECT_EQ(ReadReal("xstart", placed), 12.0);
  EXPECT_EQ(ReadReal("yprevious", placed), 34.0);
  placed->Free(false);
}

TEST_F(Motion, PositionWritesMarkTheBoundsAndEnterTheCollisionTree) {
  CObjInstance* self = NewInstance();
  // Solid with a box: the instance belongs in the collision tree.
  CSprite* box = Sprite_Add("sMotionBox", 8, 8, 1);
  box->bboxRight = box->bboxBottom = 7;
  self->SetSpriteIndex(box->index);
  self->instanceFlags |= INSTANCE_FLAG_SOLID;
  self->instanceFlags &= ~(INSTANCE_FLAG_BBOX_DIRTY | INSTANCE_FLAG_IN_COLLISION_TREE);
  Collision_FlushPending();
  Write("x", self, 0);  // unchanged: nothing happens
  EXPECT_EQ(self->instanceFlags & INSTANCE_FLAG_BBOX_DIRTY, 0u);
  EXPECT_FALSE(CollisionPending_Contains(self));
  Write("x", self, 10);
  EXPECT_EQ(self->x, 10.0f);
  EXPECT_EQ(self->y, 0.0f) << "the other coordinate is kept";
  EXPECT_NE(self->instanceFlags & INSTANCE_FLAG_BBOX_DIRTY, 0u);
  // The tree entry follows when a query or the collision pass flushes the pending boxes.
  EXPECT_TRUE(CollisionPending_Contains(self));
  Collision_FlushPending();
  EXPECT_EQ(ReadReal("in_collision_tree", self), 1.0);
  Write("y", self, -5.5);
  EXPECT_EQ(self->x, 10.0f);
  EXPECT_EQ(self->y, -5.5f);
}

TEST_F(Motion, StringsConvertAndOtherKindsReportAndWriteZero) {
  CObjInstance* self = NewInstance();
  EXPECT_TRUE(Write("x", self, Str("42.5")));
  EXPECT_EQ(ReadReal("x", self), 42.5);
  EXPECT_TRUE(errors.empty());

  struct BadCase {
    BkValue value;
    const char* message;
  };
  const BadCase cases[] = {
      {Undefined(), "REAL argument incorrect type undefined"},
      {Array({1, 2}), "REAL argument incorrect type array"},
      {Str("abc"), "unable to convert string \"abc\" to number"},
  };
  for (const BadCase& c : cases) {
    errors.clear();
    Write("x", self, 7);
    EXPECT_TRUE(Write("x", self, c.value));
    EXPECT_EQ(errors.only(), c.message);
    EXPECT_EQ(ReadReal("x", self), 0.0) << c.message;
  }
}

}  // namespace
