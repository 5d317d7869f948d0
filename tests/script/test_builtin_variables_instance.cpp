// Instance variables of identity, flags, alarms, depth and the bounding box, and the
// layer and sequence variables.
#include <cmath>
#include <limits>

#include "builtin_variables_world.h"
#include "runner/instance/collision_tree.h"
#include "runner/sprite/sprite.h"

using namespace bvt;

namespace {

using InstanceVariables = BuiltinVariablesWorld;

TEST_F(InstanceVariables, IdentityReadsAsReferences) {
  CObjInstance* self = NewInstance();
  const Owned id = Read("id", self);
  EXPECT_EQ(id.refType(), REFTYPE_INSTANCE);
  EXPECT_EQ(id.refIndex(), self->instanceId);
  const Owned object = Read("object_index", self);
  EXPECT_EQ(object.refType(), REFTYPE_OBJECT);
  EXPECT_EQ(object.refIndex(), plainObject);

  // A plain struct has no instance id: -1. Other selves read undefined.
  BkValue plain = NewStruct();
  EXPECT_EQ(Read("id", plain.obj).real(), -1.0);
  BkValue other = Make(KIND_STRUCT, 0);
  StructPrototype_Init(other);  // class "struct", not a plain script struct
  EXPECT_EQ(Read("id", other.obj).kind(), KIND_UNDEFINED);
  EXPECT_EQ(Read("id", nullptr).kind(), KIND_UNDEFINED);
  EXPECT_EQ(Read("x", plain.obj).kind(), KIND_UNDEFINED);
}

TEST_F(InstanceVariables, AlarmsAreIndexedAndTruncatedTowardZero) {
  CObjInstance* self = NewInstance();
  EXPECT_EQ(ReadReal("alarm", self, 3), -1.0) << "alarms start stopped";
  struct Case {
    int32_t index;
    double value;
    int32_t alarm;  // the alarm the write reaches
    int32_t stored;
  };
  const Case cases[] = {
      {0, 2.9, 0, 2},  {5, -2.9, 5, -2}, {11, 30, 11, 30}, {12, 7, 0, 7},
      {-1, 8, 0, 8},   {ARRAY_INDEX_NONE, 9, 0, 9},        {3, std::nan(""), 3, INT32_MIN},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Write("alarm", self, c.value, c.index));
    EXPECT_EQ(Instance_GetAlarm(self, c.alarm), c.stored) << "index " << c.index << " value " << c.value;
    EXPECT_EQ(ReadReal("alarm", self, c.alarm), c.stored);
  }
  EXPECT_EQ(ReadReal("alarm", self, 12), ReadReal("alarm", self, 0)) << "index 12 reads alarm 0";
  EXPECT_EQ(Instance_GetAlarm(self, 12), -1);
}

struct FlagCase {
  const char* name;
  uint32_t bit;
  double value;
  bool set;
};

TEST_F(InstanceVariables, FlagsFollowTheirRoundingRules) {
  const FlagCase cases[] = {
      // Nonzero rule on the value narrowed to float.
      {"solid", INSTANCE_FLAG_SOLID, 0.4, false},
      {"solid", INSTANCE_FLAG_SOLID, 0.6, true},
      {"solid", INSTANCE_FLAG_SOLID, -1, true},
      {"solid", INSTANCE_FLAG_SOLID, 0.5, false},  // ties to even
      {"solid", INSTANCE_FLAG_SOLID, 1.5, true},
      {"visible", INSTANCE_FLAG_VISIBLE, 0.4, false},
      {"visible", INSTANCE_FLAG_VISIBLE, -0.6, true},
      {"persistent", INSTANCE_FLAG_PERSISTENT, 2, true},
      {"persistent", INSTANCE_FLAG_PERSISTENT, 0, false},
      // At-least-one rule.
      {"timeline_running", INSTANCE_FLAG_TIMELINE_RUNNING, 0.6, true},
      {"timeline_running", INSTANCE_FLAG_TIMELINE_RUNNING, 0.5, false},
      {"timeline_running", INSTANCE_FLAG_TIMELINE_RUNNING, -3, false},
      {"timeline_loop", INSTANCE_FLAG_TIMELINE_LOOP, 1, true},
  };
  for (const FlagCase& c : cases) {
    CObjInstance* self = NewInstance();
    // Start from the opposite state.
    if (c.set)
      self->instanceFlags &= ~c.bit;
    else
      self->instanceFlags |= c.bit;
    ASSERT_TRUE(Write(c.name, self, c.value));
    EXPECT_EQ((self->instanceFlags & c.bit) != 0, c.set) << c.name << " = " << c.value;
    EXPECT_EQ(ReadReal(c.name, self), c.set ? 1.0 : 0.0) << c.name;
  }
}

