// array_sort: the default orders over numbers, strings and values that cannot be
// ordered, script comparators (with truncated answers, nesting, and throwing), and the
// arguments it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "array_world.h"

using tv::Real;

namespace {

int g_comparisons = 0;

// Descending by difference: b - a.
zvk::Value ByDifferenceDescending(zvk::Self, zvk::Other, zvk::Args args) {
  ++g_comparisons;
  return args[1] - args[0];
}
// Every pair is "0.5": truncated toward zero, so equal.
zvk::Value AlwaysHalf(zvk::Self, zvk::Other, zvk::Args) {
  ++g_comparisons;
  return zvk::Value(0.5);
}
// Fails on the third comparison.
zvk::Value ThrowsOnThirdComparison(zvk::Self, zvk::Other, zvk::Args args) {
  if (++g_comparisons == 3) zvk::Throw(zvk::Value("comparator failed"));
  return args[0] - args[1];
}
// Answers 1 for every pair: no consistent order exists.
zvk::Value AlwaysAfter(zvk::Self, zvk::Other, zvk::Args) { return zvk::Value(1.0); }

// Sorts the inner array (by length) while comparing, so two sorts are in progress.
BkValue g_inner;
zvk::Value ByLengthSortingInner(zvk::Self self, zvk::Other other, zvk::Args args) {
  int32_t sort = -1;
  Function_IndexFromName("array_sort", &sort);
  zvk::Value inner(g_inner);
  zvk::Value descending(false);
  BkValue* pointers[2] = {&inner, &descending};
  zvk::Value ignored;
  CallBuiltinByIndex(self, other, &ignored, 2, sort, pointers);
  return zvk::Value(static_cast<double>(strlen(args[0].Text())) - static_cast<double>(strlen(args[1].Text())));
}

class ArraySort : public ArrayWorld {
 protected:
  void SetUp() override {
    ArrayWorld::SetUp();
    g_comparisons = 0;
  }
  // The elements' texts in a canonical order, to check a sort kept every element.
  static std::vector<std::string> Multiset(const BkValue& array) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < array.arr->length; ++i) texts.push_back(aw::Show(array.arr->elements[i]));
    std::sort(texts.begin(), texts.end());
    return texts;
  }
};

TEST_F(ArraySort, DefaultOrdersSortNumbersAndStrings) {
  const struct {
    BkValue array;
    bool ascending;
    std::string sorted;
  } cases[] = {
      {Numbers({3, 1, 2}), true, "[1,2,3]"},
      {Numbers({3, 1, 2}), false, "[3,2,1]"},
      {Numbers({5, -1, 5, 0.5, -7, 100, 3}), true, "[-7,-1,0.5,3,5,5,100]"},
      {Numbers({1, INFINITY, -INFINITY}), true, "[-inf,1,inf]"},
      {Texts({"b", "a", "B", "ab", ""}), true, "['','B','a','ab','b']"},  // byte order
      {Texts({"b", "a", "c"}), false, "['c','b','a']"},
      {Array({}), true, "[]"},
      {Numbers({4}), false, "[4]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sorted);
    tv::Owned r = Call("array_sort", {c.array, tv::Bool(c.ascending)});
    EXPECT_EQ(r.kind(), KIND_UNDEFINED);
    EXPECT_EQ(Show(c.array), c.sorted);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArraySort, ValuesWithoutAnOrderAreKeptNotLost) {
  const struct {
    BkValue array;
    bool ascending;
  } cases[] = {
      {Array({Real(2), Str("a"), Real(1), Str("b")}), true},
      {Array({Real(NAN), Real(1), Real(NAN), Real(0)}), true},
      {Array({tv::Undefined(), Real(1), tv::Undefined(), Str("x")}), false},
      {Array({tv::Struct(NewStruct()), Real(1), Numbers({1}), tv::Struct(NewStruct())}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.array));
    const std::vector<std::string> before = Multiset(c.array);
    Call("array_sort", {c.array, tv::Bool(c.ascending)});
    EXPECT_EQ(Multiset(c.array), before);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArraySort, ScriptComparatorsDecideTheOrder) {
  BkValue a = Numbers({2, 9, 4, 7});
  Call("array_sort", {a, Callback<ByDifferenceDescending>()});
  EXPECT_EQ(Show(a), "[9,7,4,2]");
  EXPECT_GT(g_comparisons, 0);

  // A comparator answering 0.5 calls every pair equal: nothing moves.
  BkValue b = Numbers({3, 1, 2});
  Call("array_sort", {b, Callback<AlwaysHalf>()});
  EXPECT_EQ(Show(b), "[3,1,2]");

  // An inconsistent comparator still leaves a permutation.
  BkValue c = Texts({"a", "b", "c", "d", "e", "f", "g"});
  const std::vector<std::string> before = Multiset(c);
  Call("array_sort", {c, Callback<AlwaysAfter>()});
  EXPECT_EQ(Multiset(c), before);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArraySort, AComparatorMaySortAnotherArray) {
  g_inner = Numbers({1, 3, 2});
  BkValue words = Texts({"ccc", "a", "bb"});
  Call("array_sort", {words, Callback<ByLengthSortingInner>()});
  EXPECT_EQ(Show(words), "['a','bb','ccc']");
  EXPECT_EQ(Show(g_inner), "[3,2,1]");
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArraySort, AThrowingComparatorLeavesTheArrayAsItWas) {
  BkValue a = Texts({"d", "b", "a", "c", "e"});
  std::string thrown;
  try {
    Call("array_sort", {a, Callback<ThrowsOnThirdComparison>()});
  } catch (const BkZVKException& e) {
    thrown = aw::Show(e.value);
  }
  EXPECT_EQ(thrown, "'comparator failed'");
  EXPECT_EQ(Show(a), "['d','b','a','c','e']");

  // The failed sort's comparator is gone: a later sort uses its own.
  g_comparisons = 100;
  BkValue b = Numbers({1, 3, 2});
  Call("array_sort", {b, Callback<ByDifferenceDescending>()});
  EXPECT_EQ(Show(b), "[3,2,1]");
}

TEST_F(ArraySort, RefusedArgumentsLeaveTheArrayUnsorted) {
  BkValue a = Numbers({2, 1});
  const struct {
    std::vector<BkValue> arguments;
    std::string message;
  } cases[] = {
      {{a, Str("up")}, "array_sort :: argument 1 is neither a method or a function"},
      {{a}, "array_sort :: argument 1 is neither a method or a function"},
      {{Real(1), tv::Bool(true)}, "array_sort :: argument 0 is not an array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    errors.clear();
    CallWith("array_sort", c.arguments);
    EXPECT_EQ(errors.only(), c.message);
  }
  EXPECT_EQ(Show(a), "[2,1]");
}

}  // namespace
