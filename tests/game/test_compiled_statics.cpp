// Static variables of compiled functions: initialised the first time the function
// runs, shared by every later call and by every struct a constructor makes.
//
//   function Vein(_ore) constructor {
//     static veins = 0;                   // counts the initialisations in the test
//     static yieldOf = function() { return 3; }
//     veins += 1; ore = _ore;
//   }
//   function flakyStatics(_fail) {
//     static attempts = attempt(_fail);   // throws while _fail is true
//     return attempts;
//   }
#include <gtest/gtest.h>

#include "runner/app/core_startup.h"
#include "runner/script/compiled.h"
#include "runner/script/compiled_builtins.h"
#include "runner/value/variables.h"
#include "support/error_capture.h"

using namespace zvk;

namespace {

VarLink v_veins{"veins"};
VarLink v_yieldOf{"yieldOf"};
VarLink v_ore{"ore"};
VarLink v_attempts{"attempts"};

int g_Initialisations = 0;

Value Vein_yieldOf(Self, Other, Args) {
  FrameOf<Vein_yieldOf> frame(3);
  return 3.0;
}
ZVK_NESTED_SCRIPT(Vein_yieldOf, yieldOf, Vein, Veins);

Value Vein(Self self, Other, Args args) {
  FrameOf<Vein> frame(1);
  ConstructorBegin<Vein>(self);
  Self statics = InitStatics<Vein>([&](Self statics) {
    ++g_Initialisations;
    statics[v_veins] = 0;
    statics[v_yieldOf] = MakeMethod<Vein_yieldOf>(nullptr);
  });
  frame.line = 4;
  statics[v_veins] += 1.0;
  self[v_ore] = args[0];
  return undefined;
}
ZVK_SCRIPT(Vein);

Value flakyStatics(Self, Other, Args args) {
  FrameOf<flakyStatics> frame(7);
  Self statics = InitStatics<flakyStatics>([&](Self statics) {
    ++g_Initialisations;
    if (args[0]) Throw("not yet"_s);
    statics[v_attempts] = g_Initialisations;
  });
  return statics[v_attempts];
}
ZVK_SCRIPT(flakyStatics);

// Never registered, so it has no static struct.
Value strayStatics(Self, Other, Args) {
  InitStatics<strayStatics>([](Self) { ++g_Initialisations; });
  return undefined;
}

class CompiledStatics : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CoreRuntime_Start());
    g_Initialisations = 0;
  }
  void TearDown() override { CoreRuntime_Stop(); }
};

TEST_F(CompiledStatics, InitialisedOnceAndSharedByEveryConstruction) {
  Value gold = New<Vein>(g_GlobalObject, "gold"_s);
  Value iron = New<Vein>(g_GlobalObject, "iron"_s);
  Value coal = New<Vein>(g_GlobalObject, "coal"_s);
  EXPECT_EQ(g_Initialisations, 1);

  Self statics = StaticOf<Vein>();
  EXPECT_EQ(statics[v_veins].Real(), 3.0) << "the count was not reset by a later call";
  EXPECT_EQ(CallValue(Value(coal[v_yieldOf]), coal.obj, coal.obj).Real(), 3.0);
  // The marker is a hidden member: counted by struct_names_count, not listed by name.
  EXPECT_EQ(struct_names_count(Value(statics.Object())).Real(), 3.0);
  EXPECT_EQ(Value(struct_get_names(Value(statics.Object()))).arr->length, 2);
}

TEST_F(CompiledStatics, AnInitialiserThatThrowsRunsAgainOnTheNextCall) {
  EXPECT_THROW(CallScript(flakyStatics, g_GlobalObject, g_GlobalObject, true), BkZVKException);
  EXPECT_EQ(StaticOf<flakyStatics>()->FindSlot(VARIABLE_ID_STATIC_MARKER), nullptr);

  EXPECT_EQ(CallScript(flakyStatics, g_GlobalObject, g_GlobalObject, false).Real(), 2.0);
  EXPECT_EQ(CallScript(flakyStatics, g_GlobalObject, g_GlobalObject, true).Real(), 2.0) << "initialised: not run again";
  EXPECT_EQ(g_Initialisations, 2);
}

TEST_F(CompiledStatics, ANewRunStartsWithFreshStatics) {
  New<Vein>(g_GlobalObject, "gold"_s);
  CoreRuntime_Stop();
  ASSERT_TRUE(CoreRuntime_Start());
  New<Vein>(g_GlobalObject, "gold"_s);
  EXPECT_EQ(g_Initialisations, 2);
  EXPECT_EQ(Self(StaticOf<Vein>())[v_veins].Real(), 1.0);
}

TEST_F(CompiledStatics, AFunctionWithoutAScriptSlotIsARuntimeErrorNotACrash) {
  ErrorCapture errors;
  EXPECT_THROW(CallScript(strayStatics, g_GlobalObject, g_GlobalObject), BkZVKException);
  EXPECT_EQ(errors.only(), "static variables of a function that is not a registered script");
  EXPECT_EQ(g_Initialisations, 0);
}

}  // namespace