TEST_F(InstanceVariables, NewInstancesTakeTheirObjectsFlags) {
  CObjInstance* plain = NewInstance();
  CObjInstance* solid = NewInstance(solidObject);
  EXPECT_EQ(ReadReal("solid", plain), 0.0);
  EXPECT_EQ(ReadReal("visible", plain), 1.0);
  EXPECT_EQ(ReadReal("persistent", plain), 0.0);
  EXPECT_EQ(ReadReal("solid", solid), 1.0);
  EXPECT_EQ(ReadReal("persistent", solid), 1.0);
  EXPECT_EQ(ReadReal("drawn_by_sequence", plain), 1.0);
  EXPECT_EQ(ReadReal("managed", plain), 0.0);
}

TEST_F(InstanceVariables, ClearingSolidLeavesTheTreeUnlessSomethingKeepsInstancesThere) {
  CObjInstance* self = NewInstance();
  // A box to enter the tree with (without a sprite the box is a point, which stays out).
  CSprite* box = Sprite_Add("sSolidBox", 8, 8, 1);
  box->bboxRight = box->bboxBottom = 7;
  self->SetSpriteIndex(box->index);
  Write("solid", self, 1);
  EXPECT_NE(self->instanceFlags & INSTANCE_FLAG_BBOX_DIRTY, 0u);
  // The tree entry follows when a query or the collision pass flushes the pending boxes.
  Collision_FlushPending();
  EXPECT_EQ(ReadReal("in_collision_tree", self), 1.0);
  Write("solid", self, 0);
  EXPECT_EQ(ReadReal("in_collision_tree", self), 0.0);

  // The all-instances collision mode keeps it.
  Write("solid", self, 1);
  Collision_FlushPending();
  g_CollisionAllInstancesMode = true;
  Write("solid", self, 0);
  g_CollisionAllInstancesMode = false;
  EXPECT_EQ(ReadReal("in_collision_tree", self), 1.0);

  // So does an object with collision events (flag 0x8) or kept in trees (0x20).
  Object_GetRecord(plainObject)->flags |= 0x8;
  Write("solid", self, 0);
  EXPECT_EQ(ReadReal("in_collision_tree", self), 1.0);
}

TEST_F(InstanceVariables, CollisionSpaceReadsTwoOneOrZero) {
  CObjInstance* self = NewInstance();
  EXPECT_EQ(ReadReal("collision_space", self), 0.0);
  self->instanceFlags |= INSTANCE_FLAG_COLLISION_SPACE_1;
  EXPECT_EQ(ReadReal("collision_space", self), 1.0);
  self->instanceFlags |= INSTANCE_FLAG_COLLISION_SPACE_2;
  EXPECT_EQ(ReadReal("collision_space", self), 2.0);
}

