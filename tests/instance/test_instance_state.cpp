// The builtin state of an instance: motion kept in two forms, alarms, the object's
// template, pending object changes, activation, copying and leaving the global lists.
#include <cmath>

#include "runner/instance/collision_tree.h"
#include "runner/sprite/sprite.h"
#include "runner/value/variables.h"
#include "tests/instance/lifecycle_world.h"

class InstanceState_ : public LifecycleWorld {};

// [SECTION] Motion

TEST_F(InstanceState_, SettingTheComponentsGivesDirectionAndSpeed) {
  struct Case {
    const char* name;
    float hspeed, vspeed;
    float direction, speed;
  };
  const Case cases[] = {
      {"right", 2, 0, 0, 2},
      {"down is 270", 0, 5, 270, 5},
      {"up is 90", 0, -5, 90, 5},
      {"3-4-5 gives an exact speed", 3, 4, 306.869904f, 5},
      {"up-left", -1, -1, 135, 1.41421354f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CObjInstance* a = Instance_Create(objQuiet);
    a->SetHSpeed(c.hspeed);
    a->SetVSpeed(c.vspeed);
    EXPECT_FLOAT_EQ(a->state.direction, c.direction);
    EXPECT_EQ(a->state.speed, c.speed);
  }
}

TEST_F(InstanceState_, StoppingKeepsTheDirection) {
  CObjInstance* a = Instance_Create(objQuiet);
  a->SetVSpeed(-4);
  a->SetVSpeed(0);
  EXPECT_EQ(a->state.direction, 90.0f);
  EXPECT_EQ(a->state.speed, 0.0f);
}

// Without the snap, cos(270 degrees) x 3 leaves a residue of about 1e-7.
TEST_F(InstanceState_, ANegativeDirectionIsReducedAndTheComponentsSnapToIntegers) {
  CObjInstance* a = Instance_Create(objQuiet);
  a->SetSpeed(3);
  a->SetDirection(-90);
  EXPECT_EQ(a->state.direction, 270.0f);
  EXPECT_EQ(a->state.hspeed, 0.0f);
  EXPECT_EQ(a->state.vspeed, 3.0f);
  a->SetDirection(765);
  EXPECT_EQ(a->state.direction, 45.0f);
}

TEST_F(InstanceState_, SnappingOnlyCatchesValuesWithinAHairOfAnInteger) {
  EXPECT_EQ(Instance_SnapToInteger(2.99995f), 3.0f);
  EXPECT_EQ(Instance_SnapToInteger(-7.00004f), -7.0f);
  EXPECT_EQ(Instance_SnapToInteger(2.9995f), 2.9995f);
  EXPECT_EQ(Instance_SnapToInteger(0.5f), 0.5f);
}

TEST_F(InstanceState_, SettingTheSamePositionDoesNothing) {
  CObjInstance* a = Instance_Create(objQuiet, 4, 4);
  a->ComputeBoundingBox(false);
  a->SetPosition(4, 4);
  EXPECT_FALSE(a->instanceFlags & INSTANCE_FLAG_BBOX_DIRTY);
  a->SetPosition(5, 4);
  EXPECT_TRUE(a->instanceFlags & INSTANCE_FLAG_BBOX_DIRTY);
}

TEST_F(InstanceState_, ANotANumberAngleIsReportedAndStored) {
  CObjInstance* a = Instance_Create(objQuiet);
  a->SetImageAngle(NAN);
  EXPECT_EQ(errors.only(), "Attempting to set image angle to NaN");
  EXPECT_TRUE(std::isnan(a->state.imageAngle));
  EXPECT_FALSE(a->instanceFlags & INSTANCE_FLAG_SIMPLE_DRAW);
}

// Friction works on the speed and may only bring it to 0; gravity then adds along its
// own direction, so the order of the two shows when both act in one step.
TEST_F(InstanceState_, FrictionSlowsTowardsZeroAndGravityAddsAlongItsDirection) {
  struct Case {
    const char* name;
    float speed, direction, friction, gravity, gravityDirection;
    float hspeed, vspeed, speedAfter, directionAfter;
  };
  const Case cases[] = {
      {"friction slows", 5, 0, 1, 0, 270, 4, 0, 4, 0},
      {"friction that would reverse stops", 2, 0, 3, 0, 270, 0, 0, 0, 0},
      {"a negative speed slows towards 0", -2, 0, 1, 0, 270, -1, 0, -1, 0},
      {"no speed, nothing to slow", 0, 90, 1, 0, 270, 0, 0, 0, 90},
      {"gravity 270 pulls down", 0, 0, 0, 1, 270, 0, 1, 1, 270},
      {"gravity 180 pulls left", 0, 0, 0, 2, 180, -2, 0, 2, 180},
      // Gravity first would leave the instance rising at 0.5 and friction would stop it.
      {"friction stops, then gravity pulls", 1, 90, 1, 0.5f, 270, 0, 0.5f, 0.5f, 270},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CObjInstance* a = Instance_Create(objQuiet);
    a->SetDirection(c.direction);
    a->SetSpeed(c.speed);
    a->state.friction = c.friction;
    a->state.gravity = c.gravity;
    a->state.gravityDirection = c.gravityDirection;
    a->ApplyFrictionAndGravity();
    EXPECT_NEAR(a->state.hspeed, c.hspeed, 1e-6);
    EXPECT_NEAR(a->state.vspeed, c.vspeed, 1e-6);
    EXPECT_FLOAT_EQ(a->state.speed, c.speedAfter);
    EXPECT_FLOAT_EQ(a->state.direction, c.directionAfter);
  }
}

// [SECTION] Alarms

TEST_F(InstanceState_, AlarmIndicesOutsideZeroToElevenAreIgnoredAndReadAsOff) {
  CObjInstance* a = Instance_Create(objQuiet);
  a->SetAlarm(11, 4);
  a->SetAlarm(12, 9);
  a->SetAlarm(-1, 9);
  EXPECT_EQ(Instance_GetAlarm(a, 11), 4);
  EXPECT_EQ(Instance_GetAlarm(a, 12), -1);
  EXPECT_EQ(Instance_GetAlarm(a, 0), -1);
}

// [SECTION] Object

TEST_F(InstanceState_, AnInstanceTakesItsObjectsTemplate) {
  ObjectRecord* record = Object_GetRecord(objA);
  record->flags = OBJECT_RECORD_SOLID | OBJECT_RECORD_PERSISTENT;
  record->depth = 40;
  record->maskIndex = 3;
  record->managed = true;
  CObjInstance* a = Instance_Create(objA);
  EXPECT_EQ(a->state.depth, 40.0f);
  EXPECT_EQ(a->state.maskIndex, 3);
  EXPECT_TRUE(a->instanceFlags & INSTANCE_FLAG_SOLID);
  EXPECT_TRUE(a->instanceFlags & INSTANCE_FLAG_PERSISTENT);
  EXPECT_FALSE(a->instanceFlags & INSTANCE_FLAG_VISIBLE);
  EXPECT_TRUE(a->instanceFlags & INSTANCE_FLAG_ROLLBACK_MANAGED);
  EXPECT_TRUE(a->instanceFlags & INSTANCE_FLAG_DRAWN_BY_SEQUENCE);
  ASSERT_EQ(record->instances.size(), 1u);
  EXPECT_EQ(record->instances.front(), a);
}

TEST_F(InstanceState_, ObjectIndexMinusOneReadsAsZeroWithoutARecord) {
  auto* orphan = new CObjInstance(0, 0, 100999, -1, true);
  EXPECT_EQ(orphan->objectIndex, 0);
  EXPECT_EQ(orphan->object, nullptr);
  EXPECT_TRUE(Object_GetRecord(objA)->instances.empty());
  orphan->Free(false);
}

TEST_F(InstanceState_, ClearingSolidTakesTheInstanceOutOfTheTreeUnlessItsObjectKeepsItThere) {
  struct Case {
    const char* name;
    int32_t objectFlags;
    bool inTree;
  };
  const Case cases[] = {
      {"plain", 0, false},
      {"with collision events", OBJECT_RECORD_HAS_COLLISION_EVENTS, true},
      {"kept in trees", OBJECT_RECORD_KEPT_IN_TREES, true},
  };
  // A box to enter the tree with: an instance without a sprite has a point box, which
  // stays out.
  CSprite* box = Sprite_Add("sSolidBox", 8, 8, 1);
  box->bboxRight = box->bboxBottom = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object_GetRecord(objB)->flags = c.objectFlags;
    CObjInstance* a = Instance_Create(objB);
    a->SetSpriteIndex(box->index);
    a->SetSolid(true);
    // Tree entries follow when a query or the collision pass flushes the pending boxes.
    Collision_FlushPending();
    EXPECT_TRUE(a->instanceFlags & INSTANCE_FLAG_SOLID);
    EXPECT_TRUE(a->instanceFlags & INSTANCE_FLAG_IN_COLLISION_TREE);
    a->SetSolid(false);
    EXPECT_FALSE(a->instanceFlags & INSTANCE_FLAG_SOLID);
    EXPECT_EQ((a->instanceFlags & INSTANCE_FLAG_IN_COLLISION_TREE) != 0, c.inTree);
  }
}

