// The collector's context stack and the barrier copies that read it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "object_test_support.h"

namespace {

using GCContext = ObjectModelTest;

TEST_F(GCContext, AnEmptyStackHasNoTopAndPopsStayAtZero) {
  EXPECT_EQ(GCContextStack_Top(), nullptr);
  GCContextStack_PopOne();
  EXPECT_EQ(g_GCContextStack.count, 0);
  GCContextStack_Push(nullptr);
  GCContextStack_Push(nullptr);
  EXPECT_EQ(GCContextStack_Pop(3), 0u);
  EXPECT_EQ(g_GCContextStack.count, 0);
}

TEST_F(GCContext, PushesStackUpAndTheScopePopsOnAThrow) {
  BkObjectBase* outer = NewStruct();
  BkObjectBase* inner = NewStruct();
  GCContextScope outerScope(outer);
  try {
    GCContextScope innerScope(inner);
    for (int i = 0; i < 40; ++i) GCContextStack_Push(nullptr);  // grows past its capacity
    EXPECT_EQ(GCContextStack_Top(), nullptr);
    GCContextStack_Pop(40);
    EXPECT_EQ(GCContextStack_Top(), inner);
    throw std::runtime_error("unwinding");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(GCContextStack_Top(), outer);
  EXPECT_EQ(g_GCContextStack.count, 1);
  GCContextStack_PopOne();
  GCContextStack_Push(outer);  // balanced for the scope's own pop
}

TEST_F(GCContext, CopyingAnArrayTwiceCountsTwoUsersAndTagsItOnlyOnce) {
  BkValue a = tv::Undefined();
  a.kind = KIND_ARRAY;
  a.arr = ValueArray_Create();
  BkValue first, second;
  g_CurrentArrayOwner = 7;
  BkValue_CopyFresh(&first, &a);
  g_CurrentArrayOwner = 9;
  BkValue_CopyFresh(&second, &a);
  EXPECT_EQ(a.arr->refCount, 3);
  EXPECT_EQ(a.arr->ownerTag, 7);
  BkValue_Free(second);
  BkValue_Free(first);
  BkValue_Free(a);
}

TEST_F(GCContext, ABarrierCopyStoresIntoTheContainerOnTop) {
  BkObjectBase* old = NewStruct();
  old->generation = 3;
  BkObjectBase* young = NewStruct();
  BkValue source = tv::Struct(young);
  BkValue copy;
  {
    GCContextScope into(old);
    BkValue_CopyFresh(&copy, &source);
  }
  EXPECT_EQ(copy.obj, young);
  EXPECT_TRUE(GC_IsRemembered(0, young));
  EXPECT_TRUE(GC_IsRemembered(2, old));
}

}  // namespace
