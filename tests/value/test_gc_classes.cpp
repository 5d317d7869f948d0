// Collectable classes: weak references, method values, array holders, object containers
// and the hand-over of a dead object's strings and arrays through the release batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "object_test_support.h"
#include "runner/value/gc_classes.h"
#include "runner/value/gc_release_batch.h"

namespace {

using GCClasses = ObjectModelTest;

// Reads a weak reference's "ref" member as a script would (through its accessor).
BkValue ReadRef(CWeakRef* weak, int32_t index = ARRAY_INDEX_NONE) {
  BkValue out = tv::Undefined();
  Slot_ReadIndexed(out, *weak->FindSlot(VariableName_GetOrAddId("ref")), weak, index, false, false);
  return out;
}

CWeakRef* WeakRefTo(BkObjectBase* target) {
  auto* weak = new CWeakRef();
  weak->SetTarget(target);
  target->AddWeakReference(weak);
  return weak;
}

// ---- Weak references ------------------------------------------------------------------

TEST_F(GCClasses, AWeakReferenceIsAPlainStructOfClassWeakRefWithAnAccessorMemberRef) {
  auto* weak = new CWeakRef();
  EXPECT_EQ(weak->objectKind, OBJECT_KIND_WEAK_REF);
  EXPECT_STREQ(weak->className, "WeakRef");
  EXPECT_GE(weak->tableIndex, 0);
  ASSERT_NE(weak->prototype, nullptr);
  const BkValue* ref = weak->FindMemberByName("ref");
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(BkValue_Kind(*ref), KIND_STRUCT);
  EXPECT_EQ(ref->obj->objectKind, OBJECT_KIND_PROPERTY);
  EXPECT_EQ(ref->flags, 0u);
}

TEST_F(GCClasses, RefReadsTheTargetAndUndefinedOnceTheTargetDied) {
  BkObjectBase* target = NewStruct();
  CWeakRef* weak = WeakRefTo(target);
  BkValue live = ReadRef(weak);
  EXPECT_EQ(BkValue_Kind(live), KIND_STRUCT);
  EXPECT_EQ(live.obj, target);

  target->FreeImmediately(false);
  EXPECT_EQ(weak->target, nullptr);
  EXPECT_EQ(BkValue_Kind(ReadRef(weak)), KIND_UNDEFINED);
}

TEST_F(GCClasses, IndexingRefReportsThatThePropertyIsNoArray) {
  CWeakRef* weak = WeakRefTo(NewStruct());
  BkValue out = ReadRef(weak, 2);
  EXPECT_EQ(errors.only(), "trying to index a property which is not an array");
  EXPECT_EQ(BkValue_Kind(out), KIND_UNDEFINED);
}

TEST_F(GCClasses, RetargetingLeavesTheOldTargetsListWithTheLastEntryMovedIn) {
  BkObjectBase* first = NewStruct();
  BkObjectBase* second = NewStruct();
  CWeakRef* a = WeakRefTo(first);
  CWeakRef* b = WeakRefTo(first);
  CWeakRef* c = WeakRefTo(first);
  a->SetTarget(second);
  second->AddWeakReference(a);
  ASSERT_EQ(first->weakRefCount, 2u);
  EXPECT_EQ(first->weakRefs[0], c);
  EXPECT_EQ(first->weakRefs[1], b);
  EXPECT_EQ(a->target, second);
}

TEST_F(GCClasses, AWeakReferenceThatDiesUnlinksItselfFromItsTarget) {
  BkObjectBase* target = NewStruct();
  CWeakRef* dying = WeakRefTo(target);
  CWeakRef* staying = WeakRefTo(target);
  dying->FreeImmediately(false);
  ASSERT_EQ(target->weakRefCount, 1u);
  EXPECT_EQ(target->weakRefs[0], staying);
  // A weak reference to the weak reference is cleared too.
  CWeakRef* outer = WeakRefTo(staying);
  staying->DetachWeakRefs();
  EXPECT_EQ(staying->target, nullptr);
  EXPECT_EQ(target->weakRefCount, 0u);
  EXPECT_EQ(outer->target, nullptr);
}

// ---- Method values ------------------------------------------------------------------------

TEST_F(GCClasses, AMethodValueStartsUnboundAndRegistered) {
  auto* method = new CScriptRef(4, KIND_UNSET);
  EXPECT_EQ(method->objectKind, OBJECT_KIND_METHOD);
  EXPECT_EQ(BkValue_Kind(method->scopeValue), KIND_UNSET);
  EXPECT_EQ(BkValue_Kind(method->boundSelf), KIND_UNSET);
  EXPECT_EQ(method->memberCountHint, 4);
  EXPECT_EQ(method->extensionCallIndex, -1);
  EXPECT_EQ(GCObjectTable_Get(method->tableIndex), method);
}

TEST_F(GCClasses, MarkingAMethodQueuesItsBoundSelfAndStaticObject) {
  ++g_GCPassNumber;
  auto* method = new CScriptRef(0, KIND_UNSET);
  BkObjectBase* self = NewStruct();
  BkObjectBase* statics = NewStruct();
  BkValue_ConstructStruct(method->boundSelf, self);
  method->staticObject = statics;
  method->prototype = nullptr;
  ASSERT_TRUE(method->Mark(nullptr, 0));
  std::vector<BkObjectBase*> queued;
  GCMarkEntry entry;
  while (GCMarkList_Pop(&entry)) queued.push_back(entry.object);
  EXPECT_EQ(queued.size(), 2u);
  EXPECT_NE(std::find(queued.begin(), queued.end(), self), queued.end());
  EXPECT_NE(std::find(queued.begin(), queued.end(), statics), queued.end());
}

// ---- Array holders and containers -------------------------------------------------------

TEST_F(GCClasses, ArrayHolderMarksItsElementsAndContainerMarksItsEntries) {
  ++g_GCPassNumber;
  BkValue array;
  array.flags = 0;
  array.kind = KIND_ARRAY;
  array.arr = ValueArray_Create();
  BkObjectBase* element = NewStruct();
  BkValue_ArrayAppend(array, tv::Struct(element));
  BkValue_ArrayAppend(array, tv::Real(3));
  auto* container = new GCObjectContainer();
  BkObjectBase* entry = NewStruct();
  HashMap_Insert(container->objects, reinterpret_cast<uintptr_t>(entry), reinterpret_cast<uintptr_t>(entry));

  EXPECT_TRUE(array.arr->holder->Mark(nullptr, 0));
  EXPECT_TRUE(container->Mark(nullptr, 0));
  std::vector<BkObjectBase*> queued;
  GCMarkEntry e;
  while (GCMarkList_Pop(&e)) queued.push_back(e.object);
  EXPECT_EQ(queued, (std::vector<BkObjectBase*>{entry, element}));
  BkValue_Free(array);
}

// Regression guard for the hand-over order: a dead struct's string member and a dead
// array's string element are released by the main thread, after the collector thread
// freed the objects and before it destroys the array's storage.
TEST_F(GCClasses, ADeadStructAndItsArrayHandTheirStringsToTheMainThread) {
  BkValue text = tv::NewString("shared");
  BkObjectBase* dead = NewStruct();
  BkValue array;
  array.flags = 0;
  array.kind = KIND_ARRAY;
  array.arr = ValueArray_Create();
  BkValue_ArrayAppend(array, text);
  dead->SetMemberValue("list", array, 7);
  dead->SetMemberValue("text", text, 7);
  dead->SetMemberReal("n", 1, 7);
  BkValue_Free(array);
  GCArrayThing* holder = array.arr->holder;
  ASSERT_EQ(text.str->refCount, 3);

  // The pass takes both out of the table and hands them over.
  GCObjectTable_Remove(dead);
  GCObjectTable_Remove(holder);
  ReleaseBatch batch;
  BkObjectBase_ReleaseOnCollectorThread(dead, false, batch);
  BkObjectBase_ReleaseOnCollectorThread(holder, false, batch);
  EXPECT_EQ(text.str->refCount, 3) << "nothing shared is released on the collector thread";
  EXPECT_EQ(batch.valueCount, 3);
  EXPECT_EQ(batch.arrayCount, 1);
  EXPECT_EQ(batch.slotCount, 1) << "the number member's slot value";
  EXPECT_EQ(batch.recycleHead[OBJECT_KIND_STRUCT], dead);

  const int32_t slotsBefore = SlotQuickList_Count();
  ReleaseBatch_Finish(batch);
  EXPECT_EQ(text.str->refCount, 1);
  EXPECT_EQ(SlotQuickList_Count(), slotsBefore + 3);
  EXPECT_EQ(StructFreeList_Head(OBJECT_KIND_STRUCT), dead);

  ReleaseBatch_DestroyArrayHolders(batch);
  EXPECT_EQ(batch.arrayCount, 0);
  ReleaseBatch_FreeStorage(batch);
  BkValue_Free(text);
}

// A standard struct keeps its members in its own record. The record goes back to its
// free list only when the main thread finishes the batch, so a string member stays in it
// until then and is released there; the record's room never reaches the slot list.
TEST_F(GCClasses, ADeadStandardStructHandsAStringInItsOwnRoomToTheMainThread) {
  BkValue text = tv::NewString("shared");
  BkObjectBase* dead = StructObject_AllocStandard(0);
  ASSERT_TRUE(dead->IsInlineSlot(dead->SetMemberValue("text", text, 7)));
  dead->SetMemberReal("n", 1, 7);
  ASSERT_EQ(text.str->refCount, 2);

  GCObjectTable_Remove(dead);
  ReleaseBatch batch;
  BkObjectBase_ReleaseOnCollectorThread(dead, true, batch);
  EXPECT_EQ(text.str->refCount, 2) << "nothing shared is released on the collector thread";
  ASSERT_EQ(batch.valueCount, 1);
  EXPECT_EQ(batch.valueIsSlot[0], 0) << "the member's value stays in the record";
  EXPECT_EQ(batch.slotCount, 0);

  const int32_t slotsBefore = SlotQuickList_Count();
  ReleaseBatch_Finish(batch);
  EXPECT_EQ(text.str->refCount, 1);
  EXPECT_EQ(SlotQuickList_Count(), slotsBefore);
  ASSERT_EQ(StructFreeList_Head(OBJECT_KIND_STRUCT), dead);
  BkObjectBase* again = StructObject_AllocStandard(0);
  ASSERT_EQ(again, dead);
  EXPECT_TRUE(again->IsInlineSlot(again->OwnSlot(VariableName_GetOrAddId("text"))));
  ReleaseBatch_FreeStorage(batch);
  BkValue_Free(text);
}

// Regression guard: a record the collector thread destroys takes its room with it, so a
// string kept there was released by the main thread from freed memory.
TEST_F(GCClasses, ARecordTheCollectorThreadDestroysMovesItsStringOutOfItsRoomFirst) {
  BkValue text = tv::NewString("shared");
  BkObjectBase* dead = StructObject_AllocStandard(0);
  dead->SetMemberValue("text", text, 7);
  dead->objectKind = OBJECT_KIND_NATIVE_PROTOTYPE;  // a kind whose records are not recycled
  ASSERT_FALSE(dead->IsRecyclableRecord());

  GCObjectTable_Remove(dead);
  ReleaseBatch batch;
  BkObjectBase_ReleaseOnCollectorThread(dead, true, batch);  // destroys the record
  ASSERT_EQ(batch.valueCount, 1);
  EXPECT_EQ(batch.valueIsSlot[0], 1) << "moved to a slot value of the pool";
  EXPECT_EQ(text.str->refCount, 2);

  const int32_t slotsBefore = SlotQuickList_Count();
  ReleaseBatch_Finish(batch);
  EXPECT_EQ(text.str->refCount, 1);
  EXPECT_EQ(SlotQuickList_Count(), slotsBefore + 1);
  ReleaseBatch_FreeStorage(batch);
  BkValue_Free(text);
}

TEST_F(GCClasses, WithoutABatchTheCollectorThreadFormReleasesEverythingAtOnce) {
  BkValue text = tv::NewString("elements");
  BkValue array;
  array.flags = 0;
  array.kind = KIND_ARRAY;
  array.arr = ValueArray_Create();
  BkValue_ArrayAppend(array, text);
  GCArrayThing* holder = array.arr->holder;
  GCObjectTable_Remove(holder);
  holder->FreeOnCollectorThread(false, nullptr);
  EXPECT_EQ(text.str->refCount, 1);
  BkValue_Free(text);
}

}  // namespace