// The per-object lists may be being walked by the pass that changes the object, so
// they follow only when the deferred-change step commits.
TEST_F(InstanceState_, APendingObjectChangeMovesBetweenObjectListsOnlyWhenCommitted) {
  Object_GetRecord(objQuiet)->spriteIndex = -1;
  CObjInstance* a = Instance_Create(objA);
  a->ChangeObjectPending(objQuiet);
  a->ChangeObjectPending(objB);
  EXPECT_EQ(a->objectIndex, objB);
  EXPECT_EQ(Instance_Collections().array, (std::vector<CObjInstance*>{a})) << "listed once";
  EXPECT_EQ(Object_GetRecord(objA)->instances.size(), 1u);
  EXPECT_TRUE(Object_GetRecord(objB)->instances.empty());
  PendingObjectChanges_CommitAll();
  EXPECT_TRUE(Object_GetRecord(objA)->instances.empty());
  EXPECT_TRUE(Object_GetRecord(objQuiet)->instances.empty());
  EXPECT_EQ(Object_GetRecord(objB)->instances, (std::vector<CObjInstance*>{a}));
  EXPECT_FALSE(a->instanceFlags & INSTANCE_FLAG_OBJECT_CHANGE_PENDING);
  EXPECT_TRUE(Instance_Collections().array.empty());
}

