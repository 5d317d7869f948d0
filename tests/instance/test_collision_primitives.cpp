// Bounding boxes of instances (scaled, mirrored, turned, both edge conventions) and the
// collision tests against points, rectangles, ellipses, lines and other instances.
#include <cmath>
#include <string>

#include "runner/instance/collision_primitives.h"
#include "runner/sprite/sprite.h"
#include "tests/instance/lifecycle_world.h"

namespace {

struct SpriteShape {
  float left, top, right, bottom;  // sprite box, inclusive pixels
  int32_t xOrigin, yOrigin;
  int32_t maskSetting;
};

constexpr SpriteShape kBox16{0, 0, 15, 15, 0, 0, SPRITE_MASK_RECTANGLE};
constexpr SpriteShape kBox10{0, 0, 9, 9, 0, 0, SPRITE_MASK_RECTANGLE};
constexpr SpriteShape kCentred10{0, 0, 9, 9, 5, 5, SPRITE_MASK_RECTANGLE};
constexpr SpriteShape kTurned10{0, 0, 9, 9, 5, 5, SPRITE_MASK_ROTATED_RECTANGLE};
constexpr SpriteShape kBar32x8{0, 0, 31, 7, 0, 0, SPRITE_MASK_RECTANGLE};
constexpr SpriteShape kCentred16{0, 0, 15, 15, 8, 8, SPRITE_MASK_RECTANGLE};

class CollisionPrimitives_ : public LifecycleWorld {
 protected:
  void TearDown() override {
    CollisionCompatibilityMode = false;
    LifecycleWorld::TearDown();
    Sprites_FreeAll();
  }

  int32_t MakeSprite(const SpriteShape& shape) {
    CSprite* sprite = Sprite_Add(("s" + std::to_string(Sprite_Count())).c_str(), 64, 64, 1);
    sprite->bboxLeft = shape.left, sprite->bboxTop = shape.top;
    sprite->bboxRight = shape.right, sprite->bboxBottom = shape.bottom;
    sprite->xOrigin = shape.xOrigin, sprite->yOrigin = shape.yOrigin;
    sprite->maskSetting = shape.maskSetting;
    return sprite->index;
  }

  CObjInstance* Make(const SpriteShape& shape, float x, float y, float xscale = 1, float yscale = 1, float angle = 0) {
    CObjInstance* instance = Instance_Create(objQuiet, x, y);
    instance->state.spriteIndex = MakeSprite(shape);
    instance->state.imageXScale = xscale, instance->state.imageYScale = yscale, instance->state.imageAngle = angle;
    instance->MarkBoundsDirty();
    return instance;
  }
};

// [SECTION] Bounding boxes

struct BoxCase {
  const char* what;
  SpriteShape shape;
  float x, y, xscale, yscale, angle;
  bool compatibility;
  float left, top, right, bottom;
};

TEST_F(CollisionPrimitives_, TheBoxFollowsSpriteOriginScaleAngleAndConvention) {
  const BoxCase cases[] = {
      {"plain, exclusive edges", kBox16, 10, 0, 1, 1, 0, false, 10, 0, 26, 16},
      {"plain, inclusive edges", kBox16, 10, 0, 1, 1, 0, true, 10, 0, 25, 15},
      {"mirrored keeps left below right", kBox16, 10, 0, -1, 1, 0, false, -6, 0, 10, 16},
      {"flipped vertically", kBox16, 0, 20, 1, -1, 0, false, 0, 4, 16, 20},
      {"scaled about the origin", kCentred16, 100, 100, 2, 2, 0, false, 84, 84, 116, 116},
      {"scaled and rounded to whole pixels", kBox10, 0.4f, 0, 1.5f, 1.5f, 0, true, 0, 0, 14, 14},
      {"halves round to even", kBox10, 2.5f, 3.5f, 1, 1, 0, true, 2, 4, 11, 13},
      {"quarter turn makes a wide bar tall", kBar32x8, 50, 50, 1, 1, 90, false, 50, 18, 58, 50},
      {"eighth turn about the centre", kCentred10, 0, 0, 1, 1, 45, false, -7.0710678f, -7.0710678f, 7.0710678f,
       7.0710678f},
      {"eighth turn, inclusive edges", kCentred10, 0, 0, 1, 1, 45, true, -7, -7, 6, 6},
      {"turned and mirrored", kBar32x8, 50, 50, -1, 1, 90, false, 50, 50, 58, 82},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.what);
    CollisionCompatibilityMode = c.compatibility;
    CObjInstance* a = Make(c.shape, c.x, c.y, c.xscale, c.yscale, c.angle);
    a->ComputeBoundingBox(false);
    EXPECT_NEAR(a->state.bboxLeft, c.left, 1e-4);
    EXPECT_NEAR(a->state.bboxTop, c.top, 1e-4);
    EXPECT_NEAR(a->state.bboxRight, c.right, 1e-4);
    EXPECT_NEAR(a->state.bboxBottom, c.bottom, 1e-4);
    EXPECT_FALSE(a->instanceFlags & INSTANCE_FLAG_BBOX_DIRTY);
  }
}

