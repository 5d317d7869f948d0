// Trace frames named from the registration: what a runtime error's call stack shows for
// a script function, a function nested in a constructor, an object event and a body
// nobody registered, and which registered scripts become global functions.
//
//   // Script asset Quarry
//   function quarryDig(_what) { return _what * 2; }      // "abc" * 2: a runtime error
//   function Quarry() constructor {
//     static survey = function(_what) { return quarryDig(_what); }
//   }
//   // oQuarryProbe: Step
//   var _survey = Quarry.survey; _survey("abc");
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/app/core_startup.h"
#include "runner/script/compiled.h"
#include "runner/script/compiled_events.h"
#include "runner/value/variables.h"

using namespace zvk;

namespace {

Value quarryDig(Self, Other, Args args) {
  FrameOf<quarryDig> frame(2);
  return args[0] * 2.0;
}
ZVK_SCRIPT(quarryDig);

Value Quarry_survey(Self self, Other other, Args args) {
  FrameOf<Quarry_survey> frame(4);
  return CallScript(quarryDig, self, other, args[0]);
}
ZVK_NESTED_SCRIPT(Quarry_survey, survey, Quarry, Quarry);

void oQuarryProbe_Step(Self self, Other other) {
  FrameOf<oQuarryProbe_Step> frame(7);
  CallScript(Quarry_survey, self, other, "abc"_s);
}
ZVK_EVENT(oQuarryProbe, Step, oQuarryProbe_Step);

// One body for two events, as a stand-in handler may be: its frame takes the first.
void oQuarryProbe_Quiet(Self, Other) {}
ZVK_EVENT(oQuarryProbe, Create, oQuarryProbe_Quiet);
ZVK_EVENT(oQuarryProbe, Destroy, oQuarryProbe_Quiet);

// Never registered: its frame says so rather than borrowing another name.
Value unregisteredDig(Self self, Other other, Args) {
  FrameOf<unregisteredDig> frame(9);
  return CallScript(quarryDig, self, other, "abc"_s);
}

class CompiledFrames : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CoreRuntime_Start()); }
  void TearDown() override { CoreRuntime_Stop(); }

  // The stack trace of the exception the call raises, innermost frame first.
  template <typename Run>
  static std::vector<std::string> StackOf(Run run) {
    std::vector<std::string> lines;
    try {
      run();
      ADD_FAILURE() << "no error was raised";
    } catch (const BkZVKException& e) {
      Value exception(e.value);
      Value stack = exception["stacktrace"_s];
      for (int32_t i = 0; stack.IsArray() && i < stack.arr->length; ++i) lines.emplace_back(Value(stack[i]).Text());
    }
    EXPECT_EQ(g_CurrentTraceFrame, nullptr) << "every frame was popped";
    return lines;
  }
};

TEST_F(CompiledFrames, CallStackShowsRegisteredNamesOfScriptNestedFunctionAndEvent) {
  const std::vector<std::string> stack =
      StackOf([] { CompiledEventOf<oQuarryProbe_Step>(g_GlobalObject, g_GlobalObject); });
  EXPECT_EQ(stack, (std::vector<std::string>{"zvk_Script_quarryDig (line 2)",
                                             "zvk_Script_survey@Quarry@Quarry (line 4)",
                                             "zvk_Object_oQuarryProbe_Step_0 (line 7)"}));
}

TEST_F(CompiledFrames, AnUnregisteredBodySaysSoInTheCallStack) {
  const std::vector<std::string> stack =
      StackOf([] { CallScript(unregisteredDig, g_GlobalObject, g_GlobalObject); });
  EXPECT_EQ(stack, (std::vector<std::string>{"zvk_Script_quarryDig (line 2)", "<unregistered code> (line 9)"}));
}

TEST_F(CompiledFrames, TheFrameNameIsTheNameTheCodeIsBoundBy) {
  // The game data file binds code by these names, so a frame names what the file names.
  EXPECT_STREQ(CodeName<quarryDig>(), "zvk_Script_quarryDig");
  ASSERT_NE(CompiledCode_FindByName("zvk_Script_survey@Quarry@Quarry"), nullptr);
  EXPECT_EQ(CompiledCode_FindByName("zvk_Script_survey@Quarry@Quarry")->function, Compiled<Quarry_survey>);
  ASSERT_NE(CompiledCode_FindByName("zvk_Object_oQuarryProbe_Step_0"), nullptr);
  EXPECT_EQ(CompiledCode_FindByName("zvk_Object_oQuarryProbe_Step_0")->event, CompiledEventOf<oQuarryProbe_Step>);
}

TEST_F(CompiledFrames, ABodyRegisteredForTwoEventsIsBoundByBothAndNamedByTheFirst) {
  for (const char* name : {"zvk_Object_oQuarryProbe_Create_0", "zvk_Object_oQuarryProbe_Destroy_0"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(CompiledCode_FindByName(name), nullptr);
    EXPECT_EQ(CompiledCode_FindByName(name)->event, CompiledEventOf<oQuarryProbe_Quiet>);
  }
  EXPECT_STREQ(CodeName<oQuarryProbe_Quiet>(), "zvk_Object_oQuarryProbe_Create_0");
}

// Regression: every registered script became a global variable named after the rest of
// its compiled name, so a nested function left "survey@Quarry@Quarry" among the globals.
TEST_F(CompiledFrames, OnlyTopLevelScriptsBecomeGlobalFunctions) {
  const int32_t topLevel = VariableName_FindId("quarryDig");
  ASSERT_GE(topLevel, 0);
  const BkValue* global = g_GlobalObject->FindSlot(topLevel);
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(BkValue_Kind(*global), KIND_STRUCT) << "a method value over the script";

  const int32_t nested = VariableName_FindId("survey@Quarry@Quarry");
  EXPECT_TRUE(nested < 0 || g_GlobalObject->FindSlot(nested) == nullptr);
}

}  // namespace
