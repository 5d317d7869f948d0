// Creating, changing and destroying instances: the events each command runs, in order,
// and the state it leaves.
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/variables.h"
#include "runner/instance/collision_primitives.h"
#include "runner/script/calls.h"
#include "runner/sprite/sprite.h"
#include "tests/instance/lifecycle_world.h"

using Lines = std::vector<std::string>;

namespace {

// The masks the point commands are tried on: a sprite box (left, top, right, bottom),
// its origin and its mask kind; none gives the instance no sprite at all.
struct PointMask {
  bool none;
  float right, bottom;
  int32_t xOrigin, yOrigin;
  int32_t maskSetting;
};
constexpr PointMask kPointBox16{false, 15, 15, 0, 0, SPRITE_MASK_RECTANGLE};
constexpr PointMask kPointTurned10{false, 9, 9, 5, 5, SPRITE_MASK_ROTATED_RECTANGLE};
constexpr PointMask kNoMask{true, 0, 0, 0, 0, 0};

void GiveMask(std::initializer_list<CObjInstance*> instances, const PointMask& mask) {
  if (mask.none) return;
  CSprite* sprite = Sprite_Add(("sPoint" + std::to_string(Sprite_Count())).c_str(), 32, 32, 1);
  sprite->bboxLeft = 0, sprite->bboxTop = 0, sprite->bboxRight = mask.right, sprite->bboxBottom = mask.bottom;
  sprite->xOrigin = mask.xOrigin, sprite->yOrigin = mask.yOrigin;
  sprite->maskSetting = mask.maskSetting;
  for (CObjInstance* instance : instances) instance->SetSpriteIndex(sprite->index);
}

}  // namespace

// [SECTION] Creation

