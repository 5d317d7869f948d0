// Arrays in compiled code (compiled.h): element writes into an array this code may
// write as it is are made in place, reads by a number key inline, and appends into room
// the array has without a call. Everything else (creating, growing, copy-on-write,
// immutable arrays, bad indices) takes the general path; these tests hold the inline
// paths to that boundary.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "runner/app/core_startup.h"
#include "runner/script/compiled.h"
#include "support/error_capture.h"

using namespace zvk;

namespace {

class CompiledArrays : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CoreRuntime_Start()); }
  void TearDown() override { CoreRuntime_Stop(); }
};

// The code running now owns the arrays it makes; another tag is another owner.
struct ArrayOwner {
  int64_t saved = g_CurrentArrayOwner;
  explicit ArrayOwner(int64_t tag) { g_CurrentArrayOwner = tag; }
  ~ArrayOwner() { g_CurrentArrayOwner = saved; }
};

TEST_F(CompiledArrays, AnElementWriteThroughAnotherOwnerOfASharedArrayGoesToACopy) {
  ArrayOwner first(0x1);
  Value a = NewArray({Value(1), Value(2)});
  const Value alsoFirst = a;  // shared within the first owner, which now owns it
  a[0] = 5;
  EXPECT_EQ(Value(alsoFirst[0]).Real(), 5.0) << "one owner writes in place";
  Value b;
  {
    ArrayOwner second(0x2);
    b = a;
    b[0] = 7;
    b[1] = Value("ore");
  }
  EXPECT_NE(a.arr, b.arr);
  EXPECT_EQ(Value(a[0]).Real(), 5.0);
  EXPECT_EQ(Value(a[1]).Real(), 2.0);
  EXPECT_EQ(Value(b[0]).Real(), 7.0);
  EXPECT_STREQ(Value(b[1]).Text(), "ore");

  // The copy is b's alone now: the next write through the second owner stays in it.
  ValueArray* copy = b.arr;
  {
    ArrayOwner second(0x2);
    b[1] = 8;
  }
  EXPECT_EQ(b.arr, copy);
}

TEST_F(CompiledArrays, AWriteIntoAnImmutableArrayIsReported) {
  ErrorCapture errors;
  Value a = NewArray({Value(1)});
  a.arr->flags |= ARRAY_FLAG_IMMUTABLE;
  a[0] = 2;
  EXPECT_EQ(errors.only(), "Unable to write to immutable array");
  EXPECT_EQ(Value(a[0]).Real(), 2.0) << "the write goes ahead when the report returns";
}

TEST_F(CompiledArrays, ElementWritesCountWhatTheyStoreAndRelease) {
  Value text("gold");
  Value a = NewArray({Value(0)});
  a[0] = text;
  EXPECT_EQ(text.str->refCount, 2);
  a[0] = a[0];  // the element onto itself
  EXPECT_EQ(text.str->refCount, 2);
  a[0] = 1.0;
  EXPECT_EQ(text.str->refCount, 1);
}

