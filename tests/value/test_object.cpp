// Object base: property table, prototype lookup, native setters, recycling, weak
// references and marking.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "object_test_support.h"
#include "runner/value/gc_classes.h"

namespace {

using ObjectBase = ObjectModelTest;

// ---- Property table and lookup --------------------------------------------------------

TEST_F(ObjectBase, FiveMembersFitEightEntriesAndTheSixthDoublesTheTableKeepingAddresses) {
  BkObjectBase* s = NewStruct();
  std::vector<BkValue*> slots;
  for (int i = 0; i < 5; ++i) slots.push_back(s->OwnSlot(100000 + i));
  EXPECT_EQ(s->properties->capacity, 8);
  slots.push_back(s->OwnSlot(100005));
  EXPECT_EQ(s->properties->capacity, 16);
  // Members live outside the table: growing it moves none of them.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s->FindSlot(100000 + i), slots[i]) << i;
}

TEST_F(ObjectBase, ReadingAnAbsentMemberCreatesAnUnsetOwnMemberThatCountsAsAbsent) {
  BkObjectBase* s = NewStruct();
  const int32_t id = Id("missing");
  EXPECT_EQ(s->FindSlot(id), nullptr);
  EXPECT_EQ(s->properties, nullptr) << "a plain find must not make the table";
  EXPECT_FALSE(s->HasMember("missing"));

  BkValue* member = s->ResolveSlot(id);
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(BkValue_Kind(*member), KIND_UNSET);
  EXPECT_EQ(s->FindSlot(id), member);
  EXPECT_FALSE(s->HasMember("missing"));

  s->SetMemberReal("missing", 1.0, 7);
  EXPECT_TRUE(s->HasMember("missing"));
}

TEST_F(ObjectBase, NewMembersStartWithTheObjectsDefaultSlotKind) {
  BkObjectBase* s = StructObject_Alloc(0, KIND_UNDEFINED, OBJECT_KIND_STRUCT);
  EXPECT_EQ(BkValue_Kind(*s->OwnSlot(Id("a"))), KIND_UNDEFINED);
}

TEST_F(ObjectBase, InheritedMemberIsThePrototypesRecordUntilAnOwnMemberShadowsIt) {
  BkObjectBase* proto = NewStruct();
  BkObjectBase* middle = NewStruct();
  BkObjectBase* s = NewStruct();
  middle->prototype = proto;
  s->prototype = middle;
  const int32_t id = Id("shared");
  BkValue* inherited = proto->SetSlotReal(id, 5.0, 7);

  EXPECT_EQ(s->ResolveSlot(id), inherited) << "found two links up the chain, not copied";
  EXPECT_EQ(s->FindSlot(id), nullptr);

  BkValue* own = s->OwnSlot(id);
  EXPECT_NE(own, inherited);
  BkValue_AssignReal(*own, 9.0);
  EXPECT_EQ(s->ResolveSlot(id), own);
  EXPECT_EQ(inherited->real, 5.0) << "the prototype keeps its value";
}

TEST_F(ObjectBase, FindMemberByNameOfAnUnknownNameIsNull) {
  BkObjectBase* s = NewStruct();
  s->SetMemberReal("known", 1.0, 7);
  EXPECT_NE(s->FindMemberByName("known"), nullptr);
  EXPECT_EQ(s->FindMemberByName("never_seen_name"), nullptr);
  EXPECT_EQ(VariableName_FindId("never_seen_name"), -1) << "a find adds no name";
}

// ---- Native setters -------------------------------------------------------------------

struct SetterCase {
  const char* name;
  std::function<BkValue*(BkObjectBase*, int32_t)> write;
  uint32_t kind;
  std::function<void(const BkValue&)> check;
};

std::vector<SetterCase> SetterCases() {
  static int marker;
  return {
      {"Int", [](BkObjectBase* o, int32_t id) { return o->SetSlotInt(id, -4, 3); }, KIND_REAL,
       [](const BkValue& v) { EXPECT_EQ(v.real, -4.0); }},
      {"Real", [](BkObjectBase* o, int32_t id) { return o->SetSlotReal(id, 2.5, 3); }, KIND_REAL,
       [](const BkValue& v) { EXPECT_EQ(v.real, 2.5); }},
      {"Int64", [](BkObjectBase* o, int32_t id) { return o->SetSlotInt64(id, int64_t{1} << 40, 3); }, KIND_INT64,
       [](const BkValue& v) { EXPECT_EQ(v.i64, int64_t{1} << 40); }},
      {"Bool", [](BkObjectBase* o, int32_t id) { return o->SetSlotBool(id, true, 3); }, KIND_BOOL,
       [](const BkValue& v) { EXPECT_EQ(v.real, 1.0); }},
      {"String", [](BkObjectBase* o, int32_t id) { return o->SetSlotString(id, "text", 3); }, KIND_STRING,
       [](const BkValue& v) { EXPECT_STREQ(SharedString_Text(v.str), "text"); }},
      {"Ref", [](BkObjectBase* o, int32_t id) { return o->SetSlotRef(id, 0x100000100000007, 3); }, KIND_REF,
       [](const BkValue& v) { EXPECT_EQ(v.i64, 0x100000100000007); }},
      {"Value", [](BkObjectBase* o, int32_t id) { return o->SetSlotValue(id, tv::Real(8.0), 3); }, KIND_REAL,
       [](const BkValue& v) { EXPECT_EQ(v.real, 8.0); }},
      {"MemberPointer",
       [](BkObjectBase* o, int32_t id) { return o->SetMemberPointer(VariableId_GetName(id), &marker, 3); }, KIND_PTR,
       [](const BkValue& v) { EXPECT_EQ(v.ptr, &marker); }},
      {"MemberString",
       [](BkObjectBase* o, int32_t id) { return o->SetMemberString(VariableId_GetName(id), "named", 3); },
       KIND_STRING, [](const BkValue& v) { EXPECT_STREQ(SharedString_Text(v.str), "named"); }},
  };
}

TEST_F(ObjectBase, EveryNativeSetterStoresKindPayloadAndFlagsOverAStringItReleases) {
  for (const SetterCase& c : SetterCases()) {
    SCOPED_TRACE(c.name);
    BkObjectBase* s = NewStruct();
    const int32_t id = Id("member");
    // The member held a string shared with `held`: the setter must drop its count.
    BkValue held = tv::NewString("old");
    s->SetSlotValue(id, held, 7);
    ASSERT_EQ(held.str->refCount, 2);

    BkValue* member = c.write(s, id);
    ASSERT_EQ(member, s->FindSlot(id));
    EXPECT_EQ(BkValue_Kind(*member), c.kind);
    EXPECT_EQ(member->flags, 3u);
    c.check(*member);
    EXPECT_EQ(held.str->refCount, 1);
    BkValue_Free(held);
  }
}

TEST_F(ObjectBase, EveryNativeSetterRefusesAnObjectThatIsNotWritable) {
  for (const SetterCase& c : SetterCases()) {
    SCOPED_TRACE(c.name);
    BkObjectBase* s = NewStruct();
    const int32_t id = Id("member");
    s->SetSlotReal(id, 1.0, 7);
    s->flags &= ~OBJECT_FLAG_WRITABLE;
    EXPECT_EQ(c.write(s, id), nullptr);
    EXPECT_EQ(BkValue_Kind(*s->FindSlot(id)), KIND_REAL);
    EXPECT_EQ(s->FindSlot(id)->real, 1.0);
    EXPECT_EQ(s->FindSlot(id)->flags, 7u);
    EXPECT_EQ(s->MemberCount(), 1);
  }
  BkObjectBase* s = NewStruct();
  s->flags &= ~OBJECT_FLAG_WRITABLE;
  EXPECT_EQ(s->SetSlotObject(Id("o"), NewStruct(), 0), nullptr);
  EXPECT_EQ(s->SetMemberObject("o", NewStruct(), 0), nullptr);
  EXPECT_EQ(s->properties, nullptr) << "a refused write makes no table";
}

TEST_F(ObjectBase, SetSlotValueCountsTheStringItCopiesAndSurvivesCopyingAMemberOntoItself) {
  BkObjectBase* s = NewStruct();
  const int32_t id = Id("text");
  BkValue text = tv::NewString("shared");
  s->SetSlotValue(id, text, 7);
  EXPECT_EQ(text.str->refCount, 2);
  BkValue_Free(text);

  BkValue* member = s->FindSlot(id);
  ASSERT_EQ(member->str->refCount, 1);
  // Regression: releasing the old member first would free the very string being copied.
  s->SetSlotValue(id, *member, 5);
  EXPECT_EQ(BkValue_Kind(*member), KIND_STRING);
  EXPECT_EQ(member->str->refCount, 1);
  EXPECT_STREQ(SharedString_Text(member->str), "shared");
  EXPECT_EQ(member->flags, 5u);
}

TEST_F(ObjectBase, UndefinedOverAStructRaisesTheDroppedMarkButANumberDoesNot) {
  BkObjectBase* holder = NewStruct();
  BkObjectBase* old = NewStruct();
  old->generation = 2;
  const int32_t id = Id("ref");

  holder->SetSlotObject(id, old, 7);
  holder->SetSlotValue(id, tv::Real(1), 7);
  EXPECT_EQ(GC_HighestDroppedGeneration(), -1) << "a number over a struct is no dropped reference";

  holder->SetSlotObject(id, old, 7);
  holder->SetSlotValue(id, tv::Undefined(), 7);
  EXPECT_EQ(GC_HighestDroppedGeneration(), 2);
}

TEST_F(ObjectBase, UndefinedOverAnArrayMemberNotesTheArraysHolder) {
  BkObjectBase* holder = NewStruct();
  const int32_t id = Id("list");
  BkValue array;
  array.flags = 0;
  array.kind = KIND_ARRAY;
  array.arr = ValueArray_Create();
  array.arr->holder->generation = 3;
  holder->SetSlotValue(id, array, 7);
  BkValue_Free(array);
  holder->SetSlotValue(id, tv::Undefined(), 7);
  EXPECT_EQ(GC_HighestDroppedGeneration(), 3);
}

TEST_F(ObjectBase, SetSlotObjectPassesTheWriteBarrier) {
  BkObjectBase* holder = NewStruct();
  holder->generation = 2;
  BkObjectBase* young = NewStruct();
  holder->SetSlotObject(Id("child"), young, 7);
  EXPECT_TRUE(GC_IsRemembered(0, young));
  EXPECT_TRUE(GC_IsRemembered(1, holder));
}

// ---- Allocation and recycling ---------------------------------------------------------

TEST_F(ObjectBase, StructObjectAllocRegistersAWritableObjectOfTheGivenKind) {
  BkObjectBase* s = StructObject_Alloc(5, KIND_UNSET, OBJECT_KIND_PROPERTY);
  EXPECT_EQ(s->objectKind, OBJECT_KIND_PROPERTY);
  EXPECT_EQ(s->flags, OBJECT_FLAG_WRITABLE);
  EXPECT_EQ(s->memberCountHint, 5);
  EXPECT_EQ(s->largestMemberCountHint, 5);
  EXPECT_EQ(GCObjectTable_Get(s->tableIndex), s);
  EXPECT_EQ(s->generation, 0);
  EXPECT_EQ(s->creationPass, g_GCPassNumber);
  EXPECT_EQ(GCObjectTable_LiveCount(), 1);

  GC_SetLoadingGameData(true);
  EXPECT_EQ(NewStruct()->generation, 4) << "objects made while the game data loads start oldest";
  GC_SetLoadingGameData(false);
}

TEST_F(ObjectBase, KeepSmallTableRecyclesARecordWithItsEmptyTableForTheNextAlloc) {
  BkObjectBase* s = StructObject_Alloc(3, KIND_UNSET, OBJECT_KIND_STRUCT);
  BkValue text = tv::NewString("member");
  s->SetMemberValue("a", text, 7);
  s->SetMemberReal("b", 1, 7);
  s->SetMemberReal("c", 2, 7);
  s->className = "Locals";
  s->getOwnMember = [](BkObjectBase*, BkValue*, const char*) {};
  PropertyTable* table = s->properties;
  const int32_t slotsBefore = SlotQuickList_Count();

  s->FreeImmediately(true);
  EXPECT_EQ(text.str->refCount, 1) << "the member's string was released";
  EXPECT_EQ(SlotQuickList_Count(), slotsBefore + 3);
  EXPECT_EQ(GCObjectTable_LiveCount(), 0);
  EXPECT_EQ(StructFreeList_Head(OBJECT_KIND_STRUCT), s);
  EXPECT_EQ(s->properties, table);
  EXPECT_EQ(table->count, 0);
  EXPECT_EQ(table->capacity, 8);

  BkObjectBase* again = StructObject_Alloc(1, KIND_UNDEFINED, OBJECT_KIND_STRUCT);
  EXPECT_EQ(again, s);
  EXPECT_EQ(again->properties, table);
  EXPECT_EQ(again->memberCountHint, 1);
  EXPECT_EQ(again->largestMemberCountHint, 3);
  EXPECT_EQ(again->className, nullptr);
  EXPECT_EQ(again->getOwnMember, nullptr) << "reuse resets everything but table and largest hint";
  EXPECT_EQ(again->defaultSlotKind, KIND_UNDEFINED);
  EXPECT_GE(again->tableIndex, 0);
  EXPECT_EQ(StructFreeList_Head(OBJECT_KIND_STRUCT), nullptr);
  BkValue_Free(text);
}

// ---- Member storage of standard structs --------------------------------------------------

bool InsideRecordBlock(const BkObjectBase* record, const BkValue* slot) {
  const auto offset = reinterpret_cast<uintptr_t>(slot) - reinterpret_cast<uintptr_t>(record);
  return offset >= sizeof(BkObjectBase) && offset + sizeof(BkValue) <= BkObjectBase::kRecordWithRoomBytes;
}

TEST_F(ObjectBase, AStandardStructKeepsItsFirstEightMembersInItsOwnBlockAndTheRestInThePool) {
  BkObjectBase* s = StructObject_AllocStandard(0);
  std::vector<BkValue*> slots;
  for (int i = 0; i < 10; ++i) slots.push_back(s->SetSlotReal(100000 + i, i, 7));
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(InsideRecordBlock(s, slots[i]), i < BkObjectBase::kInlineSlotCount);
    EXPECT_EQ(s->IsInlineSlot(slots[i]), i < BkObjectBase::kInlineSlotCount);
  }
  EXPECT_EQ(s->properties->capacity, 16);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(s->FindSlot(100000 + i), slots[i]) << "the table grew, the members stayed";
    EXPECT_EQ(slots[i]->real, i);
  }

  // Only the two pool values go back to the quick list; the room stays with the record.
  const int32_t quickBefore = SlotQuickList_Count();
  s->FreeImmediately(true);
  EXPECT_EQ(SlotQuickList_Count(), quickBefore + 2);
}

