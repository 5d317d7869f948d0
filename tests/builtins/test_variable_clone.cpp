// variable_clone and the member copy of instance set-up (Struct_CopyMembersCloned):
// depth, sharing below it, cycles, method rebinding, and the kinds that are not cloned.
#include <gtest/gtest.h>

#include <string>

#include "runner/builtins/struct_builtins.h"
#include "struct_world.h"

using namespace tv;

namespace {

BkValue* Noop(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) { return result; }

class VariableClone : public StructWorld {
 protected:
  Owned Clone(const BkValue& value) { return Call("variable_clone", {value}); }
  Owned Clone(const BkValue& value, double depth) { return Call("variable_clone", {value, Real(depth)}); }
};

TEST_F(VariableClone, NumbersAndStringsAreCopiedStringsShareTheirRecord) {
  EXPECT_EQ(Clone(Real(2.5)).v.real, 2.5);
  BkValue text = Str("shared");
  const int32_t before = text.str->refCount;
  Owned copy = Clone(text);
  EXPECT_EQ(copy.v.str, text.str);
  EXPECT_EQ(text.str->refCount, before + 1);
  EXPECT_EQ(Clone(Undefined()).kind(), KIND_UNDEFINED);
}

TEST_F(VariableClone, ArraysAndStructsAreCopiedAllTheWayDown) {
  BkObjectBase* inner = NewStruct({{"n", Real(1)}});
  BkValue array = Array({Real(1), Struct(inner)});
  Owned copy = Clone(array);
  ASSERT_EQ(copy.kind(), KIND_ARRAY);
  EXPECT_NE(copy.v.arr, array.arr);
  ASSERT_EQ(copy.v.arr->length, 2);
  EXPECT_EQ(copy.v.arr->elements[0].real, 1);
  BkObjectBase* innerCopy = copy.v.arr->elements[1].obj;
  ASSERT_NE(innerCopy, nullptr);
  EXPECT_NE(innerCopy, inner);
  EXPECT_EQ(RealMember(innerCopy, "n"), 1);
  EXPECT_EQ(innerCopy->prototype, inner->prototype);
  EXPECT_STREQ(innerCopy->className, inner->className);

  innerCopy->SetMemberReal("n", 2, 7);
  EXPECT_EQ(RealMember(inner, "n"), 1) << "the copy is independent";
}

TEST_F(VariableClone, AnArrayThatContainsItselfClonesIntoOneThatContainsTheClone) {
  BkValue array = Array({Real(1)});
  BkValue_ArrayAppend(array, array);
  Owned copy = Clone(array);
  ASSERT_EQ(copy.kind(), KIND_ARRAY);
  EXPECT_NE(copy.v.arr, array.arr);
  ASSERT_EQ(copy.v.arr->length, 2);
  EXPECT_EQ(copy.v.arr->elements[1].arr, copy.v.arr);
}

TEST_F(VariableClone, AValueReachedTwiceIsClonedOnce) {
  BkObjectBase* shared = NewStruct();
  BkObjectBase* holder = NewStruct({{"a", Struct(shared)}, {"b", Struct(shared)}});
  Owned copy = Clone(Struct(holder));
  const BkValue* a = Member(copy.object(), "a");
  const BkValue* b = Member(copy.object(), "b");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->obj, shared);
  EXPECT_EQ(a->obj, b->obj);
}

TEST_F(VariableClone, AMethodBoundToItsStructIsReboundToTheClone) {
  BkObjectBase* object = NewStruct();
  BkObjectBase* method = Method(Noop, object);
  object->SetMemberObject("act", method, 7);
  BkObjectBase* outsider = NewStruct();
  object->SetMemberObject("elsewhere", Method(Noop, outsider), 7);

  Owned copy = Clone(Struct(object));
  auto* act = static_cast<CScriptRef*>(Member(copy.object(), "act")->obj);
  ASSERT_TRUE(Object_IsMethod(act));
  EXPECT_NE(act, method) << "the method itself is cloned";
  EXPECT_EQ(act->compiled, Noop);
  EXPECT_EQ(act->boundSelf.obj, copy.object());
  EXPECT_EQ(static_cast<CScriptRef*>(method)->boundSelf.obj, object) << "the source keeps its binding";
  auto* elsewhere = static_cast<CScriptRef*>(Member(copy.object(), "elsewhere")->obj);
  EXPECT_EQ(elsewhere->boundSelf.obj, outsider) << "a self that was not cloned stays";
}

