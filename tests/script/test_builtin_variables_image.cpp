// Instance variables of the sprite and image, and of path and timeline playback.
#include <cmath>

#include "builtin_variables_world.h"

using namespace bvt;

namespace {

using ImageVariables = BuiltinVariablesWorld;

TEST_F(ImageVariables, SpriteIndexIsAValidatedSpriteReference) {
  CSprite* walk = Sprite_Add("sWalk", 32, 16, 8);
  walk->xOrigin = 16;
  walk->yOrigin = 8;
  CObjInstance* self = NewInstance();
  EXPECT_EQ(Read("sprite_index", self).refIndex(), -1);
  EXPECT_EQ(Read("sprite_index", self).refType(), REFTYPE_SPRITE);

  Write("sprite_index", self, Ref(REFTYPE_SPRITE, walk->index));
  EXPECT_EQ(Read("sprite_index", self).refIndex(), walk->index);
  EXPECT_EQ(ReadReal("image_number", self), 8.0);
  Write("image_xscale", self, 2);
  Write("image_yscale", self, -0.5);
  EXPECT_EQ(ReadReal("sprite_width", self), 64.0);
  EXPECT_EQ(ReadReal("sprite_height", self), -8.0);
  EXPECT_EQ(ReadReal("sprite_xoffset", self), 32.0);
  EXPECT_EQ(ReadReal("sprite_yoffset", self), -4.0);

  // "No sprite" is a value scripts write on purpose.
  Write("sprite_index", self, -1);
  EXPECT_TRUE(errors.empty()) << errors.only();
  EXPECT_EQ(ReadReal("image_number", self), 0.0);
  EXPECT_EQ(ReadReal("sprite_width", self), 0.0);

  Write("sprite_index", self, 5);
  EXPECT_EQ(errors.only(), "Unknown Function argument 1 invalid reference to (sprite) - requested 5 max is 1");
  errors.clear();
  // A reference of another type reads as no sprite, which the table check reports too.
  Write("sprite_index", self, Ref(REFTYPE_ROOM, 0));
  ASSERT_EQ(errors.messages().size(), 2u);
  EXPECT_EQ(errors.messages()[0], "Unknown Function argument 1 incorrect type (room) expecting a sprite");
  EXPECT_EQ(errors.messages()[1], "Unknown Function argument 1 invalid reference to (sprite) - requested -1 max is 1");
  EXPECT_EQ(Read("sprite_index", self).refIndex(), -1);
}

TEST_F(ImageVariables, ChangingToAShorterSpriteResetsTheImageIndex) {
  const int32_t longSprite = Sprite_Add("sLong", 8, 8, 10)->index;
  const int32_t shortSprite = Sprite_Add("sShort", 8, 8, 3)->index;
  const int32_t longer = Sprite_Add("sLonger", 8, 8, 12)->index;
  CObjInstance* self = NewInstance();
  Write("sprite_index", self, longSprite);
  Write("image_index", self, 5.5);
  Write("sprite_index", self, longer);
  EXPECT_EQ(ReadReal("image_index", self), 5.5) << "a sprite with more frames keeps it";
  Write("sprite_index", self, shortSprite);
  EXPECT_EQ(ReadReal("image_index", self), 0.0);
}

TEST_F(ImageVariables, MaskIndexMarksTheBoundsOnlyWhenItChanges) {
  const int32_t mask = Sprite_Add("sMask", 4, 4, 1)->index;
  CObjInstance* self = NewInstance();
  self->instanceFlags &= ~INSTANCE_FLAG_BBOX_DIRTY;
  Write("mask_index", self, -1);
  EXPECT_EQ(self->instanceFlags & INSTANCE_FLAG_BBOX_DIRTY, 0u);
  Write("mask_index", self, mask);
  EXPECT_NE(self->instanceFlags & INSTANCE_FLAG_BBOX_DIRTY, 0u);
  EXPECT_EQ(Read("mask_index", self).refIndex(), mask);
  EXPECT_EQ(Read("mask_index", self).refType(), REFTYPE_SPRITE);
}

TEST_F(ImageVariables, ImageSingleStopsOrRestartsTheAnimation) {
  CObjInstance* self = NewInstance();
  EXPECT_EQ(ReadReal("image_single", self), -1.0) << "an animating instance";
  self->state.pendingFrameAdvance = 2;
  Write("image_single", self, 3);
  EXPECT_EQ(ReadReal("image_speed", self), 0.0);
  EXPECT_EQ(ReadReal("image_index", self), 3.0);
  EXPECT_EQ(ReadReal("image_single", self), 3.0);
  EXPECT_EQ(self->state.pendingFrameAdvance, 0.0f);
  Write("image_single", self, -1);
  EXPECT_EQ(ReadReal("image_speed", self), 1.0);
  EXPECT_EQ(ReadReal("image_single", self), -1.0);
}

TEST_F(ImageVariables, ImageIndexClearsThePendingAdvanceAndIsZeroForStructs) {
  CObjInstance* self = NewInstance();
  self->state.pendingFrameAdvance = 1;
  Write("image_index", self, 2.25);
  EXPECT_EQ(ReadReal("image_index", self), 2.25);
  EXPECT_EQ(self->state.pendingFrameAdvance, 0.0f);
  BkValue plain = NewStruct();
  EXPECT_EQ(ReadReal("image_index", plain.obj), 0.0);
}

TEST_F(ImageVariables, SimpleDrawFollowsScaleAngleBlendAndAlpha) {
  CObjInstance* self = NewInstance();
  EXPECT_NE(self->instanceFlags & INSTANCE_FLAG_SIMPLE_DRAW, 0u);
  struct Case {
    const char* name;
    double value;
  };
  const Case cases[] = {{"image_xscale", 2}, {"image_yscale", 0.5}, {"image_angle", 10},
                        {"image_alpha", 0.5}, {"image_blend", 0xFF}};
  for (const Case& c : cases) {
    CObjInstance* one = NewInstance();
    Write(c.name, one, c.value);
    EXPECT_EQ(one->instanceFlags & INSTANCE_FLAG_SIMPLE_DRAW, 0u) << c.name;
    EXPECT_EQ(ReadReal(c.name, one), c.value) << c.name;
  }
  // Blend is an unsigned colour: -1 reads back as 0xFFFFFFFF.
  Write("image_blend", self, -1);
  EXPECT_EQ(ReadReal("image_blend", self), 4294967295.0);
  Write("image_blend", self, 0xFFFFFF);
  EXPECT_NE(self->instanceFlags & INSTANCE_FLAG_SIMPLE_DRAW, 0u);
  Write("image_blend", self, Str("x"));
  EXPECT_EQ(errors.only(), "Unknown Function argument 1 incorrect type (string) expecting a Number (BkGU32)");
}

TEST_F(ImageVariables, ANaNAngleIsReportedAndStored) {
  CObjInstance* self = NewInstance();
  Write("image_angle", self, std::nan(""));
  EXPECT_EQ(errors.only(), "Attempting to set image angle to NaN");
  EXPECT_TRUE(std::isnan(ReadReal("image_angle", self)));
}

struct PlaybackCase {
  const char* name;
  double before;  // read while the instance has no playback record
  double written;
  double after;
};

TEST_F(ImageVariables, PlaybackReadsStartValuesUntilAWriteMakesTheRecord) {
  const PlaybackCase cases[] = {
      {"path_position", 0, 0.25, 0.25},
      {"path_position", 0, 1.5, 1.0},  // clamped to [0, 1]
      {"path_positionprevious", 0, -2, 0.0},
      {"path_speed", 0, 3, 3},
      {"path_scale", 1, 2, 2},
      {"path_orientation", 0, 45, 45},
      {"path_endaction", 0, 2.5, 2},  // narrowed, then rounded to even
      {"timeline_position", -1, 12.5, 12.5},
      {"timeline_speed", -1, 0.5, 0.5},
  };
  for (const PlaybackCase& c : cases) {
    CObjInstance* self = NewInstance();
    EXPECT_EQ(ReadReal(c.name, self), c.before) << c.name;
    EXPECT_EQ(self->state.pathTimeline, nullptr);
    Write(c.name, self, c.written);
    EXPECT_NE(self->state.pathTimeline, nullptr) << c.name;
    EXPECT_EQ(ReadReal(c.name, self), c.after) << c.name;
  }
}

TEST_F(ImageVariables, AMadeRecordStartsWithScaleZero) {
  CObjInstance* self = NewInstance();
  EXPECT_EQ(ReadReal("path_scale", self), 1.0);
  Write("path_speed", self, 1);
  EXPECT_EQ(ReadReal("path_scale", self), 0.0);
  EXPECT_EQ(ReadReal("timeline_speed", self), 1.0);
  EXPECT_EQ(ReadReal("timeline_position", self), 0.0);
}

TEST_F(ImageVariables, PathAndTimelineIndicesAreReferences) {
  CObjInstance* self = NewInstance();
  EXPECT_EQ(Read("path_index", self).refType(), REFTYPE_PATH);
  EXPECT_EQ(Read("path_index", self).refIndex(), -1);
  EXPECT_EQ(Read("timeline_index", self).refType(), REFTYPE_TIMELINE);
  EXPECT_EQ(Read("timeline_index", self).refIndex(), -1);
  Write("timeline_index", self, 3.5);
  EXPECT_EQ(Read("timeline_index", self).refIndex(), 4);
  Write("timeline_running", self, 1);
  EXPECT_EQ(ReadReal("timeline_running", self), 1.0);
}

}  // namespace
