// Arrays: growth, copy-on-write, immutable records, indexed slot access with accessors,
// element references and argument arrays.
#include <gtest/gtest.h>

#include <string>

#include "object_test_support.h"
#include "runner/value/gc_classes.h"

namespace {

class Arrays : public ObjectModelTest {
 protected:
  BkObjectBase* self = nullptr;

  void SetUp() override {
    ObjectModelTest::SetUp();
    self = NewStruct();
  }

  // A new array value of the given numbers (fresh storage, count 1).
  static BkValue NumbersArray(std::initializer_list<double> numbers) {
    BkValue v = tv::Undefined();
    int32_t i = 0;
    for (double n : numbers) BkValue_AssignReal(*BkValue_ArrayElementForWrite(v, i++), n);
    return v;
  }

  static double At(const BkValue& array, int32_t i) { return array.arr->elements[i].real; }
};

// ---- Growth ---------------------------------------------------------------------------

TEST_F(Arrays, WritingElementFiveOfAnEmptyArrayGivesSixElementsReadingZero) {
  BkValue slot = tv::Undefined();
  Slot_WriteIndexed(slot, tv::Real(7), self, 5);
  ASSERT_EQ(BkValue_Kind(slot), KIND_ARRAY);
  EXPECT_EQ(slot.arr->length, 6);
  EXPECT_EQ(slot.arr->capacity, 6);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(BkValue_Kind(slot.arr->elements[i]), KIND_REAL) << i;
    EXPECT_EQ(At(slot, i), 0.0) << i;
  }
  EXPECT_EQ(At(slot, 5), 7.0);
  BkValue_Free(slot);
}

// Regression: appending to a full array grew it to exactly the new length (unless
// array_push had marked it), so filling an array one element at a time was quadratic.
// Every growth now takes half again; a write far past the end still takes just the
// length it needs.
TEST_F(Arrays, GrowthTakesHalfAgainWhateverTheRecordsFlags) {
  BkValue a = NumbersArray({1, 2, 3, 4});
  ASSERT_EQ(a.arr->capacity, 4);
  BkValue_ArrayAppend(a, tv::Real(5));
  EXPECT_EQ(a.arr->length, 5);
  EXPECT_EQ(a.arr->capacity, 6) << "appending to a full array grows it by half again";
  BkValue_ArrayElementForWrite(a, 6);
  EXPECT_EQ(a.arr->length, 7);
  EXPECT_EQ(a.arr->capacity, 9);

  a.arr->flags |= ARRAY_FLAG_GROW_BY_HALF;
  BkValue_ArrayElementForWrite(a, 40);
  EXPECT_EQ(a.arr->length, 41);
  EXPECT_EQ(a.arr->capacity, 41) << "half again is less than the length asked for";
  BkValue_Free(a);
}

TEST_F(Arrays, StoringAnElementOfTheSameArrayBeyondItsEndSurvivesTheMove) {
  BkValue a = tv::Undefined();
  BkValue text = tv::NewString("first");
  Slot_WriteIndexed(a, text, self, 0);
  BkValue_Free(text);
  // The source lives in the storage that the growth reallocates.
  ValueArray_StoreElement(a, a.arr->elements[0], self, 40);
  EXPECT_STREQ(SharedString_Text(a.arr->elements[40].str), "first");
  EXPECT_EQ(a.arr->elements[0].str->refCount, 2);
  BkValue_Free(a);
}

TEST_F(Arrays, ANegativeIndexStoresNothingAndLeavesAPendingIndexError) {
  BkValue a = NumbersArray({1, 2});
  ValueArray_StoreElement(a, tv::Real(9), self, -3);
  EXPECT_EQ(a.arr->length, 2);
  EXPECT_TRUE(g_PendingIndexError.pending);
  EXPECT_EQ(g_PendingIndexError.index, -3);
  EXPECT_EQ(g_PendingIndexError.length, 2);
  EXPECT_EQ(BkValue_ArrayElementForWrite(a, -1), nullptr);
  BkValue_Free(a);
}

// ---- Copy-on-write ----------------------------------------------------------------------