TEST_F(ObjectBase, ARecycledStructRecordHasItsRoomAgainButARecordFromStructObjectAllocUsesThePool) {
  BkObjectBase* first = StructObject_AllocStandard(0);
  BkValue text = tv::NewString("member");
  first->SetMemberValue("a", text, 7);
  first->SetMemberReal("b", 1, 7);
  first->FreeImmediately(true);
  EXPECT_EQ(text.str->refCount, 1);

  BkObjectBase* again = StructObject_AllocStandard(0);
  ASSERT_EQ(again, first);
  for (int i = 0; i < BkObjectBase::kInlineSlotCount; ++i) EXPECT_TRUE(again->IsInlineSlot(again->OwnSlot(100000 + i))) << i;
  again->FreeImmediately(true);

  BkObjectBase* plain = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  ASSERT_EQ(plain, first) << "one free list serves both";
  EXPECT_FALSE(plain->IsInlineSlot(plain->OwnSlot(100000)));
  BkValue_Free(text);
}

TEST_F(ObjectBase, FreeImmediatelyDropsTheTableWithoutKeepOrWhenItOutgrewEightEntries) {
  BkObjectBase* plain = NewStruct();
  BkObjectBase* big = NewStruct();
  plain->SetMemberReal("a", 1, 7);
  plain->FreeImmediately(false);
  EXPECT_EQ(plain->properties, nullptr);

  for (int i = 0; i < 9; ++i) big->SetSlotReal(100000 + i, i, 7);
  ASSERT_EQ(big->properties->capacity, 16);
  big->FreeImmediately(true);
  EXPECT_EQ(big->properties, nullptr);
  EXPECT_EQ(StructFreeList_Head(OBJECT_KIND_STRUCT), big);
  EXPECT_EQ(big->enclosingScope, nullptr);
  EXPECT_EQ(plain->enclosingScope, big) << "the older record links back to the newer head";
}

