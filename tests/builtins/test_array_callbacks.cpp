// The builtins that call a script callback per element: what each passes and returns,
// the self the callback sees, a callback that changes the array under the walk, and a
// callback that throws (the exception leaves the builtin, the array stays consistent,
// nothing leaks: the fixture's teardown and the sanitizers check the last two).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "array_world.h"

using tv::Real;

namespace {

// The calls a callback received, as "element@index" (or "acc+element@index").
std::vector<std::string> g_calls;

std::string Shown(const BkValue& v) { return aw::Show(v); }

zvk::Value IsEven(zvk::Self, zvk::Other, zvk::Args args) {
  g_calls.push_back(Shown(args[0]) + "@" + Shown(args[1]));
  return zvk::Value(static_cast<int64_t>(args[0].Real()) % 2 == 0);
}
zvk::Value Square(zvk::Self, zvk::Other, zvk::Args args) {
  g_calls.push_back(Shown(args[0]) + "@" + Shown(args[1]));
  return args[0] * args[0];
}
zvk::Value Sum(zvk::Self, zvk::Other, zvk::Args args) {
  g_calls.push_back(Shown(args[0]) + "+" + Shown(args[1]) + "@" + Shown(args[2]));
  return args[0] + args[1];
}
// Throw a string when they reach index 1 (a script exception, as `throw` makes one);
// before that they answer true or false, so every builtin walks on to index 1.
zvk::Value ThrowAtOne(const zvk::Args& args, bool answer) {
  const BkValue& index = args[args.Count() - 1];
  if (index.real == 1) zvk::Throw(zvk::Value("callback failed"));
  return zvk::Value(answer);
}
zvk::Value TrueThenThrow(zvk::Self, zvk::Other, zvk::Args args) { return ThrowAtOne(args, true); }
zvk::Value FalseThenThrow(zvk::Self, zvk::Other, zvk::Args args) { return ThrowAtOne(args, false); }
// Overwrites its own arguments, as a script may: the builtin's copies must survive it.
zvk::Value OverwritesArguments(zvk::Self, zvk::Other, zvk::Args args) {
  for (int i = 0; i < args.Count(); ++i) BkValue_Assign(*args.Pointers()[i], zvk::Value("replaced"));
  return zvk::Value(true);
}
BkValue g_walked;  // the array a callback shrinks
zvk::Value PopsTheArray(zvk::Self self, zvk::Other other, zvk::Args args) {
  g_calls.push_back(Shown(args[0]) + "@" + Shown(args[1]));
  BkValue value = g_walked;
  BkValue* pointer = &value;
  BkValue result;
  BkValue_SetUndefined(result);
  int32_t pop = -1;
  Function_IndexFromName("array_pop", &pop);
  CallBuiltinByIndex(self, other, &result, 1, pop, &pointer);
  BkValue_Free(result);
  return zvk::Value(true);
}
BkObjectBase* g_seenSelf = nullptr;
BkObjectBase* g_seenOther = nullptr;
zvk::Value RecordsSelf(zvk::Self self, zvk::Other other, zvk::Args) {
  g_seenSelf = self.Object();
  g_seenOther = other.Object();
  return zvk::Value(true);
}

class ArrayCallbacks : public ArrayWorld {
 protected:
  void SetUp() override {
    ArrayWorld::SetUp();
    g_calls.clear();
  }
};

TEST_F(ArrayCallbacks, EachBuiltinPassesElementAndIndexAndUsesTheResult) {
  const BkValue isEven = Callback<IsEven>();
  const BkValue square = Callback<Square>();
  const struct {
    const char* name;
    std::vector<BkValue> extra;  // after the array and callback
    std::string result;
    std::string array;  // the array afterwards
    std::vector<std::string> calls;
  } cases[] = {
      {"array_find_index", {}, "1", "[1,2,3,4]", {"1@0", "2@1"}},
      {"array_find_index", {Real(-1), Real(-4)}, "3", "[1,2,3,4]", {"4@3"}},
      {"array_any", {}, "true", "[1,2,3,4]", {"1@0", "2@1"}},
      {"array_all", {}, "false", "[1,2,3,4]", {"1@0"}},
      {"array_all", {Real(1), Real(1)}, "true", "[1,2,3,4]", {"2@1"}},
      {"array_foreach", {Real(2)}, "undefined", "[1,2,3,4]", {"3@2", "4@3"}},
      {"array_filter", {}, "[2,4]", "[1,2,3,4]", {"1@0", "2@1", "3@2", "4@3"}},
      {"array_filter", {Real(3), Real(-4)}, "[4,2]", "[1,2,3,4]", {"4@3", "3@2", "2@1", "1@0"}},
      {"array_filter_ext", {}, "2", "[2,4,3,4]", {"1@0", "2@1", "3@2", "4@3"}},
      {"array_filter_ext", {Real(3), Real(-4)}, "2", "[1,2,2,4]", {"4@3", "3@2", "2@1", "1@0"}},
      {"array_copy_while", {}, "[]", "[1,2,3,4]", {"1@0"}},
      {"array_copy_while", {Real(1)}, "[2]", "[1,2,3,4]", {"2@1", "3@2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.result);
    g_calls.clear();
    BkValue a = Numbers({1, 2, 3, 4});
    std::vector<BkValue> arguments = {a, isEven};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(Show(CallWith(c.name, arguments).v), c.result);
    EXPECT_EQ(Show(a), c.array);
    EXPECT_EQ(g_calls, c.calls);
  }

  const struct {
    const char* name;
    std::vector<BkValue> extra;
    std::string result;
    std::string array;
  } maps[] = {
      {"array_map", {}, "[1,4,9]", "[1,2,3]"},
      {"array_map", {Real(1), Real(2)}, "[4,9]", "[1,2,3]"},
      {"array_map", {Real(-1), Real(-2)}, "[9,4]", "[1,2,3]"},
      {"array_map_ext", {}, "3", "[1,4,9]"},
      {"array_map_ext", {Real(1), Real(-5)}, "2", "[1,4,3]"},
  };
  for (const auto& c : maps) {
    SCOPED_TRACE(std::string(c.name) + " " + c.result);
    BkValue a = Numbers({1, 2, 3});
    std::vector<BkValue> arguments = {a, square};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(Show(CallWith(c.name, arguments).v), c.result);
    EXPECT_EQ(Show(a), c.array);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArrayCallbacks, EmptyRangesGiveEachBuiltinsStartingResult) {
  const BkValue isEven = Callback<IsEven>();
  const struct {
    const char* name;
    std::string result;
  } cases[] = {
      {"array_find_index", "-1"}, {"array_any", "false"},    {"array_all", "true"},     {"array_foreach", "undefined"},
      {"array_filter", "[]"},     {"array_filter_ext", "0"}, {"array_map", "[]"},       {"array_map_ext", "0"},
      {"array_copy_while", "[]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Show(Call(c.name, {Array({}), isEven}).v), c.result);
  }
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ArrayCallbacks, ReduceFoldsFromTheInitialValueOrTheFirstElement) {
  const BkValue sum = Callback<Sum>();
  const struct {
    std::vector<BkValue> arguments;
    std::string result;
    std::vector<std::string> calls;
    std::string message;
  } cases[] = {
      {{Numbers({1, 2, 3}), sum}, "6", {"1+2@1", "3+3@2"}, ""},
      {{Numbers({1, 2, 3}), sum, Real(10)}, "16", {"10+1@0", "11+2@1", "13+3@2"}, ""},
      {{Numbers({1, 2, 3}), sum, Real(0), Real(2), Real(-2)}, "5", {"0+3@2", "3+2@1"}, ""},
      {{Texts({"a", "b"}), sum, Str(">")}, "'>ab'", {"'>'+'a'@0", "'>a'+'b'@1"}, ""},
      {{Array({}), sum, Real(7)}, "7", {}, ""},
      {{Array({}), sum}, "undefined", {}, "array_reduce :: called with both empty array and no initial value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    g_calls.clear();
    errors.clear();
    EXPECT_EQ(Show(CallWith("array_reduce", c.arguments).v), c.result);
    EXPECT_EQ(g_calls, c.calls);
    EXPECT_EQ(errors.empty() ? "" : errors.only(), c.message);
  }
}

TEST_F(ArrayCallbacks, CallbacksRunWithTheCallersSelfAndOther) {
  BkObjectBase* self = NewStruct();
  BkObjectBase* other = NewStruct();
  Call("array_foreach", {Numbers({1}), Callback<RecordsSelf>()}, self, other);
  EXPECT_EQ(g_seenSelf, self);
  EXPECT_EQ(g_seenOther, other);

  // A bound method runs with its own self.
  BkObjectBase* bound = NewStruct();
  Call("array_any", {Numbers({1}), Callback<RecordsSelf>(bound)}, self, other);
  EXPECT_EQ(g_seenSelf, bound);
}

TEST_F(ArrayCallbacks, MapNeedsTwoArgumentsAndCallbacksMustBeCallable) {
  tv::Owned r = Call("array_map", {Numbers({1})});
  EXPECT_EQ(Show(r.v), "[]");
  EXPECT_EQ(errors.only(), "array_map : requires at least 2 arguments");
  for (const char* name : {"array_find_index", "array_any", "array_filter", "array_reduce", "array_copy_while"}) {
    SCOPED_TRACE(name);
    errors.clear();
    Call(name, {Numbers({1}), tv::Struct(NewStruct())});
    EXPECT_EQ(errors.only(), std::string(name) + " :: argument 1 is neither a method or a function");
  }
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(ArrayCallbacks, ArgumentsACallbackOverwritesAreItsOwn) {
  BkValue a = Texts({"x", "y"});
  tv::Owned mapped = Call("array_filter", {a, Callback<OverwritesArguments>()});
  EXPECT_EQ(Show(mapped.v), "['x','y']");
  tv::Owned reduced = Call("array_reduce", {a, Callback<OverwritesArguments>(), Str("start")});
  EXPECT_EQ(Show(reduced.v), "true");
  EXPECT_EQ(Show(a), "['x','y']");
}

// Regression guard: the walk used to read elements past the end of an array that its
// callback had shrunk.
TEST_F(ArrayCallbacks, AWalkStopsWhereTheCallbackShrankTheArray) {
  g_walked = Texts({"a", "b", "c", "d"});
  Call("array_foreach", {g_walked, Callback<PopsTheArray>()});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"'a'@0", "'b'@1"}));
  EXPECT_EQ(Show(g_walked), "['a','b']");

  g_calls.clear();
  g_walked = Texts({"a", "b", "c"});
  tv::Owned kept = Call("array_filter", {g_walked, Callback<PopsTheArray>(), Real(2), Real(-3)});
  // Walking backwards, each index is still there when its turn comes.
  EXPECT_EQ(Show(kept.v), "['c','b','a']");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"'c'@2", "'b'@1", "'a'@0"}));
  EXPECT_EQ(Show(g_walked), "[]");
}

TEST_F(ArrayCallbacks, AThrowingCallbackLeavesTheArrayWholeAndLeaksNothing) {
  const BkValue trueThenThrow = Callback<TrueThenThrow>();
  const BkValue falseThenThrow = Callback<FalseThenThrow>();
  const struct {
    const char* name;
    std::string array;  // the in-place forms may have written the first element back
  } cases[] = {
      {"array_find_index", "['p','q','r']"}, {"array_any", "['p','q','r']"},
      {"array_all", "['p','q','r']"},        {"array_foreach", "['p','q','r']"},
      {"array_reduce", "['p','q','r']"},     {"array_filter", "['p','q','r']"},
      {"array_filter_ext", "['p','q','r']"}, {"array_map", "['p','q','r']"},
      {"array_map_ext", "[true,'q','r']"},   {"array_copy_while", "['p','q','r']"},
      {"array_create_ext", "['p','q','r']"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BkValue a = Texts({"p", "q", "r"});
    const std::string name = c.name;
    const bool stopsAtTrue = name == "array_find_index" || name == "array_any";
    std::vector<BkValue> arguments = {a, stopsAtTrue ? falseThenThrow : trueThenThrow};
    if (name == "array_create_ext") arguments[0] = Real(3);
    if (name == "array_reduce") arguments.push_back(Str("init"));
    std::string thrown;
    try {
      tv::Owned result = CallWith(c.name, arguments);
    } catch (const BkZVKException& e) {
      thrown = Show(e.value);
    }
    EXPECT_EQ(thrown, "'callback failed'");
    EXPECT_EQ(Show(a), c.array);
    EXPECT_EQ(g_GCContextStack.count, 0);
    EXPECT_EQ(g_CurrentTraceFrame, nullptr);
  }
}

}  // namespace
