// The typed builtin wrappers of compiled code: each reaches its own builtin, by index,
// with its arguments in order, and gives the builtin's result and its errors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "runner/app/core_startup.h"
#include "runner/script/compiled.h"
#include "runner/script/compiled_builtins.h"
#include "runner/value/builtin_table.h"
#include "support/error_capture.h"

using namespace zvk;

namespace {

VarLink v_ores{"ores"};
VarLink v_depth{"depth"};

class CompiledBuiltins : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CoreRuntime_Start()); }
  void TearDown() override { CoreRuntime_Stop(); }
};

// The text form of a result, so one table holds numbers, bools, strings and arrays
// (numbers with a fraction show two decimals, as the runner prints them).
std::string Shown(const Value& v) { return BkValue_TextInFrameArena(v); }

// Guards the wrong-function fault: a plain double given to round would reach the C
// library's round, which rounds 2.5 up where the script's round gives 2. Where both are
// seen the call is ambiguous, so it cannot compile to the wrong one.
template <typename T>
concept RoundPicksOne = requires(T x) { round(x); };
static_assert(!RoundPicksOne<double>, "round(double) must not pick the C library silently");
static_assert(RoundPicksOne<Value>, "round of a script value is the wrapper");

struct WrapperCase {
  const char* call;
  std::function<Value()> run;
  const char* expected;
};

TEST_F(CompiledBuiltins, WrappersGiveTheBuiltinsResults) {
  const Value ore = "mithril"_s;
  const Value tiers = NewArray({Value(10), Value(20), Value(40)});
  const Value vein = NewStruct({{&v_depth, Value(7)}});
  const WrapperCase cases[] = {
      {"is_undefined(undefined)", [] { return is_undefined(undefined); }, "1"},
      {"is_undefined(0)", [] { return is_undefined(0.0); }, "0"},
      {"is_string", [&] { return is_string(ore); }, "1"},
      {"is_real", [] { return is_real(2.5); }, "1"},
      {"is_numeric(true)", [] { return is_numeric(true); }, "1"},
      {"is_array", [&] { return is_array(tiers); }, "1"},
      {"is_struct", [&] { return is_struct(vein); }, "1"},
      {"is_method(0)", [] { return is_method(0.0); }, "0"},
      {"is_callable(text)", [] { return is_callable("x"_s); }, "0"},
      {"string(12.5)", [] { return string(12.5); }, "12.50"},
      {"string(format, ...)", [&] { return string("{1} of {0}"_s, ore, 3); }, "3 of mithril"},
      {"real(\"2.5\")", [] { return real("2.5"_s); }, "2.50"},
      {"floor(-2.5)", [] { return floor(Value(-2.5)); }, "-3"},
      {"ceil(2.1)", [] { return ceil(Value(2.1)); }, "3"},
      {"round(2.6)", [] { return round(Value(2.6)); }, "3"},
      {"round(2.5): halves to even", [] { return zvk::round(2.5); }, "2"},
      {"abs(-4)", [] { return abs(Value(-4.0)); }, "4"},
      {"sign(-4)", [] { return sign(-4.0); }, "-1"},
      {"frac(2.25)", [] { return frac(2.25); }, "0.25"},
      {"sqrt(16)", [] { return sqrt(Value(16.0)); }, "4"},
      {"sqr(3)", [] { return sqr(3.0); }, "9"},
      {"power(2, 10)", [] { return power(2.0, 10.0); }, "1024"},
      {"min(3, 1, 2)", [] { return min(3.0, 1.0, 2.0); }, "1"},
      {"max(3, 1, 2)", [] { return max(3.0, 1.0, 2.0); }, "3"},
      {"clamp(5, 0, 3)", [] { return clamp(5.0, 0.0, 3.0); }, "3"},
      {"clamp(-1, 0, 3)", [] { return clamp(-1.0, 0.0, 3.0); }, "0"},
      {"lerp(10, 20, 0.25)", [] { return lerp(10.0, 20.0, 0.25); }, "12.50"},
      {"random_range(2, 2)", [] { return random_range(2.0, 2.0); }, "2"},
      {"irandom_range(5, 5)", [] { return irandom_range(5.0, 5.0); }, "5"},
      {"point_distance", [] { return point_distance(0.0, 0.0, 3.0, 4.0); }, "5"},
      {"point_direction", [] { return point_direction(0.0, 0.0, 0.0, -1.0); }, "90"},
      {"lengthdir_x(2, 0)", [] { return lengthdir_x(2.0, 0.0); }, "2"},
      {"lengthdir_y(2, 90)", [] { return lengthdir_y(2.0, 90.0); }, "-2"},
      {"array_length", [&] { return array_length(tiers); }, "3"},
      {"array_length(not an array)", [] { return array_length(5.0); }, "0"},
      {"array_create(2, 7)", [] { return array_create(2.0, 7.0); }, "[ 7,7 ]"},
      {"string_length", [&] { return string_length(ore); }, "7"},
      {"string_upper", [&] { return string_upper(ore); }, "MITHRIL"},
      {"string_lower", [] { return string_lower("ORE"_s); }, "ore"},
      {"string_copy", [&] { return string_copy(ore, 2, 3); }, "ith"},
      {"string_char_at", [&] { return string_char_at(ore, 1); }, "m"},
      {"string_pos", [&] { return string_pos("thr"_s, ore); }, "3"},
      {"string_replace_all", [] { return string_replace_all("a-b-c"_s, "-"_s, "+"_s); }, "a+b+c"},
      {"string_repeat", [] { return string_repeat("ab"_s, 3); }, "ababab"},
      {"string_format", [] { return string_format(3.14159, 1, 2); }, "3.14"},
      {"variable_struct_exists", [&] { return variable_struct_exists(vein, "depth"_s); }, "1"},
      {"variable_struct_get", [&] { return variable_struct_get(vein, "depth"_s); }, "7"},
      {"struct_exists(missing)", [&] { return struct_exists(vein, "width"_s); }, "0"},
      {"struct_get", [&] { return struct_get(vein, "depth"_s); }, "7"},
      {"struct_names_count", [&] { return struct_names_count(vein); }, "1"},
      {"struct_get_names", [&] { return struct_get_names(vein); }, "[ \"depth\" ]"},
  };
  for (const WrapperCase& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(Shown(c.run()), c.expected);
  }
}

