// Collector bookkeeping: the object table, the write barrier's remembered sets, the
// dropped-reference mark, the roots and the teardown.
#include <gtest/gtest.h>

#include <vector>

#include "object_test_support.h"
#include "runner/value/gc_classes.h"

namespace {

using Collector = ObjectModelTest;

// ---- Object table ---------------------------------------------------------------------

TEST_F(Collector, ObjectTableStartsAt128AndGrowsByHalfAgainPlusALittle) {
  std::vector<BkObjectBase*> objects;
  struct Step {
    int liveAfter;
    int capacity;
  };
  // (capacity × 3 + 3) / 2: 128 -> 193 -> 291.
  for (const Step step : {Step{128, 128}, Step{129, 193}, Step{193, 193}, Step{194, 291}}) {
    while (static_cast<int>(objects.size()) < step.liveAfter) objects.push_back(NewStruct());
    EXPECT_EQ(GCObjectTable_Capacity(), step.capacity) << step.liveAfter << " live objects";
  }
  for (int i = 0; i < 194; ++i) EXPECT_EQ(objects[i]->tableIndex, i) << "indices are handed out densely";
}

TEST_F(Collector, AFreedIndexIsTheNextOneHandedOut) {
  std::vector<BkObjectBase*> objects;
  for (int i = 0; i < 10; ++i) objects.push_back(NewStruct());
  objects[4]->FreeImmediately(false);
  EXPECT_EQ(objects[4]->tableIndex, -1);
  EXPECT_EQ(GCObjectTable_Get(4), nullptr);
  EXPECT_EQ(GCObjectTable_LiveCount(), 9);
  BkObjectBase* next = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_INTERNAL_ACCESSOR);
  EXPECT_EQ(next->tableIndex, 4);
}

TEST_F(Collector, NewObjectsWidenTheIndexRangeOfTheirGeneration) {
  BkObjectBase* a = NewStruct();
  BkObjectBase* b = NewStruct();
  const GCGeneration& young = GC_Generation(0);
  EXPECT_LE(young.lowestIndex, a->tableIndex);
  EXPECT_GE(young.highestIndex, b->tableIndex);
}

// ---- Write barrier --------------------------------------------------------------------

TEST_F(Collector, AYoungStructInAGenerationThreeHolderIsRememberedWithTheHolderInBetween) {
  BkObjectBase* holder = NewStruct();
  holder->generation = 3;
  BkObjectBase* young = NewStruct();
  GC_WriteBarrier(holder, young);

  EXPECT_TRUE(GC_IsRemembered(0, young));
  EXPECT_TRUE(young->flags & OBJECT_FLAG_REMEMBERED);
  for (int g : {1, 2}) EXPECT_TRUE(GC_IsRemembered(g, holder)) << g;
  EXPECT_FALSE(GC_IsRemembered(0, holder));
  EXPECT_FALSE(GC_IsRemembered(3, holder));
  EXPECT_EQ(holder->flags & (OBJECT_FLAG_REMEMBERED | OBJECT_FLAG_REMEMBERED_BETWEEN),
            OBJECT_FLAG_REMEMBERED | OBJECT_FLAG_REMEMBERED_BETWEEN);
}

TEST_F(Collector, AnOldObjectInAYoungHolderChangesNoRememberedSet) {
  BkObjectBase* holder = NewStruct();
  BkObjectBase* old = NewStruct();
  old->generation = 2;
  GC_WriteBarrier(holder, old);
  GC_WriteBarrier(holder, nullptr);
  GC_WriteBarrier(nullptr, old);
  for (int g = 0; g < GC_GENERATIONS; ++g) {
    EXPECT_FALSE(GC_IsRemembered(g, holder));
    EXPECT_FALSE(GC_IsRemembered(g, old));
  }
  EXPECT_EQ(old->flags & OBJECT_FLAG_REMEMBERED, 0);
}

TEST_F(Collector, DroppedReferenceMarkKeepsTheHighestGenerationUntilCleared) {
  BkObjectBase* a = NewStruct();
  BkObjectBase* b = NewStruct();
  a->generation = 2;
  b->generation = 1;
  GC_NoteDroppedReference(nullptr);
  EXPECT_EQ(GC_HighestDroppedGeneration(), -1);
  GC_NoteDroppedReference(a);
  GC_NoteDroppedReference(b);
  EXPECT_EQ(GC_HighestDroppedGeneration(), 2);
  GC_ClearDroppedReferenceMark();
  EXPECT_EQ(GC_HighestDroppedGeneration(), -1);
}

// ---- Roots ----------------------------------------------------------------------------