struct CopyOnWriteCase {
  const char* name;
  bool copyOnWrite;
  int64_t writerTag;  // the array belongs to tag 1
  bool shared;
  bool expectCopy;
};

TEST_F(Arrays, AWriteCopiesOnlyASharedRecordOfAnotherOwnerWhileCopyOnWriteIsOn) {
  const CopyOnWriteCase cases[] = {
      {"same owner, shared", true, 1, true, false},
      {"other owner, shared", true, 2, true, true},
      {"other owner, sole user", true, 2, false, false},
      {"copy-on-write off", false, 2, true, false},
  };
  for (const CopyOnWriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_CopyOnWriteEnabled = c.copyOnWrite;
    g_CurrentArrayOwner = 1;
    BkValue a = NumbersArray({10, 20});
    BkValue b = tv::Undefined();
    if (c.shared) BkValue_Assign(b, a);
    BkValue& writer = c.shared ? b : a;

    g_CurrentArrayOwner = c.writerTag;
    Slot_WriteIndexed(writer, tv::Real(99), self, 0);

    if (c.expectCopy) {
      EXPECT_NE(b.arr, a.arr);
      EXPECT_EQ(At(a, 0), 10.0) << "the other user still sees the old contents";
      EXPECT_EQ(At(b, 0), 99.0);
      EXPECT_EQ(At(b, 1), 20.0);
      EXPECT_EQ(b.arr->ownerTag, 2);
      EXPECT_EQ(a.arr->refCount, 1) << "the copy took one user away";
      EXPECT_EQ(b.arr->refCount, 1);
    } else {
      EXPECT_EQ(At(a, 0), 99.0) << "the write reached the shared record";
    }
    BkValue_Free(a);
    BkValue_Free(b);
  }
}

TEST_F(Arrays, CloneCopiesARangeWithCountsAndTakesOneUserFromTheSource) {
  BkValue text = tv::NewString("t");
  BkValue a = NumbersArray({1, 2, 3});
  BkValue_ArrayAppend(a, text);
  BkValue other = tv::Undefined();
  BkValue_Assign(other, a);
  ASSERT_EQ(a.arr->refCount, 2);

  ValueArray* tail = ValueArray_Clone(a.arr, 5, 2, 2);
  EXPECT_EQ(tail->length, 2);
  EXPECT_EQ(tail->elements[0].real, 3.0);
  EXPECT_EQ(text.str->refCount, 3);
  EXPECT_EQ(tail->ownerTag, 5);
  EXPECT_EQ(tail->refCount, 1);
  EXPECT_EQ(a.arr->refCount, 1);

  ValueArray* whole = ValueArray_Clone(a.arr, 0, 0, INT32_MAX);
  EXPECT_EQ(whole->length, 4);
  EXPECT_EQ(ValueArray_Clone(nullptr, 0, 0, INT32_MAX), nullptr);
  BkValue_Free(a);
  BkValue_Free(text);
}

// ---- Immutable records ------------------------------------------------------------------

TEST_F(Arrays, WritingAnImmutableArrayReportsButStillWrites) {
  BkValue a = NumbersArray({1});
  a.arr->flags |= ARRAY_FLAG_IMMUTABLE;
  Slot_WriteIndexed(a, tv::Real(5), self, 0);
  EXPECT_EQ(errors.only(), "Unable to write to immutable array");
  EXPECT_EQ(At(a, 0), 5.0);

  errors.clear();
  g_ErrorsSuppressed = true;
  *BkValue_ArrayElementForWrite(a, 1) = tv::Real(6);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(g_ErrorPending) << "a suppressed report only sets the pending flag";
  EXPECT_EQ(At(a, 1), 6.0);
  BkValue_Free(a);
}

// ---- Indexed slot reads ----------------------------------------------------------------

TEST_F(Arrays, ReadingPastTheEndFailsWithAPendingIndexErrorAndReadsZero) {
  BkValue a = NumbersArray({1, 2, 3});
  BkValue out = tv::NewString("previous");
  EXPECT_FALSE(Slot_ReadIndexed(out, a, self, 10, false, false));
  EXPECT_EQ(BkValue_Kind(out), KIND_REAL);
  EXPECT_EQ(out.real, 0.0);
  EXPECT_TRUE(g_PendingIndexError.pending);
  EXPECT_EQ(g_PendingIndexError.index, 10);
  EXPECT_EQ(g_PendingIndexError.length, 3);
  EXPECT_EQ(g_PendingIndexError.minusOne, -1);
  BkValue_Free(a);
}