TEST_F(CompiledArrays, AComputedKeyReadsTheElementItNamesOrReports) {
  ErrorCapture errors;
  Value a = NewArray({Value(10), Value(11), Value(12)});
  struct Case {
    Value key;
    double element;  // -1: no element
    const char* message;
  };
  const Case cases[] = {
      {Value(1.0), 11, ""},
      {Value(1.7), 11, ""},  // truncated
      {Value(int64_t{2}), 12, ""},
      {Value(true), 11, ""},
      {Value(3.0), -1, "index out of bounds request 3 maximum size is 3"},
      {Value(-1.0), -1, "index out of bounds request -1 maximum size is 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(BkValue_TextInFrameArena(c.key));
    errors.clear();
    const Value got = a[c.key];
    if (c.element < 0) {
      EXPECT_TRUE(got.IsUndefined());
    } else {
      EXPECT_EQ(got.Real(), c.element);
    }
    EXPECT_EQ(errors.empty() ? "" : errors.only(), std::string(c.message));
  }
  Value i = 4.0;
  EXPECT_EQ(Value(a[i % 3]).Real(), 11.0);
}

// `sum += a[k]` and `a[k].Real()` read a number element where it lies; every other
// key or element (out of range, a text key, a text element, an array shared under
// copy-on-write, a key into what is no array) must give what reading the element first
// gives: the same value and the same reports.
TEST_F(CompiledArrays, AddingAnElementInPlaceGivesWhatAddingItsValueGives) {
  ErrorCapture errors;
  Value a = NewArray({Value(10.5), Value("ore"), Value()});
  Value shared = a;  // a second owner: copy-on-write is pending for a write, not a read
  ArrayOwner other(g_CurrentArrayOwner + 1);
  const Value notAnArray(4.0);
  struct Case {
    const Value& holder;
    Value key;
  };
  const Case cases[] = {
      {a, Value(0.0)}, {a, Value(0.9)},  {a, Value(1.0)},       {a, Value(2.0)},      {a, Value(3.0)},
      {a, Value(-1.0)}, {a, Value("x")}, {a, Value(int64_t{0})}, {shared, Value(0.0)}, {notAnArray, Value(0.0)},
      // Keys whose truncation is 0 or falls outside int32 (wrapping must not land in range).
      {a, Value(-0.5)}, {a, Value(std::nan(""))}, {a, Value(4294967296.0)}, {a, Value(2147483648.0)},
  };
  for (const Case& c : cases) {
    for (const Value& start : {Value(2.0), Value("gold "), Value(), Value(true)}) {
      SCOPED_TRACE(std::string(BkValue_TextInFrameArena(c.holder)) + "[" + BkValue_TextInFrameArena(c.key) + "] added to " +
                   BkValue_TextInFrameArena(start));
      Value holder = c.holder;
      errors.clear();
      Value expected = start;
      expected += Value(holder[c.key]);
      const std::vector<std::string> expectedReports = errors.messages();
      errors.clear();
      Value got = start;
      got += holder[c.key];
      EXPECT_EQ(errors.messages(), expectedReports);
      EXPECT_EQ(got.kind, expected.kind);
      EXPECT_TRUE(got == expected) << BkValue_TextInFrameArena(got) << " vs " << BkValue_TextInFrameArena(expected);

      errors.clear();
      const double expectedReal = Value(holder[c.key]).Real();
      const std::vector<std::string> expectedRealReports = errors.messages();
      errors.clear();
      const double gotReal = holder[c.key].Real();
      EXPECT_EQ(errors.messages(), expectedRealReports);
      EXPECT_TRUE(gotReal == expectedReal || (gotReal != gotReal && expectedReal != expectedReal));
    }
  }
  EXPECT_EQ(a.arr, shared.arr) << "reads copy nothing";
}

// A failed `sum += a[k]` leaves the sum as the operator leaves it and gives the element
// read for it back: guards the slow path that takes the read element over.
TEST_F(CompiledArrays, AFailedAddOfAnElementLeavesTheSumAndTheElementAsTheyWere) {
  Value a = NewArray({Value("ore"), Value(1.0)});
  SharedString* ore = Value(a[0]).str;
  const int32_t oreCount = ore->refCount;
  Value flag = true;
  Value zero = 0.0, one = 1.0;
  EXPECT_THROW(flag += a[zero], BkZVKException);
  EXPECT_EQ(flag.Kind(), KIND_REAL) << "a bool becomes a number before the add fails";
  EXPECT_EQ(flag.real, 1.0);
  EXPECT_EQ(ore->refCount, oreCount) << "the element read for the add is given back";

  Value text("dig");
  EXPECT_THROW(text += a[one], BkZVKException);
  EXPECT_STREQ(text.Text(), "dig");
  EXPECT_EQ(text.str->refCount, 1);
}

TEST_F(CompiledArrays, ArrayLengthCountsElementsOfArraysOnly) {
  EXPECT_EQ(ArrayLength(NewArray({Value(1), Value(2)})).Real(), 2.0);
  EXPECT_EQ(ArrayLength(NewArray()).Real(), 0.0);
  EXPECT_EQ(ArrayLength(Value("abc")).Real(), 0.0);
  EXPECT_EQ(ArrayLength(Value()).Real(), 0.0);
}

TEST_F(CompiledArrays, ArrayPushAppendsAsTheBuiltinDoes) {
  Value a = NewArray();
  for (Value i = 0; i < 100; ++i) ArrayPush(a, i * 2.0);
  ASSERT_EQ(ArrayLength(a).Real(), 100.0);
  for (int32_t i = 0; i < 100; ++i) ASSERT_EQ(Value(a[i]).Real(), i * 2.0) << i;
  EXPECT_TRUE(a.arr->flags & ARRAY_FLAG_GROW_BY_HALF);

  Value text("ore");
  ArrayPush(a, text);
  EXPECT_EQ(text.str->refCount, 2);
  Value inner = NewArray({Value(1)});
  ArrayPush(a, inner);
  EXPECT_EQ(Value(a[101]).arr, inner.arr) << "an array is pushed as the same array";

  // The pushed record is the one the value points at, even when another owner shares it.
  Value shared;
  {
    ArrayOwner other(0x9);
    shared = a;
    ArrayPush(shared, 1.0);
  }
  EXPECT_EQ(shared.arr, a.arr);
  EXPECT_EQ(ArrayLength(a).Real(), 103.0);
}

TEST_F(CompiledArrays, ArrayPushOntoWhatCannotTakeItIsReportedAsTheBuiltinReportsIt) {
  ErrorCapture errors;
  Value notAnArray = 3.0;
  ArrayPush(notAnArray, 1.0);
  EXPECT_EQ(errors.only(), "array_push :: argument 0 is not an array");
  errors.clear();
  Value fixed = NewArray({Value(1)});
  fixed.arr->flags |= ARRAY_FLAG_IMMUTABLE;
  ArrayPush(fixed, 2.0);
  EXPECT_EQ(errors.only(), "array_push :: argument 0 cannot be an immutable array");
  EXPECT_EQ(ArrayLength(fixed).Real(), 1.0);
}

// Regression: an array that never went through array_push grew to the exact length on
// every append, so filling it one element at a time copied it once per element.
TEST_F(CompiledArrays, FillingAnArrayOneElementAtATimeGrowsItGeometrically) {
  const auto appendByIndex = [](Value& a, const Value& v) { a[ArrayLength(a).Int()] = v; };
  const auto appendByKey = [](Value& a, const Value& v) { a[ArrayLength(a)] = v; };
  const auto push = [](Value& a, const Value& v) { ArrayPush(a, v); };
  const auto appendRuntime = [](Value& a, const Value& v) { BkValue_ArrayAppend(a, v); };
  struct Path {
    const char* name;
    void (*append)(Value&, const Value&);
  };
  const Path paths[] = {{"a[array_length(a)] = v", +appendByIndex},
                        {"a[$ array_length(a)] = v", +appendByKey},
                        {"array_push(a, v)", +push},
                        {"runtime append", +appendRuntime}};
  constexpr int kAppends = 10000;
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    Value a = NewArray();
    std::set<int32_t> capacities;
    for (int i = 0; i < kAppends; ++i) {
      path.append(a, Value(i));
      capacities.insert(a.arr->capacity);
    }
    ASSERT_EQ(a.arr->length, kAppends);
    EXPECT_LT(capacities.size(), 40u) << "each growth takes half again, so ten thousand appends grow it a few dozen times";
    EXPECT_LE(a.arr->capacity, kAppends * 3 / 2 + 1);
  }
}

}  // namespace
