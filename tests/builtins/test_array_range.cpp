// The range builtins without callbacks: the offset and length rule and its bounds
// warning, searching, reversal, shuffling and the set operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "array_world.h"

using tv::Real;

namespace {

zvk::Value Yes(zvk::Self, zvk::Other, zvk::Args) { return zvk::Value(true); }

class ArrayRange : public ArrayWorld {};

// array_unique over distinct elements returns exactly the visited elements, in walking
// order, so it shows the rule directly.
TEST_F(ArrayRange, OffsetAndLengthChooseStartCountAndDirection) {
  const struct {
    std::vector<double> range;  // offset, then length; absent ones default
    std::string visited;
    bool warned;
  } cases[] = {
      {{}, "[0,1,2,3,4]", false},
      {{2}, "[2,3,4]", false},
      {{2, 2}, "[2,3]", false},
      {{-1}, "[4]", false},
      {{-2, -2}, "[3,2]", false},
      {{4, -10}, "[4,3,2,1,0]", false},
      {{0, -1}, "[0]", false},
      {{1.5, 2.7}, "[1,2]", false},
      {{3, 0}, "[]", false},
      {{NAN, 2}, "[0,1]", false},
      {{0, NAN}, "[]", false},
      {{0, INFINITY}, "[0,1,2,3,4]", false},
      {{4, -INFINITY}, "[4,3,2,1,0]", false},
      {{5}, "[]", true},
      {{-6}, "[]", true},
      {{INFINITY}, "[]", true},
  };
  for (const auto& c : cases) {
    std::vector<BkValue> arguments = {Numbers({0, 1, 2, 3, 4})};
    for (double d : c.range) arguments.push_back(Real(d));
    SCOPED_TRACE(c.visited);
    console->text.clear();
    tv::Owned r = CallWith("array_unique", arguments);
    EXPECT_EQ(Show(r.v), c.visited);
    EXPECT_EQ(Console().find("array_unique :: index is not within the array bounds.\n") != std::string::npos, c.warned);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArrayRange, EmptyArrayVisitsNothingAndOnlyANonZeroOffsetWarns) {
  tv::Owned r = Call("array_unique", {Array({}), Real(0), Real(5)});
  EXPECT_EQ(Show(r.v), "[]");
  EXPECT_EQ(Console(), "");
  Call("array_unique", {Array({}), Real(-1)});
  EXPECT_NE(Console().find("array_unique :: index is not within the array bounds."), std::string::npos);
}

TEST_F(ArrayRange, EveryRangeBuiltinWarnsUnderItsName) {
  const BkValue yes = Callback<Yes>();
  const struct {
    const char* name;
    const char* warning;
    std::vector<BkValue> leading;  // the arguments before the offset
    std::string result;            // what the builtin returns after the warning
  } cases[] = {
      {"array_all", "array_all", {yes}, "false"},
      {"array_any", "array_any", {yes}, "false"},
      {"array_contains", "array_contains", {Real(1)}, "false"},
      {"array_contains_ext", "array_contains_ext", {Numbers({1}), tv::Bool(false)}, "false"},
      {"array_copy_while", "array_copy_while", {yes}, "[]"},
      {"array_filter", "array_filter", {yes}, "[]"},
      {"array_filter_ext", "array_filter_ext", {yes}, "0"},
      {"array_find_index", "array_find_index", {yes}, "-1"},
      {"array_foreach", "array_for_each", {yes}, "undefined"},
      {"array_get_index", "array_get_index", {Real(1)}, "-1"},
      {"array_map", "array_map", {yes}, "[]"},
      {"array_map_ext", "array_map_ext", {yes}, "0"},
      {"array_reverse", "array_reverse", {}, "[]"},
      {"array_reverse_ext", "array_reverse_ext", {}, "0"},
      {"array_shuffle", "array_shuffle", {}, "undefined"},
      {"array_shuffle_ext", "array_shuffle_ext", {}, "undefined"},
      {"array_unique", "array_unique", {}, "[]"},
      {"array_unique_ext", "array_unique_ext", {}, "0"},
      {"array_reduce", "array_reduce", {yes, Real(0)}, "undefined"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    console->text.clear();
    BkValue a = Numbers({1, 2, 3});
    std::vector<BkValue> arguments = {a};
    arguments.insert(arguments.end(), c.leading.begin(), c.leading.end());
    arguments.push_back(Real(3));
    tv::Owned r = CallWith(c.name, arguments);
    const std::string line = std::string(c.warning) + " :: index is not within the array bounds.\n";
    EXPECT_NE(Console().find(line), std::string::npos) << Console();
    // array_reduce prints its line on the console as it is, not as a script warning.
    EXPECT_EQ(Console().rfind("Warning! - ", 0) == 0, std::string(c.name) != "array_reduce") << Console();
    EXPECT_EQ(Show(r.v), c.result);
    EXPECT_EQ(Show(a), "[1,2,3]");
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArrayRange, SearchFindsEqualValuesWithinTheRange) {
  const BkValue one22 = Numbers({1, 2, 2});
  const struct {
    const char* name;
    std::vector<BkValue> arguments;
    std::string result;
  } cases[] = {
      {"array_get_index", {one22, Real(2)}, "1"},
      {"array_get_index", {one22, Real(2), Real(-1), Real(-3)}, "2"},
      {"array_get_index", {one22, Real(5)}, "-1"},
      {"array_get_index", {one22, tv::Int32(2)}, "1"},  // equality, not identity
      {"array_get_index", {Texts({"a", "b"}), Str("b")}, "1"},
      {"array_contains", {Numbers({1}), Real(1.000001)}, "true"},
      {"array_contains", {Numbers({1}), Real(1.1)}, "false"},
      {"array_contains", {Numbers({1, 2, 3}), Real(1), Real(1)}, "false"},
      {"array_contains", {Array({}), Real(1)}, "false"},
      {"array_contains_ext", {Numbers({1, 2}), Array({})}, "true"},
      {"array_contains_ext", {Numbers({1, 2}), Numbers({5, 2})}, "true"},
      {"array_contains_ext", {Numbers({1, 2}), Numbers({5, 6})}, "false"},
      {"array_contains_ext", {Numbers({1, 1}), Numbers({1, 2}), tv::Bool(true)}, "true"},
      {"array_contains_ext", {Numbers({1, 3}), Numbers({1, 2}), tv::Bool(true)}, "false"},
      {"array_contains_ext", {Numbers({1, 2, 3}), Numbers({1, 2}), tv::Bool(true), Real(1)}, "false"},
      {"array_contains_ext", {Array({}), Numbers({1})}, "false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + Show(c.arguments[0]) + " " + Show(c.arguments[1]));
    EXPECT_EQ(Show(CallWith(c.name, c.arguments).v), c.result);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArrayRange, ReverseBuildsOrExchangesTheVisitedElements) {
  const struct {
    const char* name;
    std::vector<double> range;
    std::string result;
    std::string array;
  } cases[] = {
      {"array_reverse", {}, "[5,4,3,2,1]", "[1,2,3,4,5]"},
      {"array_reverse", {1, 3}, "[4,3,2]", "[1,2,3,4,5]"},
      {"array_reverse", {3, -2}, "[3,4]", "[1,2,3,4,5]"},
      {"array_reverse_ext", {}, "5", "[5,4,3,2,1]"},
      {"array_reverse_ext", {1, 3}, "3", "[1,4,3,2,5]"},
      {"array_reverse_ext", {3, -4}, "4", "[4,3,2,1,5]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.result);
    BkValue a = Numbers({1, 2, 3, 4, 5});
    std::vector<BkValue> arguments = {a};
    for (double d : c.range) arguments.push_back(Real(d));
    EXPECT_EQ(Show(CallWith(c.name, arguments).v), c.result);
    EXPECT_EQ(Show(a), c.array);
  }
}

std::string Sorted(const BkValue& array) {
  std::vector<double> values;
  for (int32_t i = 0; i < array.arr->length; ++i) values.push_back(array.arr->elements[i].real);
  std::sort(values.begin(), values.end());
  std::string text;
  for (double v : values) text += std::to_string(static_cast<int>(v)) + " ";
  return text;
}

TEST_F(ArrayRange, ShuffleKeepsTheVisitedElementsAndRepeatsFromASeed) {
  BkValue a = Numbers({1, 2, 3, 4, 5, 6, 7, 8});
  a.arr->refCount = 3;
  Random_SetSeed(77);
  tv::Owned first = Call("array_shuffle", {a});
  Random_SetSeed(77);
  tv::Owned second = Call("array_shuffle", {a});
  EXPECT_EQ(Sorted(first.v), "1 2 3 4 5 6 7 8 ");
  EXPECT_EQ(Show(first.v), Show(second.v));
  EXPECT_NE(Show(first.v), Show(a)) << "eight elements, 64 swaps: some change";
  EXPECT_EQ(Show(a), "[1,2,3,4,5,6,7,8]");
  EXPECT_EQ(a.arr->refCount, 3) << "a copy made for the result takes no user away";

  // The copy holds the visited range in ascending order before it is shuffled.
  tv::Owned tail = Call("array_shuffle", {Numbers({1, 2, 3, 4}), Real(3), Real(-2)});
  EXPECT_EQ(Sorted(tail.v), "3 4 ");

  Random_SetSeed(77);
  tv::Owned in = Call("array_shuffle_ext", {a});
  EXPECT_EQ(in.kind(), KIND_UNDEFINED);
  EXPECT_EQ(Show(a), Show(first.v)) << "the same draws shuffle in place";

  BkValue b = Numbers({1, 2, 3, 4, 5, 6});
  Call("array_shuffle_ext", {b, Real(2), Real(2)});
  EXPECT_TRUE(Show(b) == "[1,2,3,4,5,6]" || Show(b) == "[1,2,4,3,5,6]") << Show(b);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArrayRange, SetOperationsUseHashIdentity) {
  const struct {
    const char* name;
    std::vector<BkValue> arguments;
    std::string result;
  } cases[] = {
      {"array_unique", {Array({Real(1), Str("1"), Real(1), Real(2)})}, "[1,'1',2]"},
      {"array_unique", {Array({Real(1), tv::Int32(1), Real(0), Real(-0.0)})}, "[1,i32:1,0,0]"},
      {"array_unique", {Array({Str("a"), Str("a")})}, "['a']"},
      {"array_unique", {Numbers({1, 2, 1, 3}), Real(3), Real(-4)}, "[3,1,2]"},
      {"array_union", {Numbers({1, 2}), Numbers({2, 3})}, "[1,2,3]"},
      {"array_union", {Numbers({1, 1}), Array({}), Numbers({3, 1})}, "[1,3]"},
      {"array_intersection", {Numbers({1, 2, 2, 3}), Numbers({2, 3, 4})}, "[2,3]"},
      {"array_intersection", {Numbers({1, 2, 3}), Numbers({3, 2}), Numbers({2})}, "[2]"},
      {"array_intersection", {Numbers({1, 2}), Array({})}, "[]"},
      {"array_concat", {Numbers({1}), Array({}), Texts({"a", "b"})}, "[1,'a','b']"},
      {"array_concat", {Array({}), Array({})}, "[]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.result);
    EXPECT_EQ(Show(CallWith(c.name, c.arguments).v), c.result);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArrayRange, UniqueExtWritesFirstOccurrencesBack) {
  const struct {
    std::vector<double> range;
    std::string result;
    std::string array;
  } cases[] = {
      {{}, "3", "[1,2,3,2,3,3]"},
      {{5, -6}, "3", "[1,1,2,1,2,3]"},
      {{2, 3}, "2", "[1,1,2,3,3,3]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.array);
    BkValue a = Numbers({1, 1, 2, 2, 3, 3});
    std::vector<BkValue> arguments = {a};
    for (double d : c.range) arguments.push_back(Real(d));
    EXPECT_EQ(Show(CallWith("array_unique_ext", arguments).v), c.result);
    EXPECT_EQ(Show(a), c.array);
  }
}

TEST_F(ArrayRange, SetOperationsNeedTwoArrays) {
  const BkValue a = Numbers({1, 2});
  const struct {
    const char* name;
    std::vector<BkValue> arguments;
    std::string message;
  } cases[] = {
      {"array_concat", {a}, "array_concat :: needs at least 2 arguments to operate on"},
      {"array_union", {a}, "array_union :: needs at least 2 arguments to operate on"},
      {"array_intersection", {}, "array_intersection :: needs at least 2 arguments to operate on"},
      {"array_concat", {a, Real(1)}, "array_concat :: argument 1 is not an array"},
      {"array_union", {a, a, Str("x")}, "array_union :: argument 2 is not an array"},
      {"array_intersection", {Real(1), a}, "array_intersection :: argument 0 is not an array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    errors.clear();
    tv::Owned r = CallWith(c.name, c.arguments);
    EXPECT_EQ(Show(r.v), "[]");
    EXPECT_EQ(errors.only(), c.message);
  }
}

}  // namespace
