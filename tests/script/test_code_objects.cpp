// Code objects: binding a code index to the compiled function table, the live list,
// the code table, running code (scripts, events, constants, "-oldexec"), and the static
// struct of a script function that only a code object knows.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include "runner/script/calls.h"
#include "runner/script/code_objects.h"
#include "runner/app/core_startup.h"
#include "runner/base/runtime_error.h"
#include "runner/value/gc.h"
#include "runner/value/shared_string.h"
#include "runner/value/value_holder.h"

namespace {

// What the compiled functions of the table saw when they ran.
struct Calls {
  int scripts = 0;
  int events = 0;
  BkObjectBase* self = nullptr;
  BkObjectBase* other = nullptr;
  int argc = -1;
};
Calls g_Calls;

BkValue* AddTwoScript(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, BkValue**) {
  ++g_Calls.scripts;
  g_Calls.self = self;
  g_Calls.other = other;
  g_Calls.argc = argc;
  BkValue_AssignReal(*result, 42.0);
  return result;
}

void CreateEvent(BkObjectBase* self, BkObjectBase* other) {
  ++g_Calls.events;
  g_Calls.self = self;
  g_Calls.other = other;
}

CompiledFunctionRecord Script(const char* name) { return {name, {.script = AddTwoScript}, nullptr}; }
CompiledFunctionRecord Event(const char* name) { return {name, {.event = CreateEvent}, nullptr}; }

const CompiledFunctionRecord kTable[] = {
    Script("zvk_Script_addTwo"),
    Event("gml_Object_oSys_Create_0"),
    Script("zvk_GlobalScript_UpgradesInit"),
    Event("zvk_Scrip"),
    Event("zvk_GlobalScrip_x"),
};
constexpr int32_t kTableCount = static_cast<int32_t>(std::size(kTable));

class CodeObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CoreRuntime_Start());
    CompiledCode_SetFunctionTable(kTable, kTableCount);
    g_Calls = {};
  }
  void TearDown() override {
    CodeTable_Clear();
    EXPECT_EQ(CodeObjects_Count(), 0) << "a code object was left alive";
    CompiledCode_SetFunctionTable(nullptr, 0);
    Code_SetOldExec(false);
    CoreRuntime_Stop();
  }

  // Two stand-in objects for self and other.
  BkObjectBase* self_ = reinterpret_cast<BkObjectBase*>(0x1000);
  BkObjectBase* other_ = reinterpret_cast<BkObjectBase*>(0x2000);
};

TEST_F(CodeObjects, IndexDropsTheTopBitIntoTheHeader) {
  CCode code(static_cast<int32_t>(0x80000002u), 1);
  EXPECT_EQ(code.index, 2);
  EXPECT_TRUE(code.header.indexTopBit);
  EXPECT_EQ(code.kind, 2);
  EXPECT_STREQ(code.name, "zvk_GlobalScript_UpgradesInit");
  EXPECT_EQ(code.compiledEntry, &kTable[2]);
  EXPECT_EQ(BkValue_Kind(code.constant), KIND_UNSET);

  // An index beyond the table binds to nothing.
  CCode beyond(kTableCount, 0);
  EXPECT_EQ(beyond.compiledEntry, nullptr);
  EXPECT_EQ(beyond.name, nullptr);
  EXPECT_STREQ(beyond.text, "");
}

TEST_F(CodeObjects, ScriptsAreKnownByTheirNamePrefix) {
  const bool expected[] = {true, false, true, false, false};
  for (int32_t i = 0; i < kTableCount; ++i) {
    CCode code(i, 0);
    EXPECT_EQ(code.isScript, expected[i]) << code.name;
  }
}

TEST_F(CodeObjects, LiveListHoldsEveryCodeObjectNewestFirst) {
  const int32_t before = CodeObjects_Count();
  auto first = std::make_unique<CCode>(0, 0);
  auto second = std::make_unique<CCode>(1, 0);
  auto third = std::make_unique<CCode>(2, 0);
  EXPECT_EQ(CodeObjects_Count(), before + 3);
  EXPECT_EQ(CodeObjects_Head(), third.get());
  EXPECT_EQ(third->next, second.get());
  // Deleting one from the middle keeps the others linked.
  second.reset();
  EXPECT_EQ(CodeObjects_Count(), before + 2);
  EXPECT_EQ(third->next, first.get());
}

TEST_F(CodeObjects, CodeTableHandsOutPositionsAndNullOutsideThem) {
  EXPECT_EQ(CodeTable_Add(1, 0), 0);
  EXPECT_EQ(CodeTable_Add(-1, 0), 1);  // no code for this entry
  EXPECT_EQ(CodeTable_Add(3, 2), 2);
  EXPECT_EQ(CodeTable_Count(), 3);
  ASSERT_NE(CodeTable_Get(0), nullptr);
  EXPECT_EQ(CodeTable_Get(0)->index, 1);
  EXPECT_EQ(CodeTable_Get(1), nullptr);
  EXPECT_EQ(CodeTable_Get(2)->kind, 3);
  EXPECT_EQ(CodeTable_Get(-1), nullptr);
  EXPECT_EQ(CodeTable_Get(CodeTable_Count()), nullptr);

  // Past the first block of code-entry-count positions the table grows by half.
  for (int i = 0; i < 20; ++i) CodeTable_Add(0, 0);
  EXPECT_EQ(CodeTable_Count(), 23);
  EXPECT_EQ(CodeTable_Get(22)->index, 0);
}

