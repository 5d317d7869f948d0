// Compiled scripts reading and writing builtin variables of their instance, as object
// events do:
//
//   function moveAlong(_dx) {
//     x += _dx;
//     y = x * 2;
//     speed = 3;
//     direction = -90;       // straight down: hspeed 0, vspeed 3
//     alarm[0] = 2.9;        // truncated: 2
//     alarm = 7;             // no index: alarm 0 again
//     alarm[4] = alarm[0] - 1;
//     return vspeed + alarm[4];
//   }
//   function fixObject() { object_index = 3; }   // read-only: a runtime error
//   function slowDown() { room_speed = 30; return room_speed; }
#include <gtest/gtest.h>

#include <string>

#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/script/builtin_variables.h"
#include "runner/script/compiled.h"
#include "runner/app/core_startup.h"
#include "runner/script/error_handler.h"
#include "runner/script/runner_globals.h"

using namespace zvk;

namespace {

BuiltinVarLink b_x{"x"};
BuiltinVarLink b_y{"y"};
BuiltinVarLink b_speed{"speed"};
BuiltinVarLink b_direction{"direction"};
BuiltinVarLink b_hspeed{"hspeed"};
BuiltinVarLink b_vspeed{"vspeed"};
BuiltinVarLink b_alarm{"alarm"};
BuiltinVarLink b_object_index{"object_index"};
BuiltinVarLink b_room_speed{"room_speed"};

Value moveAlong(Self self, Other, Args args) {
  FrameOf<moveAlong> frame(2);
  Value x = self[b_x];
  self[b_x] = x + args[0];
  frame.line = 3;
  self[b_y] = Value(self[b_x]) * 2.0;
  frame.line = 4;
  self[b_speed] = 3;
  self[b_direction] = -90;
  frame.line = 6;
  self[b_alarm][0] = 2.9;
  self[b_alarm] = 7;
  self[b_alarm][4] = Value(self[b_alarm][0]) - 1.0;
  frame.line = 9;
  return Value(self[b_vspeed]) + Value(self[b_alarm][4]);
}
ZVK_SCRIPT(moveAlong);

Value fixObject(Self self, Other, Args) {
  FrameOf<fixObject> frame(12);
  self[b_object_index] = 3;
  return undefined;
}
ZVK_SCRIPT(fixObject);

Value slowDown(Self self, Other, Args) {
  FrameOf<slowDown> frame(14);
  self[b_room_speed] = 30;
  return self[b_room_speed];
}
ZVK_SCRIPT(slowDown);

class BuiltinVariablesScript : public ::testing::Test {
 protected:
  CObjInstance* dwarf = nullptr;

  void SetUp() override {
    ASSERT_TRUE(CoreRuntime_Start());
    RunnerGlobals_Init();
    Room_BeginCurrent();
    dwarf = Instance_Create(Object_Add("oDwarf", OBJECT_NO_PARENT)->index);
    dwarf->x = 10;
  }
  void TearDown() override {
    Instance_DestroyAll();
    Room_EndCurrent();
    Objects_Clear();
    RunnerGlobals_Free();
    CoreRuntime_Stop();
  }
};

TEST_F(BuiltinVariablesScript, ReadsAndWritesInstanceVariablesThroughTheirSetters) {
  const Value result = CallScript(moveAlong, dwarf, dwarf, Value(5.5));
  EXPECT_EQ(dwarf->x, 15.5f);
  EXPECT_EQ(dwarf->y, 31.0f);
  EXPECT_EQ(dwarf->state.direction, 270.0f) << "-90 wraps into [0, 360)";
  EXPECT_EQ(dwarf->state.hspeed, 0.0f) << "snapped, not a rounding residue";
  EXPECT_EQ(dwarf->state.vspeed, 3.0f);
  EXPECT_EQ(Instance_GetAlarm(dwarf, 0), 7) << "the plain name addresses alarm 0";
  EXPECT_EQ(Instance_GetAlarm(dwarf, 4), 6);
  EXPECT_EQ(result.Real(), 9.0);
  EXPECT_EQ(g_CurrentTraceFrame, nullptr);
}

TEST_F(BuiltinVariablesScript, WritingAReadOnlyVariableThrowsWithItsName) {
  try {
    CallScript(fixObject, dwarf, dwarf);
    FAIL() << "the write was not refused";
  } catch (const BkZVKException& e) {
    Value exception(e.value);
    EXPECT_STREQ(Value(exception["message"_s]).Text(), "unable to set built in variable object_index\n");
    EXPECT_STREQ(Value(exception["script"_s]).Text(), "zvk_Script_fixObject");
  }
  EXPECT_EQ(dwarf->objectIndex, Object_FindByName("oDwarf"));
}

TEST_F(BuiltinVariablesScript, GlobalVariablesAreWrittenThroughTheTableNotAsMembers) {
  EXPECT_EQ(CallScript(slowDown, dwarf, dwarf).Real(), 30.0);
  EXPECT_EQ(GameSpeed_GetFps(), 30.0);
  EXPECT_EQ(dwarf->FindSlot(b_room_speed.id), nullptr) << "no member named room_speed was made";
}

}  // namespace