TEST_F(Arrays, TheVariableReaderReportsAnIndexPastTheEndWithTheLength) {
  const int32_t id = Id("list");
  BkValue a = NumbersArray({1, 2, 3});
  self->SetSlotValue(id, a, 7);
  BkValue_Free(a);
  BkValue out = tv::Undefined();
  EXPECT_FALSE(Variable_GetOnValue(tv::Struct(self), id, 10, &out, false, false));
  const std::string expected = "Variable Index [10] out of range [3] - -1." + std::to_string(id) + "(" + std::to_string(id) + ",10)";
  EXPECT_EQ(errors.only(), expected);
}

TEST_F(Arrays, IndexingAVariableThatHoldsNoArrayReportsAndReadsTheVariable) {
  BkValue slot = tv::Real(4);
  BkValue out = tv::Undefined();
  EXPECT_TRUE(Slot_ReadIndexed(out, slot, self, 1, false, false));
  EXPECT_EQ(errors.only(), "trying to index a variable which is not an array");
  EXPECT_EQ(out.real, 4.0);
}

TEST_F(Arrays, APlainReadTagsAnUnownedRecordAndCountsTheCopy) {
  BkValue a = NumbersArray({1});
  a.arr->ownerTag = 0;
  g_CurrentArrayOwner = 42;
  BkValue out = tv::Undefined();
  EXPECT_TRUE(Slot_ReadIndexed(out, a, self, ARRAY_INDEX_NONE, false, false));
  EXPECT_EQ(out.arr, a.arr);
  EXPECT_EQ(a.arr->refCount, 2);
  EXPECT_EQ(a.arr->ownerTag, 42);
  BkValue_Free(out);
  BkValue_Free(a);
}

TEST_F(Arrays, PreparingAWriteHandsOutAnElementReferenceAndRemembersTheHolder) {
  BkValue a = NumbersArray({1, 2});
  g_ReferenceSequenceNumber = 0x1230;
  BkValue ref = tv::Undefined();
  ASSERT_TRUE(Slot_ReadIndexed(ref, a, self, 1, true, false));
  EXPECT_EQ(BkValue_Kind(ref), KIND_PTR);
  EXPECT_EQ(ref.ptr, &a.arr->elements[1]);
  EXPECT_EQ(ref.flags, 0x1230u);
  EXPECT_EQ(g_RememberedArrayContainer, a.arr->holder);
  EXPECT_EQ(BkValue_Kind(a.arr->elements[1]), KIND_ARRAY) << "the element becomes an array for the next index";

  BkValue out = tv::Undefined();
  Slot_ReadIndexed(out, a, self, 0, false, false);
  EXPECT_EQ(g_RememberedArrayContainer, nullptr) << "a plain indexed read forgets it";
  BkValue_Free(a);
}