TEST_F(ObjectBase, FreeImmediatelyDestroysRecordsOfKindsThatAreNotRecycled) {
  BkValue method;
  method.flags = 0;
  BkValue_ConstructNewMethod(method);
  BkObjectBase* prototypeLike = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_NATIVE_PROTOTYPE);
  prototypeLike->SetMemberString("s", "x", 7);
  const int32_t live = GCObjectTable_LiveCount();  // with the shared method prototype
  method.obj->FreeImmediately(false);
  prototypeLike->FreeImmediately(true);
  EXPECT_EQ(GCObjectTable_LiveCount(), live - 2);
  EXPECT_EQ(StructFreeList_Head(OBJECT_KIND_NATIVE_PROTOTYPE), nullptr);
  // ASan reports a leak or a use after free if either record was mishandled.
}

// ---- Weak references ------------------------------------------------------------------

TEST_F(ObjectBase, DetachWeakRefsClearsEveryWeakReferenceToTheObject) {
  BkObjectBase* target = NewStruct();
  auto* first = new CWeakRef();
  auto* second = new CWeakRef();
  for (CWeakRef* w : {first, second}) {
    w->SetTarget(target);
    target->AddWeakReference(w);
  }
  ASSERT_EQ(target->weakRefCount, 2u);
  EXPECT_EQ(target->weakRefs[1], second);

  target->FreeImmediately(false);
  EXPECT_EQ(first->target, nullptr);
  EXPECT_EQ(second->target, nullptr);
}

