// Length queries and element access: the builtins compiled code calls for a[i], a[i][j]
// and the assignments that yield a value, with element references standing in for the
// array, the owner tag, and the wallpaper-mode check of references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "array_world.h"

using tv::Real;

namespace {

class ArrayAccess : public ArrayWorld {};

TEST_F(ArrayAccess, LengthQueriesAnswerZeroForWhatIsNotThere) {
  const BkValue rows = Array({Numbers({1, 2}), Real(7)});
  const struct {
    const char* name;
    std::vector<BkValue> arguments;
    double length;
  } cases[] = {
      {"array_length", {Numbers({1, 2, 3})}, 3},
      {"array_length", {Real(3)}, 0},
      {"array_length", {Str("abc")}, 0},
      {"array_length_1d", {Numbers({1, 2, 3})}, 3},
      {"array_height_2d", {rows}, 2},
      {"array_height_2d", {rows, Real(0)}, 0},  // only with exactly one argument
      {"array_length_2d", {rows, Real(0)}, 2},
      {"array_length_2d", {rows, Real(1)}, 0},  // element 1 is not an array
      {"array_length_2d", {rows, Real(-1)}, 0},
      {"array_length_2d", {rows, Real(2)}, 0},
      {"array_length_2d", {Real(5), Real(0)}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + Show(c.arguments[0]));
    tv::Owned r = CallWith(c.name, c.arguments);
    EXPECT_EQ(Show(r.v), Show(Real(c.length)));
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
  EXPECT_EQ(g_BuiltinEntries[IndexOf("array_length")].function, g_BuiltinEntries[IndexOf("array_length_1d")].function);
}

TEST_F(ArrayAccess, GetReadsInRangeAndNamesEveryFailure) {
  const BkValue abc = Texts({"a", "b", "c"});
  BkValue holder = abc;
  const struct {
    const char* name;
    BkValue array;
    double index;
    std::string result;
    std::string message;
  } cases[] = {
      {"array_get", abc, 1, "'b'", ""},
      {"array_get", abc, 3, "0", "array_get :: Index [3] out of range [3]"},
      // The sign bit is cleared: -1 becomes the largest index.
      {"array_get", abc, -1, "0", "array_get :: Index [2147483647] out of range [3]"},
      {"@@array_get@@", abc, -1, "0", "array_get :: Index [2147483647] out of range [3]"},
      {"array_get", Real(4), 0, "undefined", "array_get :: argument 0 is not an array 0(00000000)"},
      {"array_get", Str("x"), 0, "undefined", "array_get :: argument 0 is not an array 1(00000001)"},
      {"array_get", tv::Make(KIND_ARRAY, 0), 0, "undefined", "array_get :: takes 2 arguments"},
      // Only the internal form follows an element reference.
      {"array_get", aw::ReferenceTo(holder), 0, "undefined", "array_get :: argument 0 is not an array 3(00000003)"},
      {"@@array_get@@", aw::ReferenceTo(holder), 2, "'c'", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.index));
    errors.clear();
    tv::Owned r = Call(c.name, {c.array, Real(c.index)});
    EXPECT_EQ(Show(r.v), c.result);
    EXPECT_EQ(errors.empty() ? "" : errors.only(), c.message);
  }
}

TEST_F(ArrayAccess, GetAsReferenceTurnsTheElementIntoAnArrayToWriteThrough) {
  // a[1][0] = 'x' where a[1] holds a number: compiled code asks for a reference to a[1].
  BkValue a = Array({Real(1), Real(2)});
  tv::Owned reference = Call("@@array_get@@", {a, Real(1), tv::Bool(true)});
  ASSERT_EQ(reference.kind(), KIND_PTR);
  EXPECT_EQ(reference.v.ptr, &a.arr->elements[1]);
  EXPECT_EQ(reference.v.flags, g_ReferenceSequenceNumber);
  EXPECT_EQ(Show(a), "[1,[]]");

  Call("array_set", {reference.v, Real(0), Str("x")});
  EXPECT_EQ(Show(a), "[1,['x']]");
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArrayAccess, SetFormsStoreGrowAndYieldTheirResults) {
  const struct {
    const char* name;
    double index;
    std::string array;
    std::string result;
    std::string message;
  } cases[] = {
      {"array_set", 1, "[1,9,3]", "undefined", ""},
      {"array_set", 3, "[1,2,3,9]", "undefined", ""},  // at the length: appends
      {"array_set", 5, "[1,2,3,0,0,9]", "undefined", ""},
      {"array_set", -1, "[1,2,3]", "undefined", "array_set :: variable Index [-1] out of range [3]"},
      {"array_set_pre", 1, "[1,9,3]", "9", ""},
      {"array_set_pre", -2, "[1,2,3]", "undefined", "array_set_pre :: variable Index [-2] out of range [3]"},
      {"array_set_post", 1, "[1,9,3]", "2", ""},
      // The post form reads first, so it cannot append.
      {"array_set_post", 3, "[1,2,3]", "0", "array_set_post :: variable Index [3] out of range [3]"},
      {"array_set_post", -1, "[1,2,3]", "0", "array_set_post :: variable Index [-1] out of range [3]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.index));
    errors.clear();
    BkValue a = Numbers({1, 2, 3});
    tv::Owned r = Call(c.name, {a, Real(c.index), Real(9)});
    EXPECT_EQ(Show(a), c.array);
    EXPECT_EQ(Show(r.v), c.result);
    EXPECT_EQ(errors.empty() ? "" : errors.only(), c.message);
  }
}

TEST_F(ArrayAccess, SetFormsReportCountAndKindByWhatWasPassed) {
  BkValue a = Numbers({1});
  BkValue notArray = Real(5);
  const BkValue noRecord = tv::Make(KIND_ARRAY, 0);
  const struct {
    const char* name;
    std::vector<BkValue> arguments;
    std::vector<std::string> messages;
  } cases[] = {
      {"array_set", {a, Real(0)}, {"array_set :: takes 3 arguments"}},
      {"array_set", {Real(1), Real(0), Real(1)}, {"array_set :: argument 0 is not an array"}},
      {"array_set", {aw::ReferenceTo(a), Real(0)}, {"array_set :: argument 0 is not an array"}},
      // A reference to a non-array is judged as passed by array_set, resolved by array_set_pre.
      {"array_set", {aw::ReferenceTo(notArray), Real(0), Real(1)}, {"array_set :: argument 0 is not an array"}},
      {"array_set_pre", {a, Real(0)}, {"array_set_pre :: takes 3 arguments"}},
      {"array_set_pre", {aw::ReferenceTo(a), Real(0)}, {"array_set_pre :: takes 3 arguments"}},
      {"array_set_pre", {Str("s"), Real(0), Real(1)}, {"array_set_pre :: argument 0 is not an array"}},
      {"array_set_post", {Real(1), Real(0), Real(1)}, {"trying to index a variable which is not an array"}},
      {"array_set_2D", {a, Real(0), Real(0)}, {"array_set_2d :: takes 4 arguments"}},
      {"array_set_2D_pre", {Real(1), Real(0), Real(0), Real(0)}, {"array_set_2d_pre :: argument 0 is not an array"}},
      {"array_set_2D_post", {a, Real(0)}, {"array_set_2d_post :: takes 4 arguments"}},
      // An array value without a record: silent, except for the post form.
      {"array_set_2D", {noRecord, Real(0), Real(0), Real(0)}, {}},
      {"array_set_2D_post", {noRecord, Real(0), Real(0), Real(0)}, {"array_set_2d_post :: takes 4 arguments"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    CallWith(c.name, c.arguments);
    EXPECT_EQ(errors.messages(), c.messages);
  }
  EXPECT_EQ(Show(a), "[1]");
}

TEST_F(ArrayAccess, SetThroughAReferenceWritesTheArrayItPointsAt) {
  BkValue a = Numbers({1, 2});
  BkValue b = a;
  Call("array_set", {aw::ReferenceTo(a), Real(2), Real(3)});
  EXPECT_EQ(Show(b), "[1,2,3]") << "the same record is written, no copy";
  tv::Owned pre = Call("array_set_pre", {aw::ReferenceTo(a), Real(0), Str("p")});
  EXPECT_EQ(Show(pre.v), "'p'");
  tv::Owned post = Call("array_set_post", {aw::ReferenceTo(a), Real(0), Str("q")});
  EXPECT_EQ(Show(post.v), "'p'");
  EXPECT_EQ(Show(a), "['q',2,3]");
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArrayAccess, TwoDimensionalGetReadsARowElement) {
  BkValue rows = Array({Numbers({1, 2}), Str("row"), Texts({"x"})});
  BkValue holder = rows;
  const struct {
    std::vector<BkValue> arguments;
    std::string result;
    std::vector<std::string> messages;
  } cases[] = {
      {{rows, Real(0), Real(1)}, "2", {}},
      {{aw::ReferenceTo(holder), Real(2), Real(0)}, "'x'", {}},
      {{rows, Real(0), Real(2)}, "0", {"array_get_2d :: variable Index [2] out of range [2]"}},
      {{rows, Real(1), Real(0)}, "undefined", {"array_get_2D :: first referenced entry is not an array"}},
      // A missing row is both: the row read fails, and what it gave is no array.
      {{rows, Real(5), Real(0)},
       "undefined",
       {"array_get_2D :: first referenced entry is not an array", "array_get_2d :: variable Index [5] out of range [3]"}},
      {{rows, Real(0)}, "undefined", {"array_get_2D :: takes 3 arguments"}},
      {{Real(3), Real(0), Real(0)}, "undefined", {"array_get_2D :: argument 0 is not an array"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    errors.clear();
    tv::Owned r = CallWith("@@array_get_2D@@", c.arguments);
    EXPECT_EQ(Show(r.v), c.result);
    EXPECT_EQ(errors.messages(), c.messages);
  }
}

TEST_F(ArrayAccess, TwoDimensionalSetCreatesRowsAndYieldsByForm) {
  const struct {
    const char* name;
    double i, j;
    std::string array;
    std::string result;
    std::vector<std::string> messages;
  } cases[] = {
      {"array_set_2D", 0, 1, "[[1,9],'s']", "undefined", {}},
      // A row that is not an array becomes one (the string is released).
      {"array_set_2D", 1, 2, "[[1,2],[0,0,9]]", "undefined", {}},
      {"array_set_2D", 3, 0, "[[1,2],'s',0,[9]]", "undefined", {}},
      {"array_set_2D_pre", 0, 0, "[[9,2],'s']", "9", {}},
      {"array_set_2D_post", 0, 0, "[[9,2],'s']", "1", {}},
      {"array_set_2D_post", 0, 4, "[[1,2,0,0,9],'s']", "undefined", {}},
      {"array_set_2D", 0, -1, "[[1,2],'s']", "undefined", {"array_set_2d :: variable Index [-1] out of range [2]"}},
      {"array_set_2D_pre", 0, -1, "[[1,2],'s']", "undefined",
       {"array_set_2d_pre :: variable Index [-1] out of range [2]"}},
      {"array_set_2D_post",
       -1,
       0,
       "[[1,2],'s']",
       "undefined",
       {"array_set_2D_post :: first referenced entry is not an array",
        "array_set_2d_post :: variable Index [-1] out of range [2]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.i) + "," + std::to_string(c.j));
    errors.clear();
    BkValue a = Array({Numbers({1, 2}), Str("s")});
    tv::Owned r = Call(c.name, {a, Real(c.i), Real(c.j), Real(9)});
    EXPECT_EQ(Show(a), c.array);
    EXPECT_EQ(Show(r.v), c.result);
    EXPECT_EQ(errors.messages(), c.messages);
  }
}

TEST_F(ArrayAccess, TwoDimensionalSetWritesTheOuterArrayAsItsOwner) {
  // The outer array is shared and owned by tag 1; code with tag 2 writes a row through
  // the builtin, which switches to the outer array's tag: no copy, and tag 2 is back.
  BkValue a = Array({Numbers({1})});
  a.arr->ownerTag = 1;
  a.arr->refCount = 2;  // a second variable holds it too
  aw::OwnerTag writer(2);
  Call("array_set_2D", {a, Real(1), Real(0), Real(5)});
  EXPECT_EQ(Show(a), "[[1],[5]]") << "a copy would have left the caller's record as it was";
  EXPECT_EQ(g_CurrentArrayOwner, 2);
}

TEST_F(ArrayAccess, SetOwnerChangesTheCurrentTag) {
  aw::OwnerTag restore(0);
  tv::Owned r = Call("@@array_set_owner@@", {Real(12345)});
  EXPECT_EQ(g_CurrentArrayOwner, 12345);
  EXPECT_EQ(r.kind(), KIND_UNDEFINED);
  Call("@@array_set_owner@@", {tv::Make(KIND_INT64, 0x100000000LL)});
  EXPECT_EQ(g_CurrentArrayOwner, 0x100000000LL);
}

// In wallpaper mode a reference is good for one use: each use advances the sequence
// number, and a reference whose number is stale is refused as not an array.
TEST_F(ArrayAccess, WallpaperModeRefusesStaleReferences) {
  struct Wallpaper {
    Wallpaper() { LiveWallpaperMode = true; }
    ~Wallpaper() { LiveWallpaperMode = false; }
  } wallpaper;
  BkValue a = Numbers({1, 2});
  const BkValue reference = aw::ReferenceTo(a);
  const uint32_t before = g_ReferenceSequenceNumber;

  Call("array_set", {reference, Real(0), Real(7)});
  EXPECT_EQ(g_ReferenceSequenceNumber, before + 16);
  EXPECT_TRUE(errors.empty()) << errors.only();

  Call("array_set", {reference, Real(1), Real(8)});
  EXPECT_EQ(errors.only(), "array_set :: argument 0 is not an array");
  EXPECT_EQ(g_ReferenceSequenceNumber, before + 32);
  EXPECT_EQ(Show(a), "[7,2]");

  errors.clear();
  tv::Owned r = Call("@@array_get@@", {reference, Real(0)});
  EXPECT_EQ(errors.only(), "array_get :: argument 0 is not an array 3(00000003)");
}

}  // namespace