// Regression: an instance freed while its change waited stayed in its old object's list.
TEST_F(InstanceState_, AnInstanceFreedWithAPendingChangeLeavesBothObjects) {
  CObjInstance* a = Instance_Create(objA);
  a->ChangeObjectPending(objB);
  Instance_DestroyAll();
  EXPECT_TRUE(Object_GetRecord(objA)->instances.empty());
  EXPECT_TRUE(Object_GetRecord(objB)->instances.empty());
  EXPECT_TRUE(Instance_Collections().array.empty());
}

// [SECTION] Activation

TEST_F(InstanceState_, DeactivatingAndReactivatingInOneStepLeavesTheInstanceRecordedAndActive) {
  CObjInstance* a = Instance_Create(objQuiet);
  a->Deactivate();
  EXPECT_FALSE(a->IsActive());
  EXPECT_TRUE(InstanceLists_Changed().activeChanged);
  EXPECT_TRUE(ActivationChanges_Contains(a));
  a->instanceFlags |= INSTANCE_FLAG_IN_DEACTIVATED_LIST;  // as if the room had applied it
  Instance_Collections().set.clear();
  InstanceLists_Changed() = InstanceListMarks{};
  Instance_Activate(a);
  EXPECT_TRUE(a->IsActive());
  EXPECT_TRUE(ActivationChanges_Contains(a));
  EXPECT_TRUE(InstanceLists_Changed().deactivatedChanged);
}