TEST_F(CompiledBuiltins, WrappersThatChangeTheirArgumentChangeTheCallersValue) {
  Value ores = NewArray({Value(1)});
  array_push(ores, 2.0, 3.0);
  EXPECT_EQ(Shown(ores), "[ 1,2,3 ]");
  array_insert(ores, 0, "first"_s);
  EXPECT_EQ(Shown(ores), "[ \"first\",1,2,3 ]");
  EXPECT_EQ(array_pop(ores).Real(), 3.0);
  array_delete(ores, 1, 1);
  EXPECT_EQ(Shown(ores), "[ \"first\",2 ]");

  Value vein = NewStruct();
  variable_struct_set(vein, "depth"_s, 12);
  struct_set(vein, "width"_s, 3);
  EXPECT_EQ(vein[v_depth].Real(), 12.0);
  EXPECT_EQ(struct_get(vein, "width"_s).Real(), 3.0);
}

TEST_F(CompiledBuiltins, WrappersTakeMembersElementsAndVariablesWhereTheyLie) {
  Self global_self(g_GlobalObject);
  global_self[v_ores] = NewArray({Value(4), Value(9)});
  Value vein = NewStruct({{&v_depth, Value(-2.5)}});
  Value rows = NewArray({NewArray({Value(1), Value(2), Value(3)})});

  EXPECT_EQ(array_length(global[v_ores]).Real(), 2.0);       // a variable of the global object
  EXPECT_EQ(abs(vein[v_depth]).Real(), 2.5);                  // a member of a struct
  EXPECT_EQ(array_length(rows[0]).Real(), 3.0);               // an element
  EXPECT_EQ(floor(vein["depth"_s]).Real(), -3.0);             // a member by run-time name
  EXPECT_EQ(max(global[v_ores][1], vein[v_depth], 1).Real(), 9.0);
}

TEST_F(CompiledBuiltins, WrappersReportTheBuiltinsErrors) {
  ErrorCapture errors;
  struct ErrorCase {
    const char* call;
    std::function<Value()> run;
    const char* message;
  };
  const ErrorCase cases[] = {
      {"array_push on a number", [] { return array_push(5.0, 1.0); }, "array_push :: argument 0 is not an array"},
      {"array_pop on a string", [] { return array_pop("ore"_s); }, "array_pop :: argument 0 is not an array"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.call);
    errors.clear();
    const Value result = c.run();
    EXPECT_EQ(errors.only(), c.message);
    EXPECT_TRUE(result.IsUndefined());
  }
  // A wrapper raises what the call by index raises, word for word.
  FunctionLink byIndex{"floor"};
  ASSERT_TRUE(Function_IndexFromName("floor", &byIndex.index));
  errors.clear();
  Call(byIndex, g_GlobalObject, g_GlobalObject, "deep"_s);
  const std::string direct = errors.only();
  errors.clear();
  floor("deep"_s);
  EXPECT_EQ(errors.only(), direct);
  EXPECT_NE(direct, "<0 messages>");
}

TEST_F(CompiledBuiltins, EachWrapperSharesOneLinkResolvedWithTheOthers) {
  int32_t index = -1;
  ASSERT_TRUE(Function_IndexFromName("floor", &index));
  EXPECT_EQ(builtin_call::kLink<"floor">.index, index);
  // A builtin without a wrapper is called the same way.
  ASSERT_TRUE(Function_IndexFromName("dcos", &index));
  EXPECT_EQ(CallBuiltin<"dcos">(180.0).Real(), -1.0);
  EXPECT_EQ(builtin_call::kLink<"dcos">.index, index);
}

}  // namespace