// ---- Accessor members -----------------------------------------------------------------

void CountOfMembersGetter(BkValue& result, BkObjectBase* self, BkObjectBase*, int, BkValue*) {
  BkValue_AssignReal(result, self->MemberCount());
}

TEST_F(ObjectBase, NativeClassMembersReadThroughTheSharedPrototypesAccessorsWithTheReaderAsSelf) {
  GC_InitRoots();
  static BkObjectBase* holder = nullptr;
  const BkObjectBase::NativeMember members[] = {{"member_count", CountOfMembersGetter, nullptr}};
  BkObjectBase* first = NewStruct();
  first->SetupNativeClass(&holder, "Widget", "WidgetPrototype", members, 1);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->objectKind, OBJECT_KIND_NATIVE_PROTOTYPE);
  EXPECT_STREQ(holder->className, "WidgetPrototype");
  EXPECT_TRUE(GC_IsRoot(holder));
  EXPECT_EQ(first->prototype, holder);
  EXPECT_STREQ(first->className, "Widget");
  EXPECT_NE(first->getOwnMember, nullptr);

  BkObjectBase* second = NewStruct();
  BkObjectBase* made = holder;
  second->SetupNativeClass(&holder, "Widget", "WidgetPrototype", members, 1);
  EXPECT_EQ(holder, made) << "the prototype is made once";

  second->SetMemberReal("x", 1, 7);
  second->SetMemberReal("y", 1, 7);
  const BkValue* read = second->ResolveSlot(Id("member_count"));
  EXPECT_EQ(BkValue_Kind(*read), KIND_REAL);
  EXPECT_EQ(read->real, 2.0);

  GC_ReleaseRoots();
  EXPECT_EQ(holder, nullptr) << "teardown forgets the freed prototype";
}