TEST_F(Collector, InitRootsMakesAnOldGlobalObjectHoldingTheRootContainer) {
  GC_InitRoots();
  ASSERT_NE(g_GlobalObject, nullptr);
  ASSERT_NE(g_RootContainer, nullptr);
  EXPECT_EQ(g_GlobalObject->objectKind, OBJECT_KIND_STRUCT);
  EXPECT_EQ(g_GlobalObject->generation, 4);
  EXPECT_EQ(g_RootContainer->generation, 4);
  EXPECT_EQ(g_RootContainer->objectKind, OBJECT_KIND_CONTAINER);
  EXPECT_NE(g_GlobalObject->prototype, nullptr) << "the base struct prototype";
  EXPECT_TRUE(GC_IsRemembered(4, g_GlobalObject));

  const BkValue* member = g_GlobalObject->FindMemberByName("@@ObjectContainer@@");
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(BkValue_Kind(*member), KIND_STRUCT);
  EXPECT_EQ(member->obj, g_RootContainer);
  EXPECT_EQ(GC_GetNewObjectGeneration(), 0) << "after the roots, objects are young again";
}

TEST_F(Collector, RootsAreAddedAndRemovedAndTheMapShrinksBelowAQuarter) {
  GC_AddRootObject(NewStruct());  // no root container yet: nothing happens
  GC_InitRoots();
  std::vector<BkObjectBase*> roots;
  for (int i = 0; i < 20; ++i) {
    roots.push_back(NewStruct());
    GC_AddRootObject(roots.back());
  }
  const HashMap& map = g_RootContainer->objects;
  EXPECT_EQ(map.count, 20);
  EXPECT_EQ(map.capacity, 32);
  EXPECT_TRUE(GC_IsRoot(roots[7]));
  // A young root is stored into the old container: it is remembered.
  EXPECT_TRUE(GC_IsRemembered(0, roots[7]));

  for (int i = 0; i < 15; ++i) GC_RemoveRootObject(roots[i]);
  EXPECT_FALSE(GC_IsRoot(roots[7]));
  EXPECT_TRUE(GC_IsRoot(roots[19]));
  EXPECT_EQ(map.count, 5);
  EXPECT_EQ(map.capacity, 16) << "shrunk once fewer than a quarter of the entries were used";
  for (int i = 15; i < 20; ++i) EXPECT_TRUE(GC_IsRoot(roots[i])) << i;
}

BkObjectBase* g_InstanceHandedToHook = nullptr;

TEST_F(Collector, RemovingAnInstanceRootRunsTheInstanceStepFirst) {
  GC_InitRoots();
  g_GCRemoveRootInstanceHook = [](BkObjectBase* instance) { g_InstanceHandedToHook = instance; };
  BkObjectBase* instanceLike = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_INSTANCE);
  BkObjectBase* plain = NewStruct();
  GC_AddRootObject(instanceLike);
  GC_AddRootObject(plain);
  GC_RemoveRootObject(plain);
  EXPECT_EQ(g_InstanceHandedToHook, nullptr);
  GC_RemoveRootObject(instanceLike);
  EXPECT_EQ(g_InstanceHandedToHook, instanceLike);
  EXPECT_FALSE(GC_IsRoot(instanceLike));
  g_GCRemoveRootInstanceHook = nullptr;
  g_InstanceHandedToHook = nullptr;
}

// ---- Teardown -------------------------------------------------------------------------

int g_ForgetCalls = 0;

TEST_F(Collector, ReleaseRootsFreesEveryObjectWhateverPointsAtWhat) {
  GC_InitRoots();
  GC_AddReleaseRootsHook([] { ++g_ForgetCalls; });
  const int callsBefore = g_ForgetCalls;

  // A web of references: a struct and an array holding each other, a string shared with
  // a local value, a weak reference to a dead-to-be object, a recycled record.
  BkObjectBase* s = NewStruct();
  BkValue array;
  array.flags = 0;
  array.kind = KIND_ARRAY;
  array.arr = ValueArray_Create();
  BkValue text = tv::NewString("survivor");
  BkValue_ArrayAppend(array, tv::Struct(s));
  BkValue_ArrayAppend(array, text);
  s->SetMemberValue("list", array, 7);
  s->SetMemberValue("text", text, 7);
  BkValue_Free(array);
  auto* weak = new CWeakRef();
  weak->SetTarget(s);
  s->AddWeakReference(weak);
  GC_AddRootObject(s);
  NewStruct()->FreeImmediately(true);
  EXPECT_EQ(text.str->refCount, 3);

  GC_ReleaseRoots();
  EXPECT_EQ(GCObjectTable_LiveCount(), 0);
  EXPECT_EQ(g_GlobalObject, nullptr);
  EXPECT_EQ(g_RootContainer, nullptr);
  EXPECT_EQ(StructFreeList_Head(OBJECT_KIND_STRUCT), nullptr);
  EXPECT_EQ(g_ForgetCalls, callsBefore + 1);
  EXPECT_EQ(text.str->refCount, 1) << "both holders of the string let go of it";
  for (int g = 0; g < GC_GENERATIONS; ++g) EXPECT_EQ(GC_Generation(g).rememberedSet.count, 0);
  BkValue_Free(text);
}

}  // namespace