TEST_F(CollisionPrimitives_, TheMaskSpriteWinsOverTheSpriteAndSetsPrecise) {
  CObjInstance* a = Make(kBox16, 0, 0);
  a->state.maskIndex = MakeSprite({0, 0, 3, 3, 0, 0, SPRITE_MASK_PRECISE});
  a->ComputeBoundingBox(false);
  EXPECT_EQ(a->state.bboxRight, 4.0f);
  EXPECT_TRUE(a->instanceFlags & INSTANCE_FLAG_PRECISE);
  a->state.maskIndex = -1;
  a->ComputeBoundingBox(false);
  EXPECT_EQ(a->state.bboxRight, 16.0f);
  EXPECT_FALSE(a->instanceFlags & INSTANCE_FLAG_PRECISE);
}

TEST_F(CollisionPrimitives_, WithoutSpriteTheBoxIsThePositionAndNothingCollides) {
  CObjInstance* a = Instance_Create(objQuiet, 7, 9);
  a->instanceFlags |= INSTANCE_FLAG_PRECISE;
  a->MarkBoundsDirty();
  CObjInstance* b = Make(kBox16, 0, 0);
  EXPECT_FALSE(a->CollidesWithPoint(7, 9, false));
  EXPECT_FALSE(a->CollidesWithRect(0, 0, 20, 20, false));
  EXPECT_FALSE(a->CollidesWithEllipse(0, 0, 20, 20, false));
  EXPECT_FALSE(a->CollidesWithLine(0, 0, 20, 20, false));
  EXPECT_FALSE(a->CollidesWithInstance(b, true));
  EXPECT_EQ(a->state.bboxLeft, 7.0f);
  EXPECT_EQ(a->state.bboxRight, 7.0f);
  EXPECT_EQ(a->state.bboxTop, 9.0f);
  EXPECT_EQ(a->state.bboxBottom, 9.0f);
  EXPECT_FALSE(a->instanceFlags & INSTANCE_FLAG_PRECISE);
}

TEST_F(CollisionPrimitives_, ANotANumberAngleGivesInvalidEdgesAndIsReported) {
  CObjInstance* a = Make(kBox16, 0, 0, 1, 1, NAN);
  a->ComputeBoundingBox(true);
  EXPECT_TRUE(std::isnan(a->state.bboxLeft));
  ASSERT_EQ(errors.messages().size(), 1u);
  EXPECT_NE(errors.messages()[0].find("Attempting to set Instance id " + std::to_string(a->instanceId) +
                                      " with Object Index " + std::to_string(objQuiet) + " (oQuiet) with invalid bound"),
            std::string::npos);
}

TEST_F(CollisionPrimitives_, TheOrientedRectangleTurnsTheCornersAboutThePosition) {
  CObjInstance* a = Make(kBar32x8, 50, 50, 1, 1, 90);
  OrientedRect rect;
  ASSERT_TRUE(Instance_GetOrientedRect(a, rect));
  const CollisionPoint expected[4] = {{50, 50}, {50, 18}, {58, 18}, {58, 50}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(rect.corners[i].x, expected[i].x, 1e-4) << i;
    EXPECT_NEAR(rect.corners[i].y, expected[i].y, 1e-4) << i;
  }
}

// [SECTION] Shapes against a 16-pixel box at (10, 0): [10, 26) x [0, 16), or [10, 25] x
// [0, 15] with inclusive edges.

enum class Shape { Point, Rect, Ellipse, Line };