TEST_F(Arrays, WritingA2Index3OverAStringMakesAnArrayOfFourAndReleasesTheString) {
  BkValue a = tv::Undefined();
  BkValue text = tv::NewString("was a string");
  for (int i = 0; i < 3; ++i) Slot_WriteIndexed(a, i == 2 ? text : tv::Real(i), self, i);
  ASSERT_EQ(text.str->refCount, 2);

  BkValue ref = tv::Undefined();
  ASSERT_TRUE(Slot_ReadIndexed(ref, a, self, 2, true, true));
  Slot_WriteIndexed(*static_cast<BkValue*>(ref.ptr), tv::Real(8), self, 3);

  const BkValue& inner = a.arr->elements[2];
  ASSERT_EQ(BkValue_Kind(inner), KIND_ARRAY);
  EXPECT_EQ(inner.arr->length, 4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(inner.arr->elements[i].real, 0.0) << i;
  EXPECT_EQ(inner.arr->elements[3].real, 8.0);
  EXPECT_EQ(text.str->refCount, 1);
  BkValue_Free(text);
  BkValue_Free(a);
}

TEST_F(Arrays, PreparingAGrowingWriteByAnotherOwnerClonesEvenAnUnsharedRecord) {
  g_CurrentArrayOwner = 1;
  BkValue a = NumbersArray({1, 2});
  ValueArray* before = a.arr;
  g_CurrentArrayOwner = 2;
  BkValue ref = tv::Undefined();
  ASSERT_TRUE(Slot_ReadIndexed(ref, a, self, 3, true, true));
  EXPECT_NE(a.arr, before);
  EXPECT_EQ(a.arr->length, 4);
  EXPECT_EQ(a.arr->ownerTag, 2);
  EXPECT_EQ(before->length, 4) << "the growth happened before the clone";
  BkValue_Free(a);
}

TEST_F(Arrays, ArrayAtAndElementOrNullReportMisuse) {
  BkValue a = NumbersArray({1, 2, 3});
  EXPECT_EQ(BkValue_ArrayAt(a, 2), &a.arr->elements[2]);
  EXPECT_EQ(BkValue_ArrayAt(a, 3), nullptr);
  EXPECT_EQ(errors.only(), "index out of bounds request 3 maximum size is 3");

  errors.clear();
  BkValue number = tv::Real(1);
  EXPECT_EQ(BkValue_ArrayAt(number, 0), &number);
  EXPECT_EQ(errors.only(), "trying to index variable that is not an array");

  errors.clear();
  BkValue unset;
  unset.flags = 0;
  BkValue_ConstructUnset(unset);
  EXPECT_EQ(ValueArray_ElementOrNull(unset, 0), nullptr);
  EXPECT_EQ(errors.only(), "ARRAY argument is unset");
  EXPECT_EQ(ValueArray_ElementOrNull(a, 1), &a.arr->elements[1]);
  EXPECT_EQ(ValueArray_ElementOrNull(a, 5), nullptr);
  BkValue_Free(a);
}

// ---- Accessor objects in slots ----------------------------------------------------------

struct AccessorLog {
  int getterCalls = 0;
  int setterCalls = 0;
  BkObjectBase* self = nullptr;
  double value = 0;
  int64_t index = 0;
};
AccessorLog g_Log;

void LoggingGetter(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  ++g_Log.getterCalls;
  g_Log.self = self;
  g_Log.index = argc >= 1 ? args[0].i64 : -99;
  BkValue_AssignReal(result, 123);
}

void LoggingSetter(BkValue&, BkObjectBase* self, BkObjectBase*, int, BkValue* args) {
  ++g_Log.setterCalls;
  g_Log.self = self;
  g_Log.value = args[0].real;
  g_Log.index = args[1].i64;
}

TEST_F(Arrays, AnAccessorInASlotRunsItsSetterAndGetterWithTheIndex) {
  g_Log = {};
  BkObjectBase* store = NewStruct();
  BkValue slot = tv::Struct(PropertyObject_Create(store, LoggingGetter, LoggingSetter));
  EXPECT_STREQ(slot.obj->className, "Property");

  Slot_WriteIndexed(slot, tv::Real(4.5), self, 7);
  EXPECT_EQ(g_Log.setterCalls, 1);
  EXPECT_EQ(g_Log.self, store);
  EXPECT_EQ(g_Log.value, 4.5);
  EXPECT_EQ(g_Log.index, 7);
  EXPECT_EQ(BkValue_Kind(slot), KIND_STRUCT) << "the slot keeps its accessor";

  BkValue out = tv::Undefined();
  EXPECT_TRUE(Slot_ReadIndexed(out, slot, self, 2, false, false));
  EXPECT_TRUE(errors.empty()) << "an accessor may be indexed";
  EXPECT_EQ(g_Log.getterCalls, 1);
  EXPECT_EQ(g_Log.index, 2);
  EXPECT_EQ(out.real, 123.0);
}

TEST_F(Arrays, AccessorFaultsAreReportedAndCallNothing) {
  g_Log = {};
  struct Case {
    const char* name;
    void* store;
    BuiltinFunction getter;
    BuiltinFunction setter;
    BkObjectBase* self;
    const char* readMessage;
    const char* writeMessage;
  };
  BkObjectBase* prototype = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_NATIVE_PROTOTYPE);
  const Case cases[] = {
      {"no getter or setter", self, nullptr, nullptr, self, "Unable to get property", "Unable to set property"},
      {"no store and no self", nullptr, LoggingGetter, LoggingSetter, nullptr,
       "Dynamically bound property called with NULL self", "Dynamically bound property called with NULL self"},
      {"a class prototype is never read", prototype, LoggingGetter, nullptr, nullptr, nullptr, "Unable to set property"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BkValue slot = tv::Struct(PropertyObject_Create(c.store, c.getter, c.setter));
    BkValue out = tv::Real(-1);
    errors.clear();
    Slot_ReadIndexed(out, slot, c.self, ARRAY_INDEX_NONE, false, false);
    if (c.readMessage)
      EXPECT_EQ(errors.only(), c.readMessage);
    else
      EXPECT_TRUE(errors.empty());
    EXPECT_EQ(out.real, -1.0) << "nothing was read";
    errors.clear();
    Slot_StoreValue(slot, tv::Real(1), c.self, ARRAY_INDEX_NONE);
    EXPECT_EQ(errors.only(), c.writeMessage);
  }
  EXPECT_EQ(g_Log.getterCalls, 0);
  EXPECT_EQ(g_Log.setterCalls, 0);
}

// ---- Argument arrays and literals ---------------------------------------------------------

TEST_F(Arrays, ArgumentArrayPadsToTheMinimumWithUndefinedAndCountsItsCopies) {
  BkValue text = tv::NewString("arg");
  BkValue number = tv::Real(2);
  BkValue* values[] = {&text, &number};
  ArgumentArray arguments;
  ArgumentArray_Init(arguments, 2, 5, values);
  ASSERT_EQ(arguments.count, 5);
  EXPECT_EQ(text.str->refCount, 2);
  EXPECT_EQ(arguments.pointers[0]->str, text.str);
  EXPECT_EQ(arguments.pointers[1]->real, 2.0);
  for (int i = 2; i < 5; ++i) EXPECT_EQ(BkValue_Kind(*arguments.pointers[i]), KIND_UNDEFINED) << i;
  EXPECT_NE(arguments.pointers[0], &text) << "each parameter is a value of its own";

  ArgumentArray_Free(arguments);
  EXPECT_EQ(text.str->refCount, 1);
  EXPECT_EQ(arguments.count, 0);

  ArgumentArray_Init(arguments, 2, 1, values);
  EXPECT_EQ(arguments.count, 2) << "more values than the minimum keeps them all";
  ArgumentArray_Free(arguments);
  BkValue_Free(text);
}

TEST_F(Arrays, AnArrayLiteralIsBuiltUnownedAndRestoresTheOwnerTag) {
  g_CurrentArrayOwner = 77;
  BkValue text = tv::NewString("x");
  BkValue one = tv::Real(1);
  const BkValue* values[] = {&one, &text};
  BkValue literal;
  literal.flags = 0;
  BkValue_NewArrayLiteral(literal, self, 2, values);
  EXPECT_EQ(g_CurrentArrayOwner, 77);
  ASSERT_EQ(literal.arr->length, 2);
  EXPECT_EQ(literal.arr->elements[0].real, 1.0);
  EXPECT_EQ(literal.arr->elements[1].str, text.str);
  EXPECT_EQ(text.str->refCount, 2);
  EXPECT_EQ(literal.arr->ownerTag, 0);
  EXPECT_EQ(literal.arr->refCount, 1);
  BkValue_Free(literal);
  BkValue_Free(text);
}

TEST_F(Arrays, SetRealArrayReplacesTheValueWithTheNumbers) {
  BkValue v = tv::NewString("gone");
  BkValue_SetRealArray(v, 3, 0.25, 0.5, 1.0);
  ASSERT_EQ(BkValue_Kind(v), KIND_ARRAY);
  EXPECT_EQ(v.arr->length, 3);
  EXPECT_EQ(v.arr->capacity, 3);
  EXPECT_EQ(At(v, 1), 0.5);
  BkValue_Free(v);
}

}  // namespace