TEST_F(LifecycleWorld, CreationRunsPreCreateThenCreateWithTheCreatedFlagSetOnlyForCreate) {
  Handle({objA}, EVENT_PRE_CREATE);
  Handle({objA}, EVENT_CREATE);
  std::vector<bool> createdFlagSeen;
  lw::g_React = [&](CObjInstance* self, int32_t, int32_t) {
    createdFlagSeen.push_back((self->instanceFlags & INSTANCE_FLAG_CREATED) != 0);
  };
  CObjInstance* made = Instance_CreateAtDepth(objA, 10, 20, -5, nullptr, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(lw::g_Events, (Lines{Line(made, "PreCreate"), Line(made, "Create")}));
  EXPECT_EQ(createdFlagSeen, (std::vector<bool>{false, true}));
  EXPECT_EQ(made->x, 10.0f);
  EXPECT_EQ(made->y, 20.0f);
  EXPECT_EQ(made->state.depth, -5.0f);
  EXPECT_EQ(made->objectIndex, objA);
  ASSERT_EQ(Room_GetActiveInstances()->instances.size(), 1u);
  EXPECT_EQ(Room_GetActiveInstances()->instances.front(), made);
}

TEST_F(LifecycleWorld, CreationForAMissingObjectReportsAndMakesNothing) {
  EXPECT_EQ(Instance_CreateAtDepth(99, 0, 0, 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(errors.only(), "Creating instance for non-existing object: 99");
  EXPECT_TRUE(Room_GetActiveInstances()->instances.empty());
}

TEST_F(LifecycleWorld, CreationWithoutARoomGivesNull) {
  Room_EndCurrent();
  EXPECT_EQ(Instance_CreateAtDepth(objA, 0, 0, 0, nullptr, nullptr), nullptr);
  EXPECT_TRUE(errors.empty());
}

TEST_F(LifecycleWorld, AnInstanceMadeForASequenceCarriesTheSequenceBitsAndOwner) {
  BkObjectBase* sequence = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  GC_AddRootObject(sequence);
  CObjInstance* made = Instance_CreateAtDepth(objA, 0, 0, 0, sequence, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->instanceFlags & INSTANCE_SEQUENCE_OWNED_MASK, 0x830000u);
  EXPECT_EQ(made->state.sequenceInstance, sequence);
}

TEST_F(LifecycleWorld, LayerCreationFindsTheLayerByIdOrByNameIgnoringCaseAndTakesItsDepth) {
  CObjInstance* byId = Instance_CreateOnLayerId(objA, 0, 0, 8, nullptr, nullptr);
  CObjInstance* byName = Instance_CreateOnLayerName(objA, 0, 0, "iNsTaNcEs", nullptr, nullptr);
  ASSERT_NE(byId, nullptr);
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byId->state.layerId, 8);
  EXPECT_EQ(byId->state.depth, -50.0f);
  EXPECT_EQ(byName->state.layerId, 7);
  EXPECT_EQ(byName->state.depth, 100.0f);
  EXPECT_TRUE(byName->instanceFlags & INSTANCE_FLAG_ON_LAYER);
}

TEST_F(LifecycleWorld, LayerCreationOnAMissingLayerReportsIt) {
  EXPECT_EQ(Instance_CreateOnLayerId(objA, 0, 0, 3, nullptr, nullptr), nullptr);
  EXPECT_EQ(Instance_CreateOnLayerName(objA, 0, 0, "Nowhere", nullptr, nullptr), nullptr);
  EXPECT_EQ(errors.messages(), (Lines{"instance_create_layer :: specified layer (3) does not exist",
                                      "instance_create_layer :: specified layer \"Nowhere\" does not exist"}));
}

// While a room change waits, a non-persistent instance in a non-persistent room has its
// PreCreate and Create refused. The layer form then leaves it uncreated (so it never gets
// Clean Up); the depth form sets the created flag all the same.
TEST_F(LifecycleWorld, CreationDuringAPendingRoomChangeDiffersBetweenLayerAndDepthForms) {
  Handle({objA}, EVENT_CREATE);
  RoomChange_Request() = roomIndex;
  CObjInstance* onLayer = Instance_CreateOnLayerId(objA, 0, 0, 7, nullptr, nullptr);
  CObjInstance* atDepth = Instance_CreateAtDepth(objA, 0, 0, 0, nullptr, nullptr);
  ASSERT_NE(onLayer, nullptr);
  ASSERT_NE(atDepth, nullptr);
  EXPECT_TRUE(lw::g_Events.empty());
  EXPECT_FALSE(onLayer->instanceFlags & INSTANCE_FLAG_CREATED);
  EXPECT_TRUE(atDepth->instanceFlags & INSTANCE_FLAG_CREATED);
}

TEST_F(LifecycleWorld, TheVariableStructIsSeenByCreateButNotByPreCreate) {
  Handle({objA}, EVENT_PRE_CREATE);
  Handle({objA}, EVENT_CREATE);
  const int32_t hp = VariableName_GetOrAddId("hp");
  std::vector<bool> hpSeen;
  lw::g_React = [&](CObjInstance* self, int32_t, int32_t) { hpSeen.push_back(self->FindSlot(hp) != nullptr); };
  BkObjectBase* variables = StructObject_Alloc(1, KIND_UNSET, OBJECT_KIND_STRUCT);
  GC_AddRootObject(variables);
  variables->SetSlotReal(hp, 12.0, 0);
  CObjInstance* made = Instance_CreateAtDepth(objA, 0, 0, 0, nullptr, variables);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(hpSeen, (std::vector<bool>{false, true}));
  ASSERT_NE(made->FindSlot(hp), nullptr);
  EXPECT_EQ(made->FindSlot(hp)->real, 12.0);
}

namespace {
BkValue* NothingMethod(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) { return result; }
}  // namespace

TEST_F(LifecycleWorld, AMethodBoundToTheVariableStructIsBoundToTheNewInstanceInBothPlaces) {
  const int32_t act = VariableName_GetOrAddId("act");
  BkObjectBase* variables = StructObject_Alloc(1, KIND_UNSET, OBJECT_KIND_STRUCT);
  GC_AddRootObject(variables);
  BkValue method{};
  BkValue_SetMethod(method, NothingMethod, variables);
  variables->SetSlotValue(act, method, 0);
  BkValue_Free(method);
  CObjInstance* made = Instance_CreateAtDepth(objA, 0, 0, 0, nullptr, variables);
  ASSERT_NE(made, nullptr);
  const BkValue* own = made->FindSlot(act);
  const BkValue* shared = variables->FindSlot(act);
  ASSERT_TRUE(own && shared);
  ASSERT_TRUE(Object_IsMethod(own->obj) && Object_IsMethod(shared->obj));
  EXPECT_NE(own->obj, shared->obj) << "the instance gets a method of its own";
  EXPECT_EQ(static_cast<CScriptRef*>(own->obj)->boundSelf.obj, made);
  EXPECT_EQ(static_cast<CScriptRef*>(shared->obj)->boundSelf.obj, made);
  EXPECT_EQ(static_cast<CScriptRef*>(own->obj)->compiled, NothingMethod);
}

// [SECTION] Destruction

TEST_F(LifecycleWorld, DestructionRunsDestroyThenCleanUpThenMarksAndCountsTheInstanceDead) {
  Handle({objA}, EVENT_DESTROY);
  Handle({objA}, EVENT_CLEAN_UP);
  CObjInstance* made = Instance_CreateAtDepth(objA, 0, 0, 0, nullptr, nullptr);
  bool deadDuringEvents = false;
  lw::g_React = [&](CObjInstance* self, int32_t, int32_t) { deadDuringEvents |= !self->IsActive(); };
  CObjInstance::DestroyWithEvents(made);
  EXPECT_EQ(lw::g_Events, (Lines{Line(made, "Destroy"), Line(made, "CleanUp")}));
  EXPECT_FALSE(deadDuringEvents);
  EXPECT_TRUE(made->instanceFlags & INSTANCE_FLAG_DESTROYED);
  EXPECT_EQ(Lifecycle_State().deadCount, 1);
  EXPECT_TRUE(InstanceLists_Changed().activeChanged);
  EXPECT_FALSE(InstanceLists_Changed().deactivatedChanged);
  EXPECT_EQ(Room_GetActiveInstances()->instances.size(), 1u) << "the room frees it later";
}

TEST_F(LifecycleWorld, DestroyingADeactivatedInstanceMarksTheDeactivatedListChanged) {
  CObjInstance* made = Instance_CreateAtDepth(objA, 0, 0, 0, nullptr, nullptr);
  made->SetDeactivated(true);
  InstanceLists_Changed() = InstanceListMarks{};
  CObjInstance::DestroyWithEvents(made);
  EXPECT_TRUE(InstanceLists_Changed().deactivatedChanged);
  EXPECT_FALSE(InstanceLists_Changed().activeChanged);
}

TEST_F(LifecycleWorld, ADestroyHandlerThatDestroysItsOwnInstanceRunsTheSequenceOnce) {
  Handle({objA}, EVENT_DESTROY);
  Handle({objA}, EVENT_CLEAN_UP);
  CObjInstance* made = Instance_CreateAtDepth(objA, 0, 0, 0, nullptr, nullptr);
  lw::g_React = [](CObjInstance* self, int32_t type, int32_t) {
    if (type == EVENT_DESTROY) CObjInstance::DestroyWithEvents(self);
  };
  CObjInstance::DestroyWithEvents(made);
  CObjInstance::DestroyWithEvents(made);
  EXPECT_EQ(lw::g_Events, (Lines{Line(made, "Destroy"), Line(made, "CleanUp")}));
  EXPECT_EQ(Lifecycle_State().deadCount, 1);
}

TEST_F(LifecycleWorld, ChangeAndDestroyOfSomethingThatIsNoInstanceReportIt) {
  BkObjectBase* plain = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  GC_AddRootObject(plain);
  CObjInstance::DestroyWithEvents(plain);
  CObjInstance::ChangeWithEvents(plain, objA, true);
  EXPECT_EQ(errors.messages(), (Lines{"not an instance", "not an instance"}));
}

TEST_F(LifecycleWorld, DestroyAtPointDestroysOnlyTheInstancesThere) {
  CObjInstance* here = Instance_CreateAtDepth(objA, 5, 5, 0, nullptr, nullptr);
  CObjInstance* there = Instance_CreateAtDepth(objA, 50, 5, 0, nullptr, nullptr);
  GiveMask({here, there}, kPointBox16);
  Instance_DestroyAtPoint(5, 5);
  EXPECT_FALSE(here->IsActive());
  EXPECT_TRUE(there->IsActive());
}

// Regression: the point commands tested the bounding box, so the corners of a turned
// box and instances without any mask were hit.
TEST_F(LifecycleWorld, PointCommandsHitOnlyWhatThePreciseTestHits) {
  const struct {
    const char* what;
    PointMask mask;
    float angle;
    float px, py;  // relative to the instance's position
    bool hit;
  } cases[] = {
      {"inside a box mask", kPointBox16, 0, 3, 3, true},
      {"beside a box mask", kPointBox16, 0, 30, 3, false},
      {"inside a turned box", kPointTurned10, 45, 0, 0, true},
      {"in a turned box's bounding box, outside the box", kPointTurned10, 45, -6, -6, false},
      {"at the position of an instance without a mask", kNoMask, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool destroy : {true, false}) {
      CObjInstance* instance = Instance_CreateAtDepth(objA, 100, 100, 0, nullptr, nullptr);
      GiveMask({instance}, c.mask);
      instance->SetImageAngle(c.angle);
      if (destroy)
        Instance_DestroyAtPoint(100 + c.px, 100 + c.py);
      else
        Instance_ChangeAtPoint(100 + c.px, 100 + c.py, objQuiet, false);
      const bool hit = destroy ? (instance->instanceFlags & INSTANCE_FLAG_DESTROYED) != 0 : instance->objectIndex == objQuiet;
      EXPECT_EQ(hit, c.hit) << (destroy ? "position_destroy" : "position_change");
      CObjInstance::DestroyWithEvents(instance);
    }
  }
}

// [SECTION] Change of object

TEST_F(LifecycleWorld, ChangeWithEventsRunsDestroyCleanUpThenPreCreateAndCreateOfTheNewObject) {
  for (int32_t type : {EVENT_DESTROY, EVENT_CLEAN_UP, EVENT_PRE_CREATE, EVENT_CREATE}) Handle({objA, objB}, type);
  CObjInstance* made = Instance_CreateAtDepth(objA, 0, 0, 0, nullptr, nullptr);
  lw::g_Events.clear();
  std::vector<int32_t> objectSeen;
  lw::g_React = [&](CObjInstance* self, int32_t, int32_t) { objectSeen.push_back(self->objectIndex); };
  CObjInstance::ChangeWithEvents(made, objQuiet, true);
  CObjInstance::ChangeWithEvents(made, objB, true);
  // oA's Destroy and Clean Up run before the change; oQuiet has no handler of its own;
  // oB's PreCreate and Create run after the second change.
  EXPECT_EQ(lw::g_Events,
            (Lines{Line(made, "Destroy"), Line(made, "CleanUp"), Line(made, "PreCreate"), Line(made, "Create")}));
  EXPECT_EQ(objectSeen, (std::vector<int32_t>{objA, objA, objB, objB}));
  EXPECT_TRUE(made->instanceFlags & INSTANCE_FLAG_OBJECT_CHANGE_PENDING);
}

TEST_F(LifecycleWorld, ChangeIntoItsOwnObjectDoesNothingNotEvenTheEvents) {
  Handle({objA}, EVENT_DESTROY);
  CObjInstance* made = Instance_CreateAtDepth(objA, 0, 0, 0, nullptr, nullptr);
  CObjInstance::ChangeWithEvents(made, objA, true);
  EXPECT_TRUE(lw::g_Events.empty());
  EXPECT_FALSE(PendingObjectChanges_Contains(made));
}

TEST_F(LifecycleWorld, ChangeIntoAMissingObjectReportsAndKeepsTheObject) {
  CObjInstance* made = Instance_CreateAtDepth(objA, 0, 0, 0, nullptr, nullptr);
  CObjInstance::ChangeWithEvents(made, 42, true);
  EXPECT_EQ(errors.only(), "Asking to change into non-existing object: 42");
  EXPECT_EQ(made->objectIndex, objA);
}

TEST_F(LifecycleWorld, AChangeInsideItsOwnDestroyEventGetsOnlyPreCreateAndCreate) {
  for (int32_t type : {EVENT_DESTROY, EVENT_CLEAN_UP, EVENT_PRE_CREATE, EVENT_CREATE}) Handle({objA, objB}, type);
  CObjInstance* made = Instance_CreateAtDepth(objA, 0, 0, 0, nullptr, nullptr);
  lw::g_Events.clear();
  lw::g_React = [&](CObjInstance* self, int32_t type, int32_t) {
    if (type == EVENT_DESTROY && self->objectIndex == objA) CObjInstance::ChangeWithEvents(self, objB, true);
  };
  CObjInstance::DestroyWithEvents(made);
  EXPECT_EQ(lw::g_Events, (Lines{Line(made, "Destroy"), Line(made, "PreCreate"), Line(made, "Create"),
                                 Line(made, "CleanUp")}));
}

TEST_F(LifecycleWorld, ChangeWithoutEventsOnlyChangesTheObject) {
  Handle({objA, objB}, EVENT_DESTROY);
  Handle({objA, objB}, EVENT_CREATE);
  CObjInstance* made = Instance_CreateAtDepth(objA, 0, 0, 0, nullptr, nullptr);
  lw::g_Events.clear();
  CObjInstance::ChangeWithEvents(made, objB, false);
  EXPECT_TRUE(lw::g_Events.empty());
  EXPECT_EQ(made->objectIndex, objB);
}

TEST_F(LifecycleWorld, ChangeAtPointChangesOnlyTheInstancesThere) {
  CObjInstance* here = Instance_CreateAtDepth(objA, 5, 5, 0, nullptr, nullptr);
  CObjInstance* there = Instance_CreateAtDepth(objA, 50, 5, 0, nullptr, nullptr);
  GiveMask({here, there}, kPointBox16);
  Instance_ChangeAtPoint(5, 5, objQuiet, false);
  EXPECT_EQ(here->objectIndex, objQuiet);
  EXPECT_EQ(there->objectIndex, objA);
  Instance_ChangeAtPoint(5, 5, 77, false);
  EXPECT_EQ(errors.only(), "Asking to change into non-existing object: 77");
}