TEST_F(VariableClone, DepthZeroCopiesTheTopAndSharesWhatIsInside) {
  BkObjectBase* inner = NewStruct();
  BkValue nested = Array({Real(1)});
  BkValue array = Array({Struct(inner), nested});
  Owned copy = Clone(array, 0);
  ASSERT_EQ(copy.kind(), KIND_ARRAY);
  EXPECT_NE(copy.v.arr, array.arr);
  EXPECT_EQ(copy.v.arr->elements[0].obj, inner);
  EXPECT_EQ(copy.v.arr->elements[1].arr, nested.arr);

  Owned one = Clone(array, 1);
  EXPECT_NE(one.v.arr->elements[0].obj, inner);
  Owned negative = Clone(array, -5);
  EXPECT_NE(negative.v.arr, array.arr) << "a negative depth counts as 0";
  EXPECT_EQ(negative.v.arr->elements[0].obj, inner);
}

TEST_F(VariableClone, AnInstanceIsSharedWithALineOnTheDebugConsole) {
  DebugConsoleRecorder console;
  CObjInstance* instance = Instance_Create(parentObject);
  Owned copy = Clone(Struct(instance));
  EXPECT_EQ(copy.object(), instance);
  EXPECT_EQ(console.text,
            "variable_clone(): Trying to clone unsupported object type - object will only be shallow copied\n");
  EXPECT_TRUE(errors.empty());
}

TEST_F(VariableClone, WhatCannotBeClonedIsReportedAndLeavesTheResult) {
  BkObjectBase* statics = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_NATIVE_PROTOTYPE);
  const struct {
    BkValue value;
    const char* message;
  } rows[] = {
      {Unset(), "variable_clone :: argument is unset"},
      {Struct(nullptr), "variable_clone(): Trying to clone variable of object type but object pointer is null"},
      {Struct(statics), "variable_clone(): Unable to clone a static structure"},
  };
  for (const auto& row : rows) {
    errors.clear();
    EXPECT_EQ(Clone(row.value).kind(), KIND_UNDEFINED);
    EXPECT_EQ(errors.only(), row.message);
  }
  errors.clear();
  EXPECT_EQ(Clone(Make(KIND_NULL, 0)).kind(), KIND_UNDEFINED) << "null is not copied";
  EXPECT_TRUE(errors.empty());
}

TEST_F(VariableClone, UnclonableElementsBecomeUnsetInsideTheClone) {
  BkValue array = Array({Real(1), Make(KIND_NULL, 0)});
  Owned copy = Clone(array);
  ASSERT_EQ(copy.v.arr->length, 2);
  EXPECT_EQ(BkValue_Kind(copy.v.arr->elements[1]), KIND_UNSET);
}

TEST_F(VariableClone, CopyMembersClonesIntoAnInstanceThroughBuiltinSetters) {
  BkObjectBase* inner = NewStruct({{"deep", Real(1)}});
  BkObjectBase* source = NewStruct({{"hp", Real(10)}, {"gear", Struct(inner)}});
  source->SetSlotReal(xId, 40, 7);
  source->SetMemberObject("act", Method(Noop, source), 7);
  CObjInstance* instance = Instance_Create(parentObject);
  instance->SetMemberReal("hp", 1, 7);

  Struct_CopyMembersCloned(instance, source, 1, SlotPool_Alloc);
  EXPECT_EQ(instance->x, 40.0f) << "x goes through its setter";
  EXPECT_EQ(instance->FindSlot(xId), nullptr);
  EXPECT_EQ(RealMember(instance, "hp"), 10) << "an existing member is replaced";
  const BkValue* gear = Member(instance, "gear");
  ASSERT_NE(gear, nullptr);
  EXPECT_NE(gear->obj, inner) << "depth 1 clones the member";
  EXPECT_EQ(gear->flags, 7u);
  auto* act = static_cast<CScriptRef*>(Member(instance, "act")->obj);
  EXPECT_EQ(act->boundSelf.obj, instance) << "a method bound to the source is bound to the target";
  EXPECT_EQ(RealMember(source, "hp"), 10);
}

}  // namespace