// ---- Marking ----------------------------------------------------------------------------

std::vector<BkObjectBase*> DrainMarkList() {
  std::vector<BkObjectBase*> queued;
  GCMarkEntry entry;
  while (GCMarkList_Pop(&entry)) queued.push_back(entry.object);
  return queued;
}

TEST_F(ObjectBase, MarkQueuesPrototypeMemberObjectsArrayHoldersAndWeakReferencesOnce) {
  ++g_GCPassNumber;
  g_GCMark.collectGeneration = 4;
  BkObjectBase* s = NewStruct();
  BkObjectBase* proto = NewStruct();
  BkObjectBase* child = NewStruct();
  s->prototype = proto;
  s->SetMemberObject("child", child, 7);
  s->SetMemberObject("again", child, 7);
  BkValue array;
  array.flags = 0;
  array.kind = KIND_ARRAY;
  array.arr = ValueArray_Create();
  s->SetMemberValue("list", array, 7);
  auto* weak = new CWeakRef();
  s->AddWeakReference(weak);

  uint64_t bitmap[4] = {};
  EXPECT_TRUE(s->Mark(bitmap, 4));
  EXPECT_TRUE(bitmap[s->tableIndex / 64] & (uint64_t{1} << (s->tableIndex % 64)));
  EXPECT_FALSE(s->Mark(bitmap, 4)) << "marked once per pass";
  const std::vector<BkObjectBase*> queued = DrainMarkList();
  EXPECT_EQ(queued.size(), 4u);
  for (BkObjectBase* o : {proto, child, static_cast<BkObjectBase*>(array.arr->holder), static_cast<BkObjectBase*>(weak)})
    EXPECT_NE(std::find(queued.begin(), queued.end(), o), queued.end());
  EXPECT_EQ(child->flags & OBJECT_FLAG_ON_MARK_LIST, 0);
  BkValue_Free(array);
}

TEST_F(ObjectBase, MarkSkipsObjectsOlderThanTheCollectedGenerationUnlessForced) {
  ++g_GCPassNumber;
  g_GCMark.collectGeneration = 1;
  BkObjectBase* old = NewStruct();
  old->generation = 3;
  EXPECT_FALSE(old->Mark(nullptr, 0));
  g_GCMark.markRegardlessOfGeneration = true;
  EXPECT_TRUE(old->Mark(nullptr, 0));
  EXPECT_FALSE(g_GCMark.markRegardlessOfGeneration) << "the force flag is good for one call";
  g_GCMark.collectGeneration = 4;
}

}  // namespace
