// The maths group registrar: its builtins take consecutive indices in the fixed
// order compiled code links against, aliases share one function, and function objects
// made from its builtins carry the registered argument counts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "builtins/struct_world.h"
#include "runner/builtins/math_builtins.h"
#include "runner/builtins/math_methods.h"

using tv::Owned;
using tv::Real;
using tv::Undefined;

namespace {

class MathGroupRegister : public StructWorld {
 protected:
  void SetUp() override {
    StructWorld::SetUp();
    // The group is registered again on its own, after the groups it follows here.
    Function_ResetTable();
    InternalBuiltins_Register();
    Function_Misc_Register();
    first = g_BuiltinCount;
    Function_Math_Register();
  }
  const BuiltinEntry& At(int32_t position) { return g_BuiltinEntries[first + position - 1]; }
  int32_t first = 0;
  const int32_t groupSize = static_cast<int32_t>(MathGroup_Builtins().size());
};

TEST_F(MathGroupRegister, TheGroupTakesConsecutiveIndicesInItsFixedOrder) {
  ASSERT_EQ(g_BuiltinCount - first, groupSize);
  EXPECT_TRUE(errors.empty()) << "no name is registered twice: " << errors.only();
  // Positions where each block of the order begins and ends.
  const struct {
    int32_t position;
    const char* name;
    int32_t argumentCount;
  } landmarks[] = {
      {1, "is_bool", 1},         {13, "method", 2},          {16, "method_call", -1},     {22, "is_instanceof", 2},
      {23, "array_length", 1},   {27, "@@array_get@@", 2},   {71, "@@array_set_owner@@", 1}, {72, "random", 1},
      {78, "randomize", 0},      {79, "randomise", 0},       {118, "bool", 1},            {119, "string", -1},
      {120, "@@string@@", -1},   {121, "int64", 1},          {123, "handle_parse", 1},    {124, "string_format", 3},
      {127, "ord", 1},           {128, "string_length", 1},  {152, "string_trim_start", 1}, {163, "string_foreach", -1},
      {164, "point_distance", 4}, {177, "angle_difference", 2}, {178, "weak_ref_create", 1}, {180, "weak_ref_any_alive", -1},
  };
  for (const auto& l : landmarks) {
    EXPECT_STREQ(At(l.position).name, l.name) << "position " << l.position;
    EXPECT_EQ(At(l.position).argumentCount, l.argumentCount) << l.name;
  }
  std::set<std::string> names;
  for (int32_t p = 1; p <= groupSize; ++p) names.insert(At(p).name);
  EXPECT_EQ(names.size(), static_cast<size_t>(groupSize));
}

TEST_F(MathGroupRegister, AliasesAreOneFunctionUnderTwoConsecutiveNames) {
  const char* const pairs[][2] = {{"array_length", "array_length_1d"},
                                  {"randomize", "randomise"},
                                  {"dot_product_normalised", "dot_product_normalized"},
                                  {"dot_product_3d_normalised", "dot_product_3d_normalized"}};
  for (const auto& pair : pairs) {
    const int32_t a = IndexOf(pair[0]);
    const int32_t b = IndexOf(pair[1]);
    EXPECT_EQ(b, a + 1) << pair[0];
    EXPECT_EQ(g_BuiltinEntries[a].function, g_BuiltinEntries[b].function) << pair[0];
  }
  // A method over the shared function names the later of the two.
  Owned randomize = Call("method", {Undefined(), Real(IndexOf("randomize"))});
  EXPECT_EQ(Method_GetFunctionIndex(randomize.v), IndexOf("randomise"));
  Owned length = Call("method", {Undefined(), Real(IndexOf("array_length"))});
  EXPECT_EQ(Method_GetFunctionIndex(length.v), IndexOf("array_length_1d"));
}

TEST_F(MathGroupRegister, FunctionObjectsCarryTheRegisteredArgumentCount) {
  const struct {
    const char* name;
    double length;
  } cases[] = {{"angle_difference", 2}, {"string_trim", 1}, {"string_ext", 2}, {"max", -1}, {"clamp", 3}};
  for (const auto& c : cases) {
    Owned method = Call("method", {Undefined(), Real(IndexOf(c.name))});
    ASSERT_NE(method.object(), nullptr) << c.name;
    EXPECT_EQ(RealMember(method.object(), "length"), c.length) << c.name;
  }
}

TEST_F(MathGroupRegister, RegisteringTwiceReportsEveryName) {
  Function_Math_Register();
  EXPECT_EQ(errors.messages().size(), static_cast<size_t>(groupSize));
  EXPECT_EQ(errors.messages().front(), "Function_Add being called twice for the same function name is_bool");
}

}  // namespace
