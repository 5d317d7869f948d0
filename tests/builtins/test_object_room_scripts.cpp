// Scripts by index (existence, names, calls with argument lists chosen at run time) and
// timelines made and filled at run time.
#include <gtest/gtest.h>

#include "asset_world.h"
#include "runner/script/runner_globals.h"

namespace {

// What the last call of a recording script saw.
struct Seen {
  int calls = 0;
  int argc = -1;
  std::vector<double> arguments;
  int32_t argumentCount = -1;
  int32_t pendingConstruction = -1;
};
Seen g_Seen;

BkValue* Recorder(BkObjectBase*, BkObjectBase*, BkValue* result, int argc, BkValue** args) {
  ++g_Seen.calls;
  g_Seen.argc = argc;
  g_Seen.arguments.clear();
  for (int i = 0; i < argc; ++i) g_Seen.arguments.push_back(BkValue_Kind(*args[i]) == KIND_REAL ? args[i]->real : -999);
  g_Seen.argumentCount = Script_Arguments().count;
  g_Seen.pendingConstruction = g_PendingConstructorCount;
  BkValue_AssignReal(*result, 42);
  return result;
}

BkValue* Thrower(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) {
  BkValue thrown;
  thrown.flags = 0;
  BkValue_ConstructReal(thrown, 13);
  throw BkZVKException(thrown);
  return result;
}

class ObjectRoomScripts : public AssetWorld {
 protected:
  void SetUp() override {
    AssetWorld::SetUp();
    g_Seen = Seen{};
    recorder = 100000 + Script_Add("zvk_Script_recorder", Recorder, -1);
    thrower = 100000 + Script_Add("zvk_Script_thrower", Thrower, -1);
    Script_Arguments().count = 9;
    g_PendingConstructorCount = 0;
  }
  void TearDown() override {
    Script_Arguments().count = 0;
    AssetWorld::TearDown();
  }
  // The call-time state must be back as it was.
  void ExpectRestored() {
    EXPECT_EQ(Script_Arguments().count, 9);
    EXPECT_EQ(g_PendingConstructorCount, 0);
  }
  int32_t recorder = -1, thrower = -1;
};

TEST_F(ObjectRoomScripts, ExistenceAndNamesOfScriptsAndBuiltins) {
  EXPECT_EQ(Number(Call("script_exists", {Script(recorder)})), 1);
  EXPECT_EQ(Number(Call("script_exists", {tv::Real(recorder + 5)})), 0);
  EXPECT_EQ(Number(Call("script_exists", {tv::Undefined()})), 0);
  struct Case {
    BkValue script;
    std::string name;
  };
  const Case cases[] = {
      {Script(recorder), "recorder"}, {tv::Real(3), g_BuiltinEntries[3].name}, {tv::Real(g_BuiltinCount), "<unknown>"},
      {tv::Real(99999), "<unknown>"}, {tv::Real(-1), "<undefined>"},           {tv::Real(recorder + 5), "<undefined>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Call("script_get_name", {c.script}).text(), c.name);
  // A method value gives its own name.
  tv::Owned method = Call("method", {tv::Undefined(), Script(recorder)});
  EXPECT_EQ(Call("script_get_name", {method.v}).text(), "zvk_Script_recorder");
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ObjectRoomScripts, ExecuteCallsAScriptWithTheRemainingArguments) {
  tv::Owned result = Call("script_execute", {Script(recorder), tv::Real(1), tv::Real(2)});
  EXPECT_EQ(Number(result), 42);
  EXPECT_EQ(g_Seen.arguments, (std::vector<double>{1, 2}));
  EXPECT_EQ(g_Seen.argumentCount, 2) << "argument_count reads the passed count";
  EXPECT_EQ(g_Seen.pendingConstruction, 1) << "a constructor may start";
  ExpectRestored();
  // A method value and a plain number name the same script.
  tv::Owned method = Call("method", {tv::Undefined(), Script(recorder)});
  Call("script_execute", {method.v, tv::Real(5)});
  Call("script_execute", {tv::Real(recorder)});
  EXPECT_EQ(g_Seen.calls, 3);
  EXPECT_EQ(g_Seen.argc, 0);
}

TEST_F(ObjectRoomScripts, ExecuteCallsABuiltinUnderItsOwnName) {
  Sprite_Add("spr", 1, 1, 1);
  EXPECT_EQ(Number(Call("script_execute", {tv::Real(IndexOf("sprite_exists")), tv::Real(0)})), 1);
  // Argument errors name the builtin that was called, not script_execute.
  Call("script_execute", {tv::Real(IndexOf("sprite_get_height")), tv::Real(8)});
  EXPECT_EQ(errors.only(), "sprite_get_height argument 1 invalid reference to (sprite) - requested 8 max is 1");
  errors.clear();
  // With no further arguments the builtin gets none.
  EXPECT_EQ(Number(Call("script_execute", {tv::Real(IndexOf("font_add_get_enable_aa"))})), 1);
  ExpectRestored();
}

TEST_F(ObjectRoomScripts, ExecutingSomethingThatIsNoScriptIsReported) {
  for (BkValue missing : {tv::Real(recorder + 5), tv::Real(-1), tv::Real(50000)}) {
    errors.clear();
    EXPECT_EQ(Call("script_execute", {missing, tv::Real(1)}).kind(), KIND_UNDEFINED);
    EXPECT_EQ(errors.only(), "Trying to execute non-existing script.");
    ExpectRestored();
  }
  errors.clear();
  Call("script_execute", {});
  EXPECT_EQ(errors.only(), "Trying to execute non-existing script.");
  EXPECT_EQ(g_Seen.calls, 0);
}

TEST_F(ObjectRoomScripts, AThrowingScriptLeavesTheCountersRestored) {
  for (const char* name : {"script_execute", "script_execute_ext"}) {
    EXPECT_THROW(Call(name, {Script(thrower), Array({tv::Real(1)})}), BkZVKException) << name;
    ExpectRestored();
  }
}

TEST_F(ObjectRoomScripts, ExecuteExtPassesAPartOfAnArray) {
  BkValue five = Array({tv::Real(0), tv::Real(1), tv::Real(2), tv::Real(3), tv::Real(4)});
  Call("script_execute_ext", {Script(recorder), five, tv::Real(2)});
  EXPECT_EQ(g_Seen.arguments, (std::vector<double>{2, 3, 4}));
  EXPECT_EQ(g_Seen.argumentCount, 3);
  EXPECT_EQ(g_Seen.pendingConstruction, 1);
  Call("script_execute_ext", {Script(recorder), five, tv::Real(1), tv::Real(2)});
  EXPECT_EQ(g_Seen.arguments, (std::vector<double>{1, 2}));
  Call("script_execute_ext", {Script(recorder), five, tv::Real(1), tv::Real(-3)});
  EXPECT_EQ(g_Seen.argc, 0) << "a negative count passes nothing";
  Call("script_execute_ext", {Script(recorder)});
  EXPECT_EQ(g_Seen.argc, 0);
  EXPECT_EQ(g_Seen.calls, 4);
  ExpectRestored();
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ObjectRoomScripts, ExecuteExtReportsBadArraysAndOffsets) {
  BkValue five = Array({tv::Real(0), tv::Real(1), tv::Real(2), tv::Real(3), tv::Real(4)});
  Call("script_execute_ext", {Script(recorder), five, tv::Real(6)});
  Call("script_execute_ext", {Script(recorder), five, tv::Real(-1)});
  Call("script_execute_ext", {Script(recorder), tv::Real(7)});
  EXPECT_EQ(errors.messages(), (std::vector<std::string>{"array base offset 6 is out of range 0..5",
                                                         "array base offset -1 is out of range 0..5",
                                                         "script_execute_ext : argument 2 is not an array"}));
  EXPECT_EQ(g_Seen.calls, 0) << "nothing is called";
  ExpectRestored();
}

TEST_F(ObjectRoomScripts, ExecuteExtPassesLongListsAndCallsBuiltins) {
  BkValue many = Array({});
  for (int i = 0; i < 200; ++i) BkValue_ArrayAppend(many, tv::Real(i));
  Call("script_execute_ext", {Script(recorder), many});
  ASSERT_EQ(g_Seen.argc, 200);
  EXPECT_EQ(g_Seen.arguments[199], 199);
  // A builtin gets counted copies, released after the call.
  BkValue texts = Array({Str("spr_named")});
  Sprite_Add("spr_named", 1, 1, 1);
  const int32_t countBefore = texts.arr->elements[0].str->refCount;
  tv::Owned found = Call("script_execute_ext", {tv::Real(IndexOf("asset_get_index")), texts});
  EXPECT_EQ(RefTypeOf(found), REFTYPE_SPRITE);
  EXPECT_EQ(texts.arr->elements[0].str->refCount, countBefore) << "the copy's count was given back";
}

TEST_F(ObjectRoomScripts, TimelinesKeepTheirMomentsInTimeOrder) {
  tv::Owned timeline = Call("timeline_add", {});
  EXPECT_EQ(RefTypeOf(timeline), REFTYPE_TIMELINE);
  EXPECT_EQ(Call("timeline_get_name", {timeline.v}).text(), "__newtimeline0");
  EXPECT_EQ(Number(Call("timeline_size", {timeline.v})), 0);
  EXPECT_EQ(Number(Call("timeline_max_moment", {timeline.v})), 0);
  tv::Owned method = Call("method", {tv::Undefined(), Script(recorder)});
  Call("timeline_moment_add_script", {timeline.v, tv::Real(30), method.v});
  Call("timeline_moment_add_script", {timeline.v, tv::Real(10), tv::Real(recorder)});
  Call("timeline_moment_add_script", {timeline.v, tv::Real(30), tv::Real(thrower)});
  const CTimeLine* record = Timeline_GetByIndex(RefIndex(timeline));
  ASSERT_EQ(record->GetMomentCount(), 2);
  EXPECT_EQ(record->moments[0].time, 10);
  // A script added at a time that has a moment replaces its code.
  EXPECT_EQ(record->moments[1].script, thrower);
  EXPECT_EQ(Number(Call("timeline_size", {timeline.v})), 2);
  EXPECT_EQ(Number(Call("timeline_max_moment", {timeline.v})), 30);
  Call("timeline_moment_clear", {timeline.v, tv::Real(30)});
  EXPECT_EQ(Number(Call("timeline_max_moment", {timeline.v})), 10);
  Call("timeline_clear", {timeline.v});
  EXPECT_EQ(Number(Call("timeline_size", {timeline.v})), 0);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ObjectRoomScripts, MissingTimelinesGiveMinusOneAndCannotBeDeleted) {
  const int32_t timeline = Timeline_AddNamed("tl_intro");
  EXPECT_EQ(Number(Call("timeline_exists", {Ref(REFTYPE_TIMELINE, timeline)})), 1);
  EXPECT_EQ(Number(Call("timeline_delete", {Ref(REFTYPE_TIMELINE, timeline)})), 1);
  EXPECT_EQ(Number(Call("timeline_exists", {Ref(REFTYPE_TIMELINE, timeline)})), 0);
  EXPECT_EQ(Number(Call("timeline_size", {Ref(REFTYPE_TIMELINE, timeline)})), -1);
  EXPECT_EQ(Number(Call("timeline_max_moment", {Ref(REFTYPE_TIMELINE, timeline)})), -1);
  EXPECT_EQ(Number(Call("timeline_delete", {Ref(REFTYPE_TIMELINE, timeline)})), 0);
  EXPECT_EQ(errors.only(), "Trying to delete non-existing timeline.");
  EXPECT_EQ(Call("timeline_get_name", {Ref(REFTYPE_TIMELINE, timeline)}).text(), "<undefined>");
}

}  // namespace