TEST_F(InstanceVariables, DepthChangesJoinTheListOnce) {
  CObjInstance* a = NewInstance();
  CObjInstance* b = NewInstance();
  int32_t count = 0;
  Write("depth", a, 0);  // unchanged: not listed
  DepthChangedList_Items(&count);
  EXPECT_EQ(count, 0);
  Write("depth", a, -100);
  Write("depth", a, 50);
  Write("depth", b, 1);
  const CObjInstance* const* items = DepthChangedList_Items(&count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(items[0], a);
  EXPECT_EQ(items[1], b);
  EXPECT_EQ(ReadReal("depth", a), 50.0);

  // A destroyed instance leaves the list.
  Instance_RemoveFromGlobalLists(a);
  items = DepthChangedList_Items(&count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(items[0], b);
}

TEST_F(InstanceVariables, DepthOnAUiLayerWarnsAndStillStores) {
  CObjInstance* self = NewInstance();
  self->instanceFlags |= INSTANCE_FLAG_COLLISION_SPACE_1;
  EXPECT_TRUE(Write("depth", self, 7));
  EXPECT_EQ(errors.only(), "Can't set depth on instance on ui layers");
  EXPECT_EQ(ReadReal("depth", self), 7.0);
}

TEST_F(InstanceVariables, BoundingBoxIsRecomputedWhenDirty) {
  CSprite* sprite = Sprite_Add("sBox", 16, 8, 1);
  sprite->xOrigin = 8;
  sprite->yOrigin = 4;
  sprite->bboxLeft = 0;
  sprite->bboxTop = 0;
  sprite->bboxRight = 15;
  sprite->bboxBottom = 7;
  CObjInstance* self = NewInstance();
  Write("sprite_index", self, sprite->index);
  Write("x", self, 100);
  Write("y", self, 50);
  EXPECT_EQ(ReadReal("bbox_left", self), 92.0);
  EXPECT_EQ(self->instanceFlags & INSTANCE_FLAG_BBOX_DIRTY, 0u) << "the read brought the box up to date";
  EXPECT_EQ(ReadReal("bbox_right", self), 108.0);
  EXPECT_EQ(ReadReal("bbox_top", self), 46.0);
  EXPECT_EQ(ReadReal("bbox_bottom", self), 54.0);

  // A negative scale flips the box; it stays ordered.
  Write("image_xscale", self, -2);
  EXPECT_EQ(ReadReal("bbox_left", self), 84.0);
  EXPECT_EQ(ReadReal("bbox_right", self), 116.0);

  // Turned by 90 degrees the box swaps its extents.
  Write("image_xscale", self, 1);
  Write("image_angle", self, 90);
  EXPECT_NEAR(ReadReal("bbox_left", self), 96.0, 1e-3);
  EXPECT_NEAR(ReadReal("bbox_right", self), 104.0, 1e-3);
  EXPECT_NEAR(ReadReal("bbox_top", self), 42.0, 1e-3);
  EXPECT_NEAR(ReadReal("bbox_bottom", self), 58.0, 1e-3);

  // Without a sprite the box is the position.
  CObjInstance* bare = NewInstance();
  Write("x", bare, 3);
  EXPECT_EQ(ReadReal("bbox_left", bare), 3.0);
  EXPECT_EQ(ReadReal("bbox_right", bare), 3.0);
}

TEST_F(InstanceVariables, AnInfiniteBoxIsReported) {
  CSprite* sprite = Sprite_Add("sBox", 4, 4, 1);
  CObjInstance* self = NewInstance();
  Write("sprite_index", self, sprite->index);
  Write("x", self, std::numeric_limits<double>::infinity());
  errors.clear();
  ReadReal("bbox_left", self);
  ASSERT_EQ(errors.messages().size(), 1u);
  EXPECT_EQ(errors.messages()[0].rfind("Attempting to set Instance id " + std::to_string(self->instanceId) +
                                           " with Object Index " + std::to_string(plainObject) + " (oPlain)",
                                       0),
            0u)
      << errors.messages()[0];
}

TEST_F(InstanceVariables, LayerMembershipFollowsTheRoomsLayers) {
  room->layers.resize(3);
  room->layers[0].id = 10;
  room->layers[1].id = 11;
  room->layers[1].kind = 2;  // a user-interface layer
  room->layers[2].id = 12;
  room->layers[2].destroying = true;
  CObjInstance* self = NewInstance();
  EXPECT_EQ(Read("layer", self).refIndex(), -1);
  EXPECT_EQ(Read("layer", self).refType(), REFTYPE_LAYER);

  Write("layer", self, Ref(REFTYPE_LAYER, 10));
  EXPECT_EQ(Read("layer", self).refIndex(), 10);
  EXPECT_EQ(ReadReal("on_ui_layer", self), 0.0);

  Write("layer", self, 11);  // a plain number names a layer too
  EXPECT_EQ(Read("layer", self).refIndex(), 11);
  EXPECT_EQ(ReadReal("on_ui_layer", self), 1.0);

  Write("layer", self, Ref(REFTYPE_LAYER, 12));
  EXPECT_EQ(Read("layer", self).refIndex(), -1) << "a layer being removed is no layer";

  Write("layer", self, Ref(REFTYPE_LAYER, 99));
  EXPECT_EQ(Read("layer", self).refIndex(), -1);
  EXPECT_EQ(self->instanceFlags & INSTANCE_FLAG_ON_LAYER, 0u);
  EXPECT_EQ(self->state.layerId, 99);
  EXPECT_TRUE(errors.empty()) << errors.only();

  Write("layer", self, Ref(REFTYPE_SPRITE, 10));
  EXPECT_EQ(errors.only(), "Unknown Function argument 1 incorrect type (sprite) expecting a layer");
}

TEST_F(InstanceVariables, SequenceMembership) {
  CObjInstance* self = NewInstance();
  EXPECT_EQ(Read("sequence_instance", self).kind(), KIND_UNDEFINED);
  EXPECT_EQ(ReadReal("in_sequence", self), 0.0);
  self->instanceFlags |= INSTANCE_FLAG_IN_SEQUENCE;
  EXPECT_EQ(ReadReal("in_sequence", self), 1.0);
  BkValue sequence = NewStruct();
  self->state.sequenceInstance = sequence.obj;
  const Owned read = Read("sequence_instance", self);
  EXPECT_EQ(read.kind(), KIND_STRUCT);
  EXPECT_EQ(read.v.obj, sequence.obj);
  self->state.sequenceInstance = nullptr;

  Write("drawn_by_sequence", self, 0);
  EXPECT_EQ(ReadReal("drawn_by_sequence", self), 0.0);
  Write("drawn_by_sequence", self, Str("true"));
  EXPECT_EQ(ReadReal("drawn_by_sequence", self), 1.0);
}

TEST_F(InstanceVariables, EngineValuesIgnoreSelf) {
  AsyncEventMaps().asyncLoadMap = 4;
  Frame_Counters().deltaTime = 16667;
  Frame_Counters().displayAA = 0xC;
  EXPECT_EQ(Read("async_load").refType(), REFTYPE_DS_MAP);
  EXPECT_EQ(Read("async_load").refIndex(), 4);
  EXPECT_EQ(Read("event_data").refIndex(), -1);
  EXPECT_EQ(ReadReal("delta_time"), 16667.0);
  EXPECT_EQ(ReadReal("display_aa"), 12.0);
  EXPECT_EQ(ReadReal("webgl_enabled"), 1.0);
}

}  // namespace
