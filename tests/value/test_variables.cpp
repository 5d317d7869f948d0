// Reading and writing variables through self, other, global, structs, instance ids and
// object indices.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "runner/value/array.h"
#include "runner/value/gc_classes.h"
#include "tests/value/variable_world.h"

namespace {

class VariableRead : public VariableWorld {
 protected:
  ErrorCapture errors;
};

TEST_F(VariableRead, NooneReadsUndefinedAndSucceeds) {
  BkValue out = Real(1);
  EXPECT_TRUE(Variable_GetOnValue(Number(TARGET_NOONE), Var("hp"), ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(BkValue_Kind(out), KIND_UNDEFINED);
  EXPECT_TRUE(errors.empty());
}

TEST_F(VariableRead, AnInstanceIdThatIsGoneSucceedsAndLeavesTheResultAlone) {
  CObjInstance* destroyed = Instance_Create(parentObject);
  destroyed->SetVariable(Var("hp"), ARRAY_INDEX_NONE, Real(5));
  destroyed->instanceFlags |= INSTANCE_FLAG_DESTROYED;
  const int32_t targets[] = {LastInstanceId + 1, destroyed->instanceId};
  for (int32_t target : targets) {
    BkValue out = Real(42);
    EXPECT_TRUE(Variable_GetOnValue(Number(target), Var("hp"), ARRAY_INDEX_NONE, &out, false, false)) << target;
    EXPECT_EQ(BkValue_Kind(out), KIND_REAL);
    EXPECT_EQ(out.real, 42.0);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(VariableRead, DeactivatedInstanceIsReadByIdButNotByObjectIndex) {
  CObjInstance* sleeper = Instance_Create(parentObject);
  sleeper->SetVariable(Var("hp"), ARRAY_INDEX_NONE, Real(7));
  sleeper->instanceFlags |= INSTANCE_FLAG_DEACTIVATED;

  BkValue out = Unset();
  EXPECT_TRUE(Variable_GetOnValue(Number(sleeper->instanceId), Var("hp"), ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(out.real, 7.0);

  EXPECT_FALSE(Variable_GetOnValue(Number(parentObject), Var("hp"), ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(errors.only(), "Unable to find any instance for object index '0' name 'oParent'");
}

// A child's instance answers for its parent's index through the parent's list with
// descendants; one that is in no object list (its deactivation applied, re-activated this
// step) through the activation changes.
TEST_F(VariableRead, ObjectIndexFindsADescendantThroughItsListOrTheCollections) {
  CObjInstance* child = Instance_Create(childObject);
  child->SetVariable(Var("hp"), ARRAY_INDEX_NONE, Real(3));
  BkValue out = Unset();
  EXPECT_TRUE(Variable_GetOnObjectIndex(parentObject, Var("hp"), ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(out.real, 3.0);

  Object_RemoveInstance(child->object, child);
  child->instanceFlags |= INSTANCE_FLAG_IN_DEACTIVATED_LIST;
  EXPECT_FALSE(Variable_GetOnObjectIndex(parentObject, Var("hp"), ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_TRUE(g_VariableNotFound);
  InstanceCollections_AddToSet(child);
  out = Unset();
  EXPECT_TRUE(Variable_GetOnObjectIndex(parentObject, Var("hp"), ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(out.real, 3.0);
}

TEST_F(VariableRead, FailedReadsReportTheirCause) {
  CObjInstance* holder = Instance_Create(otherObject);
  BkValue list;
  list.flags = 0;
  BkValue_SetRealArray(list, 3, 1.0, 2.0, 3.0);
  holder->SetVariable(Var("list"), ARRAY_INDEX_NONE, list);
  BkValue_Free(list);
  BkValue out = Unset();

  EXPECT_FALSE(Variable_GetOnValue(Number(holder->instanceId), Var("list"), 10, &out, false, false));
  const std::string target = std::to_string(holder->instanceId), listId = std::to_string(Var("list"));
  EXPECT_EQ(errors.only(), "Variable Index [10] out of range [3] - " + target + "." + listId + "(" + listId + ",10)");
  errors.clear();

  EXPECT_FALSE(Variable_GetOnValue(Number(99), Var("hp"), ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(errors.only(), "Unable to find any instance for object index '99' name '<undefined>'");
  errors.clear();

  EXPECT_FALSE(Variable_GetOnValue(Number(-7), Var("hp"), 2, &out, false, false));
  EXPECT_EQ(errors.only(), "Variable Get -7 (" + std::to_string(Var("hp")) + ", 2)");
  errors.clear();

  BkObjectBase* plain = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  EXPECT_FALSE(Variable_GetOnValue(tv::Struct(plain), Var("missing"), ARRAY_INDEX_NONE, &out, false, false));
  char expected[128];
  std::snprintf(expected, sizeof expected, "Unable to get variable missing from object %p\n", static_cast<void*>(plain));
  EXPECT_EQ(errors.only(), expected);
  EXPECT_EQ(BkValue_Kind(out), KIND_UNSET);
}

TEST_F(VariableRead, AllReadsTheFirstActiveInstanceOfTheRoom) {
  BkValue out = Unset();
  EXPECT_FALSE(Variable_GetOnValue(Number(TARGET_ALL), Var("hp"), ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(errors.messages().size(), 1u);  // a room without instances falls to the reports

  CObjInstance* first = Instance_Create(parentObject);
  CObjInstance* second = Instance_Create(otherObject);
  first->instanceFlags |= INSTANCE_FLAG_DEFERRED_DESTROY;
  second->SetVariable(Var("hp"), ARRAY_INDEX_NONE, Real(9));
  EXPECT_TRUE(Variable_GetOnValue(Number(TARGET_ALL), Var("hp"), ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(out.real, 9.0);

  errors.clear();
  Room_EndCurrent();
  EXPECT_FALSE(Variable_GetOnValue(Number(TARGET_ALL), Var("hp"), ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_TRUE(errors.empty());  // no room: silent
}

TEST_F(VariableRead, ReadsFollowThePrototypeChain) {
  BkObjectBase* base = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  BkObjectBase* derived = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  derived->prototype = base;
  base->SetVariable(Var("shared"), ARRAY_INDEX_NONE, Real(11));
  BkValue out = Unset();
  EXPECT_TRUE(Variable_GetOnObject(derived, Var("shared"), ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(out.real, 11.0);
  EXPECT_EQ(derived->FindSlot(Var("shared")), nullptr);
  EXPECT_EQ(g_CurrentVariableOwner, nullptr);  // restored after the read
}

TEST_F(VariableRead, ReadForAnElementWriteCreatesTheArray) {
  CObjInstance* self = Instance_Create(parentObject);
  BkValue out = Unset();
  EXPECT_TRUE(Variable_GetOnObject(self, Var("grid"), 2, &out, true, true));
  BkValue* slot = self->FindSlot(Var("grid"));
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(BkValue_Kind(*slot), KIND_ARRAY);
}

TEST_F(VariableRead, TargetReadsResolveSelfAndOtherToInstances) {
  CObjInstance* self = Instance_Create(parentObject);
  CObjInstance* other = Instance_Create(otherObject);
  self->x = 4;
  other->x = 8;
  BkValue out = Unset();
  Variable_GetOnTarget(Number(TARGET_SELF), xId, ARRAY_INDEX_NONE, &out, self, other);
  EXPECT_EQ(out.real, 4.0);
  Variable_GetOnTarget(Number(TARGET_OTHER), xId, ARRAY_INDEX_NONE, &out, self, other);
  EXPECT_EQ(out.real, 8.0);
  Variable_GetOnTarget(tv::Struct(other), idId, ARRAY_INDEX_NONE, &out, self, other);
  EXPECT_EQ(out.real, other->instanceId);
  EXPECT_TRUE(errors.empty());
  Variable_GetOnTarget(Number(LastInstanceId + 1), xId, ARRAY_INDEX_NONE, &out, self, other);
  EXPECT_EQ(errors.messages().size(), 1u);
}

TEST_F(VariableRead, TargetObjectNameNamesWhatTheTargetDesignates) {
  CObjInstance* self = Instance_Create(childObject);
  BkObjectBase* script = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  script->className = "zvk_Script_Inventory";
  BkObjectBase* literal = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  literal->className = "___struct___12";
  EXPECT_STREQ(Variable_TargetObjectName(self, nullptr, TARGET_SELF, Var("hp")), "oChild");
  EXPECT_STREQ(Variable_TargetObjectName(script, nullptr, TARGET_SELF, Var("hp")), "Inventory");
  EXPECT_STREQ(Variable_TargetObjectName(nullptr, literal, TARGET_OTHER, Var("hp")), "struct");
  EXPECT_STREQ(Variable_TargetObjectName(self, nullptr, self->instanceId, Var("hp")), "oChild");
  g_VariableNotFound = false;
  EXPECT_STREQ(Variable_TargetObjectName(self, nullptr, otherObject, Var("hp")), "<unknown_object>");
  EXPECT_TRUE(g_VariableNotFound);
}

class VariableWrite : public VariableWorld {
 protected:
  ErrorCapture errors;

  static bool Holds(BkObjectBase* object, int32_t id, double expected) {
    BkValue* slot = object->FindSlot(id);
    return slot && BkValue_Kind(*slot) == KIND_REAL && slot->real == expected;
  }
};

TEST_F(VariableWrite, WritingXThroughAnInstanceIdCallsThePositionSetter) {
  CObjInstance* target = Instance_Create(parentObject);
  EXPECT_TRUE(Variable_SetOnTarget(Number(target->instanceId), xId, ARRAY_INDEX_NONE, Real(12)));
  EXPECT_EQ(g_PositionSetterLog.calls, 1);
  EXPECT_EQ(target->x, 12.0f);
  EXPECT_EQ(target->FindSlot(xId), nullptr);
}

// Object-index writes: the object's list with descendants and the array collection for
// both routines, the set collection only for the target writer. The collections hold an
// instance changed into the child this step (still in its old object's lists) and a
// child re-activated this step (still in no object list).
TEST_F(VariableWrite, ObjectIndexWritesReachCollectionsDifferently) {
  CObjInstance* own = Instance_Create(parentObject);
  CObjInstance* child = Instance_Create(childObject);
  CObjInstance* childInArray = Instance_Create(otherObject);
  CObjInstance* childInSet = Instance_Create(childObject);
  childInArray->ChangeObjectPending(childObject);
  Object_RemoveInstance(childInSet->object, childInSet);
  childInSet->instanceFlags |= INSTANCE_FLAG_IN_DEACTIVATED_LIST;
  InstanceCollections_AddToSet(childInSet);
  const int32_t hp = Var("hp");

  EXPECT_TRUE(Variable_SetOnValue(Number(parentObject), hp, ARRAY_INDEX_NONE, Real(1)));
  EXPECT_TRUE(Holds(own, hp, 1));
  EXPECT_TRUE(Holds(child, hp, 1));
  EXPECT_TRUE(Holds(childInArray, hp, 1));
  EXPECT_EQ(childInSet->FindSlot(hp), nullptr);

  EXPECT_TRUE(Variable_SetOnTarget(Number(parentObject), hp, ARRAY_INDEX_NONE, Real(2)));
  EXPECT_TRUE(Holds(own, hp, 2));
  EXPECT_TRUE(Holds(child, hp, 2));
  EXPECT_TRUE(Holds(childInArray, hp, 2));
  EXPECT_TRUE(Holds(childInSet, hp, 2));
  EXPECT_TRUE(errors.empty());
}

TEST_F(VariableWrite, ObjectIndexWithoutInstances) {
  // The direct writer is silent; the target writer reports, naming unknown objects "(null)".
  EXPECT_TRUE(Variable_SetOnValue(Number(otherObject), Var("hp"), ARRAY_INDEX_NONE, Real(1)));
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(Variable_SetOnNumber(otherObject, Var("hp"), ARRAY_INDEX_NONE, Real(1)));
  EXPECT_EQ(errors.only(), "Unable to find any instance for object index '2' name 'oOther'");
  errors.clear();
  EXPECT_FALSE(Variable_SetOnNumber(77, Var("hp"), ARRAY_INDEX_NONE, Real(1)));
  EXPECT_EQ(errors.only(), "Unable to find any instance for object index '77' name '(null)'");
  errors.clear();
  EXPECT_FALSE(Variable_SetOnNumber(LastInstanceId + 1, Var("hp"), ARRAY_INDEX_NONE, Real(1)));
  EXPECT_EQ(errors.only(), "Unable to find any instance for object index '" + std::to_string(LastInstanceId + 1) + "'");
  errors.clear();
  EXPECT_FALSE(Variable_SetOnNumber(TARGET_NOONE, Var("hp"), ARRAY_INDEX_NONE, Real(1)));
  EXPECT_FALSE(Variable_SetOnValue(Number(TARGET_NOONE), Var("hp"), ARRAY_INDEX_NONE, Real(1)));
  EXPECT_TRUE(errors.empty());
}

TEST_F(VariableWrite, DeactivatedInstanceIsWrittenByIdAndSkippedByObjectIndex) {
  CObjInstance* sleeper = Instance_Create(parentObject);
  sleeper->instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
  const int32_t hp = Var("hp");

  EXPECT_TRUE(Variable_SetOnNumber(sleeper->instanceId, hp, ARRAY_INDEX_NONE, Real(1)));
  EXPECT_TRUE(Holds(sleeper, hp, 1));
  EXPECT_TRUE(Variable_SetOnValue(Number(sleeper->instanceId), hp, ARRAY_INDEX_NONE, Real(2)));
  EXPECT_TRUE(Holds(sleeper, hp, 2));

  EXPECT_TRUE(Variable_SetOnValue(Number(parentObject), hp, ARRAY_INDEX_NONE, Real(3)));
  EXPECT_FALSE(Variable_SetOnNumber(parentObject, hp, ARRAY_INDEX_NONE, Real(3)));
  EXPECT_TRUE(Holds(sleeper, hp, 2));
  EXPECT_EQ(errors.only(), "Unable to find any instance for object index '0' name 'oParent'");
}

TEST_F(VariableWrite, AnInactiveCollectionMatchCountsAsFoundWithoutBeingWritten) {
  CObjInstance* child = Instance_Create(childObject);
  child->instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
  InstanceCollections_AddToArray(child);
  EXPECT_FALSE(Variable_SetOnNumber(parentObject, Var("hp"), ARRAY_INDEX_NONE, Real(1)));
  EXPECT_EQ(child->FindSlot(Var("hp")), nullptr);
  EXPECT_TRUE(errors.empty());
}

TEST_F(VariableWrite, AllWritesEveryActiveInstanceOfTheRoom) {
  CObjInstance* a = Instance_Create(parentObject);
  CObjInstance* b = Instance_Create(otherObject);
  CObjInstance* gone = Instance_Create(otherObject);
  gone->instanceFlags |= INSTANCE_FLAG_DESTROYED;
  const int32_t hp = Var("hp");
  EXPECT_TRUE(Variable_SetOnNumber(TARGET_ALL, hp, ARRAY_INDEX_NONE, Real(4)));
  EXPECT_TRUE(Holds(a, hp, 4) && Holds(b, hp, 4));
  EXPECT_EQ(gone->FindSlot(hp), nullptr);
  Room_EndCurrent();
  EXPECT_FALSE(Variable_SetOnNumber(TARGET_ALL, hp, ARRAY_INDEX_NONE, Real(5)));
  EXPECT_TRUE(errors.empty());
}

TEST_F(VariableWrite, ReadOnlyBuiltinIsRefusedWithItsName) {
  CObjInstance* self = Instance_Create(parentObject);
  EXPECT_FALSE(self->SetVariable(idId, ARRAY_INDEX_NONE, Real(5)));
  EXPECT_EQ(errors.only(), "unable to set built in variable id\n");
  EXPECT_EQ(self->FindSlot(idId), nullptr);
}

TEST_F(VariableWrite, BuiltinIdsAreOrdinarySlotsWhereNoSetterApplies) {
  // A global builtin id on an instance, and an instance builtin id on a struct.
  CObjInstance* self = Instance_Create(parentObject);
  BkObjectBase* plain = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  EXPECT_TRUE(self->SetVariable(currentTimeId, ARRAY_INDEX_NONE, Real(5)));
  EXPECT_TRUE(plain->SetVariable(xId, ARRAY_INDEX_NONE, Real(6)));
  EXPECT_TRUE(Holds(self, currentTimeId, 5));
  EXPECT_TRUE(Holds(plain, xId, 6));
  EXPECT_EQ(g_PositionSetterLog.calls, 0);
  EXPECT_TRUE(errors.empty());
}

struct PropertyLog {
  int sets = 0;
  double lastValue = 0;
};
PropertyLog g_PropertyLog;

void PropertySetter(BkValue&, BkObjectBase*, BkObjectBase*, int, BkValue* args) {
  ++g_PropertyLog.sets;
  g_PropertyLog.lastValue = args[0].real;
}

TEST_F(VariableWrite, APropertyOnThePrototypeReceivesTheWrite) {
  g_PropertyLog = {};
  BkObjectBase* prototype = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  BkObjectBase* object = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  object->prototype = prototype;
  const int32_t level = Var("level");
  int store = 0;
  prototype->SetSlotObject(level, PropertyObject_Create(&store, nullptr, PropertySetter), 0);

  EXPECT_TRUE(object->SetVariable(level, ARRAY_INDEX_NONE, Real(3)));
  EXPECT_EQ(g_PropertyLog.sets, 1);
  EXPECT_EQ(g_PropertyLog.lastValue, 3.0);
  EXPECT_EQ(object->FindSlot(level), nullptr);

  // A plain member on the prototype is shadowed by a new own member instead.
  prototype->SetVariable(Var("plain"), ARRAY_INDEX_NONE, Real(1));
  object->SetVariable(Var("plain"), ARRAY_INDEX_NONE, Real(2));
  EXPECT_TRUE(Holds(object, Var("plain"), 2));
  EXPECT_TRUE(Holds(prototype, Var("plain"), 1));
}

class RollbackGuard : public VariableWrite {
 protected:
  CObjInstance* managed = nullptr;
  CObjInstance* unmanaged = nullptr;
  CObjInstance* managedPeer = nullptr;

  void SetUp() override {
    VariableWrite::SetUp();
    Object_GetRecord(parentObject)->managed = true;
    managed = Instance_Create(parentObject);
    managed->instanceFlags |= INSTANCE_FLAG_ROLLBACK_MANAGED;
    managedPeer = Instance_Create(parentObject);
    managedPeer->instanceFlags |= INSTANCE_FLAG_ROLLBACK_MANAGED;
    unmanaged = Instance_Create(otherObject);
    Rollback_ManagedWriteLock().sessionActive = true;
  }

  static BkValue InstanceRef(CObjInstance* instance) {
    BkValue v;
    v.flags = 0;
    BkValue_ConstructRef(v, REFTYPE_INSTANCE, instance->instanceId);
    return v;
  }
};

TEST_F(RollbackGuard, LockedManagedInstanceRefusesWrites) {
  Rollback_ManagedWriteLock().count = 1;
  EXPECT_TRUE(managed->SetVariable(Var("hp"), ARRAY_INDEX_NONE, Real(1)));
  EXPECT_EQ(managed->FindSlot(Var("hp")), nullptr);
  EXPECT_EQ(errors.only(), "Writing to variable 'hp' in managed object 'oParent' which is read-only. No error");
  errors.clear();
  EXPECT_TRUE(unmanaged->SetVariable(Var("hp"), ARRAY_INDEX_NONE, Real(1)));  // not managed: written
  EXPECT_TRUE(Holds(unmanaged, Var("hp"), 1));
  EXPECT_TRUE(errors.empty());
}

TEST_F(RollbackGuard, ManagedInstanceTakesNoReferenceToAnUnmanagedOne) {
  const int32_t target = Var("target");
  EXPECT_TRUE(managed->SetVariable(target, ARRAY_INDEX_NONE, InstanceRef(unmanaged)));
  EXPECT_EQ(managed->FindSlot(target), nullptr);
  EXPECT_EQ(errors.only(), "Writing reference to unmanaged object 'oOther' to variable 'target' in managed object 'oParent'.");
  errors.clear();
  EXPECT_TRUE(managed->SetVariable(target, ARRAY_INDEX_NONE, InstanceRef(managedPeer)));
  ASSERT_NE(managed->FindSlot(target), nullptr);
  EXPECT_EQ(BkValue_Kind(*managed->FindSlot(target)), KIND_REF);
  EXPECT_TRUE(errors.empty());
}

TEST_F(RollbackGuard, NothingIsGuardedOutsideASession) {
  Rollback_ManagedWriteLock() = RollbackManagedWriteLock{};
  Rollback_ManagedWriteLock().count = 1;
  EXPECT_TRUE(managed->SetVariable(Var("target"), ARRAY_INDEX_NONE, InstanceRef(unmanaged)));
  EXPECT_NE(managed->FindSlot(Var("target")), nullptr);
  EXPECT_TRUE(errors.empty());
}

class GlobalVariables : public VariableWorld {
 protected:
  ErrorCapture errors;
};

TEST_F(GlobalVariables, NewGlobalsGetDefaultAttributesAndOldOnesKeepTheirs) {
  const int32_t score = Var("score");
  Variable_SetGlobal(score, ARRAY_INDEX_NONE, Real(1));
  BkValue* slot = g_GlobalObject->FindSlot(score);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->flags, 7u);
  slot->flags = 3;
  BkValue withOtherFlags = Real(2);
  withOtherFlags.flags = 0x40;
  Variable_SetGlobal(score, ARRAY_INDEX_NONE, withOtherFlags);
  EXPECT_EQ(slot->flags, 3u);
  EXPECT_EQ(slot->real, 2.0);

  BkValue out = Unset();
  EXPECT_TRUE(Variable_GetGlobal(score, ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(out.real, 2.0);
  EXPECT_TRUE(Variable_GetOnValue(Number(TARGET_GLOBAL), score, ARRAY_INDEX_NONE, &out, false, false));
  EXPECT_EQ(out.real, 2.0);
}

TEST_F(GlobalVariables, NothingIsStoredWhileTheGlobalObjectHasNoSlots) {
  g_GlobalObject->memberCountHint = 0;
  Variable_SetGlobal(Var("score"), ARRAY_INDEX_NONE, Real(1));
  EXPECT_EQ(g_GlobalObject->FindSlot(Var("score")), nullptr);
  BkValue out = Unset();
  EXPECT_FALSE(Variable_GetGlobal(Var("score"), ARRAY_INDEX_NONE, &out, false, false));
}

TEST_F(GlobalVariables, FindByIdOrObjectPrefersTheCollectionsAndFallsBackToIds) {
  CObjInstance* own = Instance_Create(parentObject);
  CObjInstance* inArray = Instance_Create(childObject);
  CObjInstance* inSet = Instance_Create(childObject);
  EXPECT_EQ(Instance_FindByIdOrObject(parentObject), own);
  InstanceCollections_AddToArray(inArray);
  EXPECT_EQ(Instance_FindByIdOrObject(parentObject), inArray);
  InstanceCollections_AddToSet(inSet);
  EXPECT_EQ(Instance_FindByIdOrObject(parentObject), inSet);

  own->instanceFlags |= INSTANCE_FLAG_DESTROYED;  // ids are found whatever the flags
  EXPECT_EQ(Instance_FindByIdOrObject(own->instanceId), own);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Instance_FindByIdOrObject(-4), nullptr);
  EXPECT_EQ(errors.only(), "Unable to find any instance for object index '-4' name '(null)'");
}

}  // namespace
