// Creating, resizing and restructuring arrays: array_create(_ext), array_resize,
// array_push, array_pop, array_shift, array_insert, array_delete, array_copy,
// array_first, array_last and array_equals, with their interplay with copy-on-write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "array_world.h"

using tv::Real;

namespace {

zvk::Value TimesTwo(zvk::Self, zvk::Other, zvk::Args args) { return args[0] * 2.0; }

class ArrayStructure : public ArrayWorld {};

TEST_F(ArrayStructure, CreateFillsWithZeroOrSharesOneValue) {
  const BkValue inner = Numbers({7});
  const struct {
    std::vector<BkValue> arguments;
    std::string result;
  } cases[] = {
      {{}, "[]"},
      {{Real(3)}, "[0,0,0]"},
      {{Real(0)}, "[]"},
      {{Real(-2), Str("x")}, "[]"},
      {{Real(2.9), Str("s")}, "['s','s']"},
      {{Real(2), inner}, "[[7],[7]]"},
      {{Real(1), tv::Undefined()}, "[undefined]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    tv::Owned r = CallWith("array_create", c.arguments);
    EXPECT_EQ(Show(r.v), c.result);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArrayStructure, CreatedElementsShareAnArrayUntilOneIsWritten) {
  BkValue inner = Numbers({7});
  tv::Owned r = Call("array_create", {Real(2), inner});
  ASSERT_EQ(Show(r.v), "[[7],[7]]");
  BkValue* elements = r.v.arr->elements;
  EXPECT_EQ(elements[0].arr, inner.arr);
  EXPECT_EQ(elements[1].arr, inner.arr);

  // Another owner writes through element 0: it gets its own copy.
  aw::OwnerTag writer(99);
  *BkValue_ArrayElementForWrite(elements[0], 0) = Real(8);
  EXPECT_NE(elements[0].arr, elements[1].arr);
  EXPECT_EQ(Show(r.v), "[[8],[7]]");
  EXPECT_EQ(Show(inner), "[7]");
}

TEST_F(ArrayStructure, CreateExtStoresEachCallbackResult) {
  int32_t arrayLength = IndexOf("array_length");
  const struct {
    std::vector<BkValue> arguments;
    std::string result;
    std::string message;
  } cases[] = {
      {{Real(3), Callback<TimesTwo>()}, "[0,2,4]", ""},
      {{Real(0), Callback<TimesTwo>()}, "[]", ""},
      // A builtin's function index is callable too: array_length of a number is 0.
      {{Real(2), Real(arrayLength)}, "[0,0]", ""},
      {{Real(3), Str("f")}, "[]", "array_create_ext :: argument 1 is neither a method or a function"},
      {{Real(3)}, "[]", "array_create_ext :: argument 1 is neither a method or a function"},
      {{}, "[]", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result + " " + c.message);
    errors.clear();
    tv::Owned r = CallWith("array_create_ext", c.arguments);
    EXPECT_EQ(Show(r.v), c.result);
    EXPECT_EQ(errors.empty() ? "" : errors.only(), c.message);
  }
}

TEST_F(ArrayStructure, ResizeShrinksReleasingAndGrowsWithZeros) {
  const struct {
    std::vector<const char*> texts;
    double length;
    std::string result;
  } cases[] = {
      {{"a", "b"}, 4, "['a','b',0,0]"},
      {{"a", "b", "c"}, 1, "['a']"},
      {{"a"}, -1, "[]"},
      {{}, 0, "[]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    BkValue a = Array({});
    for (const char* t : c.texts) BkValue_ArrayAppend(a, Str(t));
    tv::Owned r = Call("array_resize", {a, Real(c.length)});
    EXPECT_EQ(Show(a), c.result);
    EXPECT_EQ(r.kind(), KIND_UNDEFINED);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArrayStructure, ResizeWithinTheCapacityExposesWhatRemovalsLeft) {
  BkValue a = Numbers({1, 2, 3, 4, 5});
  Call("array_pop", {a});                         // slot 4: undefined
  Call("array_delete", {a, Real(1), Real(1)});    // slots move down, slot 3 zeroed
  Call("array_shift", {a});                       // slot 2: unset
  EXPECT_EQ(Show(a), "[3,4]");
  Call("array_resize", {a, Real(5)});
  EXPECT_EQ(Show(a), "[3,4,unset,0,undefined]");
}

TEST_F(ArrayStructure, PushPopAndShiftWorkAtTheEnds) {
  BkValue a = Array({});
  Call("array_push", {a, Real(1), Str("two"), Real(3)});
  EXPECT_EQ(Show(a), "[1,'two',3]");
  EXPECT_TRUE(a.arr->flags & ARRAY_FLAG_GROW_BY_HALF);
  Call("array_push", {a});
  EXPECT_EQ(Show(a), "[1,'two',3]");

  const struct {
    const char* name;
    std::string result;
    std::string left;
  } steps[] = {
      {"array_pop", "3", "[1,'two']"},
      {"array_shift", "1", "['two']"},
      {"array_shift", "'two'", "[]"},
      {"array_pop", "undefined", "[]"},
      {"array_shift", "undefined", "[]"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    tv::Owned r = Call(s.name, {a});
    EXPECT_EQ(Show(r.v), s.result);
    EXPECT_EQ(Show(a), s.left);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArrayStructure, PushGrowsTheCapacityByHalf) {
  BkValue a = Numbers({1, 2, 3, 4});
  ASSERT_EQ(a.arr->capacity, 4);
  Call("array_push", {a, Real(5)});
  EXPECT_EQ(a.arr->capacity, 6);
  Call("array_push", {a, Real(6), Real(7), Real(8)});
  EXPECT_EQ(a.arr->length, 8);
  EXPECT_EQ(a.arr->capacity, 9);
}

// The builtins that change an array change the record the caller passed, even when
// another owner shares it: they write as the array's owner.
TEST_F(ArrayStructure, WritingBuiltinsChangeASharedArrayInPlace) {
  BkValue a = Numbers({3, 1, 2});
  a.arr->ownerTag = 1;
  a.arr->refCount = 2;
  aw::OwnerTag other(2);
  Call("array_push", {a, Real(4)});
  Call("array_insert", {a, Real(0), Real(0)});
  Call("array_sort", {a, tv::Bool(true)});
  EXPECT_EQ(Show(a), "[0,1,2,3,4]");
  EXPECT_EQ(a.arr->ownerTag, 1);
  EXPECT_EQ(g_CurrentArrayOwner, 2);
}

TEST_F(ArrayStructure, InsertPlacesValuesAtCountedIndices) {
  const struct {
    double index;
    std::vector<const char*> values;
    std::string result;
  } cases[] = {
      {-1, {"x"}, "['a','b','x','c']"},
      {0, {"x"}, "['x','a','b','c']"},
      {3, {"x"}, "['a','b','c','x']"},
      {-10, {"x"}, "['x','a','b','c']"},  // raised to -length
      {1, {"x", "y"}, "['a','x','y','b','c']"},
      {5, {"x"}, "['a','b','c',0,0,'x']"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    BkValue a = Texts({"a", "b", "c"});
    std::vector<BkValue> arguments = {a, Real(c.index)};
    for (const char* v : c.values) arguments.push_back(Str(v));
    CallWith("array_insert", arguments);
    EXPECT_EQ(Show(a), c.result);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();

  BkValue a = Texts({"a"});
  Call("array_insert", {a, Real(0)});
  EXPECT_EQ(errors.only(), "array_insert :: takes at least 3 arguments.");
  EXPECT_EQ(Show(a), "['a']");
}

TEST_F(ArrayStructure, DeleteRemovesForwardsOrBackwards) {
  const struct {
    double index, count;
    std::string result;
    bool warned;
  } cases[] = {
      {1, 2, "['a','d']", false},
      {-1, 1, "['a','b','c']", false},
      {2, -2, "['a','d']", false},
      {0, 10, "[]", false},
      {3, -10, "[]", false},
      {1, 0, "['a','b','c','d']", false},
      {1.9, 1.9, "['a','c','d']", false},
      {4, 1, "['a','b','c','d']", true},
      {-5, 1, "['a','b','c','d']", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.count));
    console->text.clear();
    BkValue a = Texts({"a", "b", "c", "d"});
    Call("array_delete", {a, Real(c.index), Real(c.count)});
    EXPECT_EQ(Show(a), c.result);
    EXPECT_EQ(Console().find("array_delete :: index is not within the array bounds.\n") != std::string::npos, c.warned);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();

  BkValue a = Texts({"a"});
  Call("array_delete", {a, Real(0)});
  EXPECT_EQ(errors.only(), "array_delete :: takes 3 arguments.");
}

TEST_F(ArrayStructure, CopyWalksTheSourceAndGrowsTheDestination) {
  const struct {
    std::string destination;
    double at, from, length;
    std::string result;
  } cases[] = {
      {"", 0, 2, -3, "['c','b','a']"},
      {"", 0, 0, 3, "['a','b','c']"},
      {"xy", 1, 1, 2, "['x','b','c']"},
      {"xy", 4, 0, 1, "['x','y',0,0,'a']"},
      {"xy", -1, 0, 2, "['x','a','b']"},   // counted from the destination's end
      {"xy", -9, 0, 1, "['a','y']"},       // at least 0
      {"xy", 0, -1, 5, "['c','y']"},       // the source start counts from its end
      {"xy", 0, 0, 0, "['x','y']"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    BkValue destination = Array({});
    for (char ch : c.destination) BkValue_ArrayAppend(destination, Str(std::string(1, ch).c_str()));
    BkValue source = Texts({"a", "b", "c"});
    Call("array_copy", {destination, Real(c.at), source, Real(c.from), Real(c.length)});
    EXPECT_EQ(Show(destination), c.result);
    EXPECT_EQ(Show(source), "['a','b','c']");
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArrayStructure, CopyWithinOneArrayReadsBeforeItWrites) {
  const struct {
    double at, from, length;
    std::string result;
  } cases[] = {
      {1, 0, 3, "['a','a','b','c']"},
      {0, 1, 3, "['b','c','d','d']"},
      {0, 3, -4, "['d','c','b','a']"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    BkValue a = Texts({"a", "b", "c", "d"});
    Call("array_copy", {a, Real(c.at), a, Real(c.from), Real(c.length)});
    EXPECT_EQ(Show(a), c.result);
  }
}

TEST_F(ArrayStructure, CopyReportsItsCountAndRefusedArrays) {
  BkValue a = Numbers({1});
  Call("array_copy", {a, Real(0), a, Real(0)});
  EXPECT_EQ(errors.only(), "array_copy :: takes 5 arguments");
  errors.clear();
  Call("array_copy", {Real(1), Real(0), a, Real(0), Real(1)});
  EXPECT_EQ(errors.only(), "array_copy :: argument 0 is not an array");
  errors.clear();
  Call("array_copy", {a, Real(0), Str("s"), Real(0), Real(1)});
  EXPECT_EQ(errors.only(), "array_copy :: argument 2 is not an array");
  EXPECT_EQ(Show(a), "[1]");
}

TEST_F(ArrayStructure, FirstAndLastCopyTheEnds) {
  BkValue a = Texts({"a", "b"});
  EXPECT_EQ(Show(Call("array_first", {a}).v), "'a'");
  EXPECT_EQ(Show(Call("array_last", {a}).v), "'b'");
  EXPECT_EQ(Show(Call("array_first", {Array({})}).v), "undefined");
  EXPECT_EQ(Show(Call("array_last", {Array({})}).v), "undefined");
  EXPECT_TRUE(errors.empty()) << errors.only();
  EXPECT_EQ(Show(Call("array_last", {Real(1)}).v), "undefined");
  EXPECT_EQ(errors.only(), "array_last :: argument 0 is not an array");
}

TEST_F(ArrayStructure, EqualsComparesDeeplyWithTheEpsilon) {
  const struct {
    BkValue a, b;
    bool equal;
  } cases[] = {
      {Numbers({1, 2}), Numbers({1, 2}), true},
      {Numbers({1, 2}), Numbers({1, 2, 3}), false},
      {Numbers({1}), Numbers({1.000001}), true},
      {Numbers({1}), Numbers({1.1}), false},
      {Array({Real(1), Texts({"x"})}), Array({Real(1), Texts({"x"})}), true},
      {Array({Real(1), Texts({"x"})}), Array({Real(1), Texts({"y"})}), false},
      {Numbers({NAN}), Numbers({NAN}), false},
      {Array({}), Array({}), true},
      {Array({}), tv::Make(KIND_ARRAY, 0), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.a) + " vs " + Show(c.b));
    EXPECT_EQ(Show(Call("array_equals", {c.a, c.b}).v), c.equal ? "true" : "false");
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArrayStructure, EqualsOfSelfContainingArraysEnds) {
  BkValue a = Numbers({1});
  BkValue b = Numbers({1});
  BkValue_ArrayAppend(a, a);
  BkValue_ArrayAppend(b, b);
  EXPECT_EQ(Show(Call("array_equals", {a, b}).v), "true");
  BkValue_ArrayAppend(b, Real(2));
  EXPECT_EQ(Show(Call("array_equals", {a, b}).v), "false");
}

TEST_F(ArrayStructure, EqualsReportsTheCountButStillCompares) {
  const BkValue a = Numbers({1});
  EXPECT_EQ(Show(Call("array_equals", {a, a, a}).v), "true");
  EXPECT_EQ(errors.only(), "array_equals :: takes 2 arguments");
  errors.clear();
  EXPECT_EQ(Show(Call("array_equals", {a}).v), "false");
  EXPECT_EQ(errors.only(), "array_equals :: takes 2 arguments");
  errors.clear();
  EXPECT_EQ(Show(Call("array_equals", {a, Real(1)}).v), "false");
  EXPECT_EQ(errors.only(), "array_equals :: argument 1 is not an array");
}

TEST_F(ArrayStructure, ImmutableArraysAreReadButNotWritten) {
  BkValue a = Numbers({1, 2});
  a.arr->flags |= ARRAY_FLAG_IMMUTABLE;
  for (const char* name : {"array_push", "array_pop", "array_shift", "array_resize", "array_sort"}) {
    SCOPED_TRACE(name);
    errors.clear();
    Call(name, {a, Real(0)});
    EXPECT_EQ(errors.only(), std::string(name) + " :: argument 0 cannot be an immutable array");
  }
  EXPECT_EQ(Show(a), "[1,2]");
  errors.clear();
  EXPECT_EQ(Show(Call("array_last", {a}).v), "2");
  EXPECT_TRUE(errors.empty()) << errors.only();
}

}  // namespace