bool Collides(CObjInstance* a, Shape shape, float x1, float y1, float x2, float y2, bool precise) {
  switch (shape) {
    case Shape::Point: return a->CollidesWithPoint(x1, y1, precise);
    case Shape::Rect: return a->CollidesWithRect(x1, y1, x2, y2, precise);
    case Shape::Ellipse: return a->CollidesWithEllipse(x1, y1, x2, y2, precise);
    case Shape::Line: return a->CollidesWithLine(x1, y1, x2, y2, precise);
  }
  return false;
}

struct ShapeCase {
  const char* what;
  Shape shape;
  float x1, y1, x2, y2;
  bool compatibility;
  bool collides;
};

TEST_F(CollisionPrimitives_, ShapesAgainstAnAxisAlignedBox) {
  const ShapeCase cases[] = {
      {"point on the exclusive right edge", Shape::Point, 26, 5, 0, 0, false, false},
      {"point just inside the right edge", Shape::Point, 25.9f, 5, 0, 0, false, true},
      {"point on the top-left corner", Shape::Point, 10, 0, 0, 0, false, true},
      {"point left of the box", Shape::Point, 9.99f, 0, 0, 0, false, false},
      {"point on the inclusive right edge", Shape::Point, 25, 5, 0, 0, true, true},
      {"point past the inclusive right edge", Shape::Point, 26, 5, 0, 0, true, false},
      {"rect left of the box", Shape::Rect, 0, 0, 5, 5, false, false},
      {"rect across the box", Shape::Rect, 20, 5, 40, 8, false, true},
      {"rect given right to left", Shape::Rect, 30, 5, 20, 8, false, true},
      {"rect starting at the exclusive edge", Shape::Rect, 26, 0, 30, 5, false, false},
      {"rect whose overlap rounds away", Shape::Rect, 25.7f, 0, 30, 5, false, false},
      {"rect whose overlap survives rounding", Shape::Rect, 25.4f, 0, 30, 5, false, true},
      {"rect on the inclusive edge", Shape::Rect, 25, 0, 30, 5, true, true},
      {"rect past the inclusive edge", Shape::Rect, 26, 0, 30, 5, true, false},
      {"ellipse left of the box", Shape::Ellipse, 0, 0, 8, 8, false, false},
      {"ellipse starting at the far corner", Shape::Ellipse, 26, 16, 36, 26, false, false},
      {"ellipse holding the near corner", Shape::Ellipse, 24, 14, 34, 24, false, true},
      {"ellipse passing beside the corner", Shape::Ellipse, 25, 15, 45, 35, false, false},
      {"ellipse centred over the box", Shape::Ellipse, 12, 10, 20, 30, false, true},
      // Flat: judged as its rectangle, whose 0.2-pixel height rounds away.
      {"ellipse flat after rounding", Shape::Ellipse, 12, 5, 20, 5.2f, false, false},
      {"thin ellipse not flat after rounding", Shape::Ellipse, 12, 5, 20, 6.4f, false, true},
      {"line left of the box", Shape::Line, 0, 0, 5, 5, false, false},
      {"line straight through", Shape::Line, 0, 8, 40, 8, false, true},
      {"line above the corner", Shape::Line, 20, -10, 40, 10, false, false},
      {"steep line through the corner", Shape::Line, 20, -10, 40, 30, false, true},
      {"line below the box", Shape::Line, 0, 30, 40, 14, false, false},
      {"vertical line", Shape::Line, 15, -5, 15, 20, false, true},
      {"line given right to left", Shape::Line, 40, 8, 0, 8, false, true},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    CollisionCompatibilityMode = c.compatibility;
    CObjInstance* a = Make(kBox16, 10, 0);
    EXPECT_EQ(Collides(a, c.shape, c.x1, c.y1, c.x2, c.y2, true), c.collides);
  }
}