TEST_F(InstanceState_, ActivatingAnActiveInstanceChangesNoMark) {
  CObjInstance* a = Instance_Create(objQuiet);
  Instance_Activate(a);
  a->SetDeactivated(false);
  EXPECT_FALSE(InstanceLists_Changed().activeChanged);
  EXPECT_FALSE(InstanceLists_Changed().deactivatedChanged);
  EXPECT_FALSE(ActivationChanges_Contains(a)) << "it was never in the deactivated list";
}

TEST_F(InstanceState_, SetDeactivatedDoesNotRecordTheChange) {
  CObjInstance* a = Instance_Create(objQuiet);
  a->SetDeactivated(true);
  EXPECT_FALSE(a->IsActive());
  EXPECT_FALSE(ActivationChanges_Contains(a));
  EXPECT_TRUE(InstanceLists_Changed().activeChanged);
}

// [SECTION] Global lists and copies

TEST_F(InstanceState_, LeavingTheGlobalListsTakesTheInstanceOutOfEveryChangeList) {
  CObjInstance* a = Instance_Create(objA);
  a->Deactivate();
  a->ChangeObjectPending(objB);
  DepthChangedList_Add(a);
  Instance_RemoveFromGlobalLists(a);
  EXPECT_FALSE(ActivationChanges_Contains(a));
  EXPECT_FALSE(PendingObjectChanges_Contains(a));
  int32_t depthCount = -1;
  DepthChangedList_Items(&depthCount);
  EXPECT_EQ(depthCount, 0);
}

TEST_F(InstanceState_, ACopyTakesStateVariablesAlarmsAndFlagsAndJoinsTheObject) {
  const int32_t hp = VariableName_GetOrAddId("hp");
  CObjInstance* source = Instance_Create(objA, 3, 4);
  source->SetSpeed(2);
  source->SetAlarm(5, 9);
  source->state.layerId = 7;
  source->instanceFlags |= INSTANCE_FLAG_TIMELINE_LOOP;
  source->SetSlotReal(hp, 30, 0);
  source->PathTimeline().timelineSpeed = 4;
  CObjInstance* copy = Instance_Create(objQuiet);
  const int32_t ownId = copy->instanceId;
  copy->CopyFrom(source, true);
  EXPECT_EQ(copy->instanceId, source->instanceId) << "the caller restores its own id";
  copy->instanceId = ownId;
  EXPECT_EQ(copy->objectIndex, objA);
  EXPECT_EQ(copy->x, 3.0f);
  EXPECT_EQ(copy->state.speed, 2.0f);
  EXPECT_EQ(Instance_GetAlarm(copy, 5), 9);
  EXPECT_EQ(copy->state.layerId, 7);
  EXPECT_EQ(copy->instanceFlags, source->instanceFlags);
  ASSERT_NE(copy->FindSlot(hp), nullptr);
  EXPECT_EQ(copy->FindSlot(hp)->real, 30.0);
  EXPECT_EQ(copy->PathTimeline().timelineSpeed, 4.0f);
  EXPECT_TRUE(Object_GetRecord(objQuiet)->instances.empty());
  EXPECT_EQ(Object_GetRecord(objA)->instances.size(), 2u);
}

TEST_F(InstanceState_, ChangingToASpriteWithFewerFramesRestartsTheImage) {
  const int32_t many = Sprite_Add("sMany", 8, 8, 6)->index;
  const int32_t few = Sprite_Add("sFew", 8, 8, 2)->index;
  const int32_t more = Sprite_Add("sMore", 8, 8, 9)->index;
  CObjInstance* a = Instance_Create(objQuiet);
  a->SetSpriteIndex(many);
  a->state.imageIndex = 4.5f;
  a->SetSpriteIndex(more);
  EXPECT_EQ(a->state.imageIndex, 4.5f);
  a->SetSpriteIndex(few);
  EXPECT_EQ(a->state.imageIndex, 0.0f);
}