TEST_F(CodeObjects, WithoutLoadedCodeEntriesAreNull) {
  CompiledCode_SetFunctionTable(nullptr, 0);
  EXPECT_EQ(CodeTable_Add(0, 0), 0);
  EXPECT_EQ(CodeTable_Get(0), nullptr);
}

TEST_F(CodeObjects, ExecuteRunsScriptsAndEventsByKind) {
  CCode script(0, 0), event(1, 0);
  ValueHolder result;
  BkValue_ConstructUndefined(result.v);
  g_ErrorPending = true;
  EXPECT_TRUE(Code_Execute(self_, other_, &script, &result.v, 3));
  EXPECT_FALSE(g_ErrorPending) << "running code starts with no pending error";
  EXPECT_EQ(g_Calls.scripts, 1);
  EXPECT_EQ(g_Calls.argc, 0) << "a script run as code gets no arguments";
  EXPECT_EQ(g_Calls.self, self_);
  EXPECT_EQ(g_Calls.other, other_);
  EXPECT_EQ(result.v.real, 42.0);

  EXPECT_TRUE(Code_ExecuteOrReport(other_, self_, &event, nullptr, 0));
  EXPECT_EQ(g_Calls.events, 1);
  EXPECT_EQ(g_Calls.self, other_);
  EXPECT_TRUE(Code_ExecuteOrError(self_, other_, &script, nullptr, 0)) << "a script may run without a result";
  EXPECT_EQ(g_Calls.scripts, 2);

  // A code object bound to nothing runs nothing.
  CCode unbound(kTableCount + 3, 0);
  EXPECT_TRUE(Code_Execute(self_, other_, &unbound, &result.v, 0));
  EXPECT_EQ(g_Calls.scripts + g_Calls.events, 3);
}

TEST_F(CodeObjects, ConstantCodeCopiesItsValueOnEveryRun) {
  CCode constant(0, 2);
  ASSERT_EQ(constant.kind, CODE_KIND_CONSTANT);
  ValueHolder result;
  BkValue_ConstructUndefined(result.v);
  // Unset until given a value: the result becomes unset too.
  EXPECT_TRUE(Code_Execute(self_, other_, &constant, &result.v, 0));
  EXPECT_EQ(BkValue_Kind(result.v), KIND_UNSET);

  BkValue_ConstructCString(constant.constant, "ore");
  for (int run = 0; run < 2; ++run) {
    EXPECT_TRUE(Code_Execute(self_, other_, &constant, &result.v, 0));
    ASSERT_EQ(BkValue_Kind(result.v), KIND_STRING);
    EXPECT_STREQ(SharedString_Text(result.v.str), "ore");
    EXPECT_EQ(result.v.str, constant.constant.str) << "a counted copy, not a new text";
    EXPECT_EQ(constant.constant.str->refCount, 2);
  }
  EXPECT_EQ(g_Calls.scripts, 0) << "a constant never runs its table entry";
}

TEST_F(CodeObjects, OldExecRunsNothingAndReportsSuccess) {
  Code_SetOldExec(true);
  CCode script(0, 0), event(1, 0);
  ValueHolder result;
  BkValue_ConstructUndefined(result.v);
  g_ErrorPending = true;
  EXPECT_TRUE(Code_Execute(self_, other_, &script, &result.v, 0));
  EXPECT_TRUE(Code_Execute(self_, other_, &event, nullptr, 0));
  EXPECT_EQ(g_Calls.scripts + g_Calls.events, 0);
  EXPECT_EQ(BkValue_Kind(result.v), KIND_UNDEFINED);
  EXPECT_TRUE(g_ErrorPending) << "-oldexec returns before anything else";
}

TEST_F(CodeObjects, StaticStructOfAFunctionWithOnlyACodeObject) {
  // Code index 40 has no script record; its code object holds the static struct.
  CCode code(40, 0);
  BkObjectBase* statics = GetScriptStaticStruct(100040);
  ASSERT_NE(statics, nullptr);
  EXPECT_EQ(code.staticObject, statics);
  EXPECT_STREQ(statics->className, "[[Method]]");
  EXPECT_EQ(GetScriptStaticStruct(100040), statics);
  EXPECT_EQ(GetScriptStaticStruct(40), nullptr) << "below 100000 is no script";

  // An index with neither record nor code object stays null, even once a code object
  // for it appears: the miss is remembered.
  EXPECT_EQ(GetScriptStaticStruct(100041), nullptr);
  CCode late(41, 0);
  EXPECT_EQ(GetScriptStaticStruct(100041), nullptr);
  EXPECT_EQ(late.staticObject, nullptr);

  // Teardown of the collector's objects takes the static struct from the code object.
  GC_ReleaseRoots();
  EXPECT_EQ(code.staticObject, nullptr);
}

}  // namespace