// A 10-pixel square turned 45 degrees about its centre at (0, 0) is the diamond
// |x| + |y| <= 7.07; its box reaches to the corners (7.07, 7.07) that the diamond does not.
TEST_F(CollisionPrimitives_, ShapesAgainstATurnedRectangleUseItsCornersNotItsBox) {
  struct TurnedCase {
    const char* what;
    Shape shape;
    float x1, y1, x2, y2;
    bool turned, boxOnly;  // answers with the turned mask and with a plain box mask
  };
  const TurnedCase cases[] = {
      {"point in the box corner", Shape::Point, 6, 6, 0, 0, false, true},
      {"point in the diamond", Shape::Point, 3, 3, 0, 0, true, true},
      {"rect in the box corner", Shape::Rect, 5, 5, 7, 7, false, true},
      {"rect reaching the diamond", Shape::Rect, 3, 3, 8, 8, true, true},
      {"ellipse in the box corner", Shape::Ellipse, 5, 5, 9, 9, false, true},
      {"ellipse reaching the diamond", Shape::Ellipse, 2, 2, 8, 8, true, true},
      {"line across the box corner", Shape::Line, 5, 7, 7, 5, false, true},
      {"line through the diamond's tip", Shape::Line, 6, -1, 6, 8, true, true},
  };
  for (const TurnedCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool turnedMask : {true, false}) {
      CObjInstance* a = Make(turnedMask ? kTurned10 : kCentred10, 0, 0, 1, 1, 45);
      EXPECT_EQ(Collides(a, c.shape, c.x1, c.y1, c.x2, c.y2, false), turnedMask ? c.turned : c.boxOnly) << (turnedMask ? "turned mask" : "box mask");
    }
  }
}

TEST_F(CollisionPrimitives_, DeadOrDoomedInstancesNeverCollide) {
  for (const uint32_t flag : {INSTANCE_FLAG_DESTROYED, INSTANCE_FLAG_DEFERRED_DESTROY}) {
    CObjInstance* a = Make(kBox16, 0, 0);
    CObjInstance* b = Make(kBox16, 4, 4);
    a->instanceFlags |= flag;
    EXPECT_FALSE(a->CollidesWithPoint(5, 5, false));
    EXPECT_FALSE(a->CollidesWithRect(0, 0, 8, 8, false));
    EXPECT_FALSE(a->CollidesWithEllipse(0, 0, 8, 8, false));
    EXPECT_FALSE(a->CollidesWithLine(0, 0, 8, 8, false));
    EXPECT_FALSE(a->CollidesWithInstance(b, true));
    EXPECT_FALSE(b->CollidesWithInstance(a, true));
    EXPECT_TRUE(b->CollidesWithPoint(5, 5, false));
  }
}

// [SECTION] Instance against instance

TEST_F(CollisionPrimitives_, InstancesOverlapOnlyWhenTheOverlapSurvivesRounding) {
  struct PairCase {
    const char* what;
    SpriteShape shapeA;
    float ax, ay, angleA;
    SpriteShape shapeB;
    float bx, by;
    bool compatibility, collides;
  };
  const PairCase cases[] = {
      {"overlapping boxes", kBox10, 0, 0, 0, kBox10, 5, 5, false, true},
      {"apart", kBox10, 0, 0, 0, kBox10, 20, 0, false, false},
      {"[0.3, 10.3) against [10, 20)", kBox10, 0.3f, 0, 0, kBox10, 10, 0, false, false},
      {"same boxes, whole pixels apart", kBox10, 0.3f, 0, 0, kBox10, 10, 0, true, false},
      {"whole-pixel boxes sharing a column", kBox10, 0, 0, 0, kBox10, 9, 0, true, true},
      {"turned mask misses what its box holds", kTurned10, 0, 0, 45, {0, 0, 1, 1, 0, 0, 0}, 5.5f, 5.5f, false,
       false},
      {"plain mask, same place", kCentred10, 0, 0, 45, {0, 0, 1, 1, 0, 0, 0}, 5.5f, 5.5f, false, true},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.what);
    CollisionCompatibilityMode = c.compatibility;
    CObjInstance* a = Make(c.shapeA, c.ax, c.ay, 1, 1, c.angleA);
    CObjInstance* b = Make(c.shapeB, c.bx, c.by);
    EXPECT_EQ(a->CollidesWithInstance(b, true), c.collides);
    EXPECT_EQ(b->CollidesWithInstance(a, true), c.collides);
    EXPECT_FALSE(a->CollidesWithInstance(a, true));
  }
}

TEST_F(CollisionPrimitives_, WithoutRefreshAStaleBoxIsUsedAsItStands) {
  CObjInstance* a = Make(kBox10, 0, 0);
  CObjInstance* b = Make(kBox10, 100, 0);
  a->ComputeBoundingBox(false);
  b->ComputeBoundingBox(false);
  b->x = 5;
  b->MarkBoundsDirty();
  EXPECT_FALSE(a->CollidesWithInstance(b, false));
  EXPECT_TRUE(a->CollidesWithInstance(b, true));
}

}  // namespace
