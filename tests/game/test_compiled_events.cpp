// Object events registered by kind: the numbers each named kind stands for, the compiled
// names the registration makes from them, and a game whose handlers, registered only by
// kind, are reached by the runner's own dispatch with self and other.
//
//   // oKindProbe: Create            alarm[1] = 2;
//   // oKindProbe: Begin Step, Step, End Step, Alarm 1, Room Start, User Event 3
//   //                               each notes its name in `heard`
//   // Alarm 1 also runs             event_user(3);
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/app/runner_session.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_types.h"
#include "runner/instance/instance.h"
#include "runner/script/compiled.h"
#include "runner/script/compiled_events.h"
#include "tools/datafile/game_description.h"

using namespace zvk;

namespace {

struct KindCase {
  const char* name;
  EventKind kind;
  int32_t type;
  int32_t number;
  const char* compiledName;
};

TEST(EventKinds, NamedKindsAreTheRunnersEventNumbersAndMakeTheirCompiledNames) {
  const KindCase cases[] = {
      {"Create", event::Create, EVENT_CREATE, 0, "zvk_Object_oKind_Create_0"},
      {"Destroy", event::Destroy, EVENT_DESTROY, 0, "zvk_Object_oKind_Destroy_0"},
      {"Alarm(11)", event::Alarm(11), EVENT_ALARM, 11, "zvk_Object_oKind_Alarm_11"},
      {"Step", event::Step, EVENT_STEP, EVENT_STEP_NORMAL, "zvk_Object_oKind_Step_0"},
      {"BeginStep", event::BeginStep, EVENT_STEP, EVENT_STEP_BEGIN, "zvk_Object_oKind_Step_1"},
      {"EndStep", event::EndStep, EVENT_STEP, EVENT_STEP_END, "zvk_Object_oKind_Step_2"},
      {"Collision(2)", event::Collision(2), EVENT_COLLISION, 2, "zvk_Object_oKind_Collision_2"},
      {"Keyboard(37)", event::Keyboard(37), EVENT_KEYBOARD, 37, "zvk_Object_oKind_Keyboard_37"},
      {"KeyPress(32)", event::KeyPress(32), EVENT_KEY_PRESS, 32, "zvk_Object_oKind_KeyPress_32"},
      {"KeyRelease(1)", event::KeyRelease(1), EVENT_KEY_RELEASE, 1, "zvk_Object_oKind_KeyRelease_1"},
      {"LeftPressed", event::LeftPressed, EVENT_MOUSE, EVENT_MOUSE_LEFT_PRESSED, "zvk_Object_oKind_Mouse_4"},
      {"MouseLeave", event::MouseLeave, EVENT_MOUSE, EVENT_MOUSE_LEAVE, "zvk_Object_oKind_Mouse_11"},
      {"GlobalLeftPressed", event::GlobalLeftPressed, EVENT_MOUSE, EVENT_MOUSE_GLOBAL_LEFT_PRESSED, "zvk_Object_oKind_Mouse_53"},
      {"GlobalLeftReleased", event::GlobalLeftReleased, EVENT_MOUSE, EVENT_MOUSE_GLOBAL_LEFT_RELEASED, "zvk_Object_oKind_Mouse_56"},
      {"MouseWheelDown", event::MouseWheelDown, EVENT_MOUSE, EVENT_MOUSE_WHEEL_DOWN, "zvk_Object_oKind_Mouse_61"},
      {"OutsideRoom", event::OutsideRoom, EVENT_OTHER, EVENT_OTHER_OUTSIDE_ROOM, "zvk_Object_oKind_Other_0"},
      {"GameStart", event::GameStart, EVENT_OTHER, EVENT_OTHER_GAME_START, "zvk_Object_oKind_Other_2"},
      {"GameEnd", event::GameEnd, EVENT_OTHER, EVENT_OTHER_GAME_END, "zvk_Object_oKind_Other_3"},
      {"RoomStart", event::RoomStart, EVENT_OTHER, EVENT_OTHER_ROOM_START, "zvk_Object_oKind_Other_4"},
      {"RoomEnd", event::RoomEnd, EVENT_OTHER, EVENT_OTHER_ROOM_END, "zvk_Object_oKind_Other_5"},
      {"AnimationEnd", event::AnimationEnd, EVENT_OTHER, EVENT_OTHER_ANIMATION_END, "zvk_Object_oKind_Other_7"},
      {"EndOfPath", event::EndOfPath, EVENT_OTHER, EVENT_OTHER_END_OF_PATH, "zvk_Object_oKind_Other_8"},
      {"User(0)", event::User(0), EVENT_OTHER, EVENT_OTHER_USER0, "zvk_Object_oKind_Other_10"},
      {"User(15)", event::User(15), EVENT_OTHER, EVENT_OTHER_USER0 + 15, "zvk_Object_oKind_Other_25"},
      {"CloseButton", event::CloseButton, EVENT_OTHER, EVENT_OTHER_CLOSE_BUTTON, "zvk_Object_oKind_Other_30"},
      {"OutsideView(7)", event::OutsideView(7), EVENT_OTHER, EVENT_OTHER_OUTSIDE_VIEW0 + 7, "zvk_Object_oKind_Other_47"},
      {"IntersectViewBoundary(0)", event::IntersectViewBoundary(0), EVENT_OTHER, EVENT_OTHER_BOUNDARY_VIEW0, "zvk_Object_oKind_Other_50"},
      {"AnimationUpdate", event::AnimationUpdate, EVENT_OTHER, EVENT_OTHER_ANIMATION_UPDATE, "zvk_Object_oKind_Other_58"},
      {"AsyncHttp", event::AsyncHttp, EVENT_OTHER, EVENT_OTHER_WEB_REQUEST, "zvk_Object_oKind_Other_62"},
      {"AsyncSaveLoad", event::AsyncSaveLoad, EVENT_OTHER, EVENT_OTHER_SAVE_LOAD, "zvk_Object_oKind_Other_72"},
      {"AsyncSystem", event::AsyncSystem, EVENT_OTHER, EVENT_OTHER_SYSTEM_EVENT, "zvk_Object_oKind_Other_75"},
      {"AsyncAudioPlaybackEnded", event::AsyncAudioPlaybackEnded, EVENT_OTHER, EVENT_OTHER_AUDIO_PLAYBACK_ENDED, "zvk_Object_oKind_Other_80"},
      {"Draw", event::Draw, EVENT_DRAW, EVENT_DRAW_NORMAL, "zvk_Object_oKind_Draw_0"},
      {"DrawGui", event::DrawGui, EVENT_DRAW, EVENT_DRAW_GUI, "zvk_Object_oKind_Draw_64"},
      {"WindowResize", event::WindowResize, EVENT_DRAW, EVENT_DRAW_RESIZE, "zvk_Object_oKind_Draw_65"},
      {"DrawBegin", event::DrawBegin, EVENT_DRAW, EVENT_DRAW_BEGIN, "zvk_Object_oKind_Draw_72"},
      {"DrawGuiEnd", event::DrawGuiEnd, EVENT_DRAW, EVENT_DRAW_GUI_END, "zvk_Object_oKind_Draw_75"},
      {"PreDraw", event::PreDraw, EVENT_DRAW, EVENT_DRAW_PRE, "zvk_Object_oKind_Draw_76"},
      {"PostDraw", event::PostDraw, EVENT_DRAW, EVENT_DRAW_POST, "zvk_Object_oKind_Draw_77"},
      {"CleanUp", event::CleanUp, EVENT_CLEAN_UP, 0, "zvk_Object_oKind_CleanUp_0"},
      {"Gesture(2)", event::Gesture(2), EVENT_GESTURE, 2, "zvk_Object_oKind_Gesture_2"},
      {"PreCreate", event::PreCreate, EVENT_PRE_CREATE, 0, "zvk_Object_oKind_PreCreate_0"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.kind.type, c.type);
    EXPECT_EQ(c.kind.number, c.number);
    EXPECT_EQ(EventKind_CompiledName("oKind", c.kind), c.compiledName);
  }
  // Type 11 is not an event type: a kind made of raw numbers says so in its name.
  EXPECT_EQ(EventKind_CompiledName("oKind", EventKind{11, 0}), "zvk_Object_oKind_<no event>_0");
  EXPECT_EQ(EventKind_CompiledName("oKind", EventKind{-1, 3}), "zvk_Object_oKind_<no event>_3");
}

// ---- A game whose handlers are registered by kind only ------------------------------------

VarLink v_heard{"heard"};
BuiltinVarLink b_eventAlarm{"alarm"};
FunctionLink b_event_user{"event_user"};

std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}
// Each handler notes its frame's name and checks it runs on an instance of oKindProbe.
void Note(Self self, Other other, const char* what) {
  const CObjInstance* instance = Instance_Cast(self);
  const bool onProbe = instance && instance == Instance_Cast(other);
  Heard().push_back(std::string(what) + (onProbe ? "" : " (self and other are not the probe)") + " " +
                    g_CurrentTraceFrame->name);
  self[v_heard] += 1.0;
}

void oKindProbe_Create(Self self, Other other) {
  FrameOf<oKindProbe_Create> frame(1);
  self[v_heard] = 0;
  self[b_eventAlarm][1] = 2;
  Note(self, other, "Create");
}
void oKindProbe_BeginStep(Self self, Other other) {
  FrameOf<oKindProbe_BeginStep> frame(1);
  Note(self, other, "BeginStep");
}
void oKindProbe_Step(Self self, Other other) {
  FrameOf<oKindProbe_Step> frame(1);
  Note(self, other, "Step");
}
void oKindProbe_EndStep(Self self, Other other) {
  FrameOf<oKindProbe_EndStep> frame(1);
  Note(self, other, "EndStep");
}
void oKindProbe_Alarm1(Self self, Other other) {
  FrameOf<oKindProbe_Alarm1> frame(1);
  Note(self, other, "Alarm1");
  Call(b_event_user, self, other, 3);
}
void oKindProbe_RoomStart(Self self, Other other) {
  FrameOf<oKindProbe_RoomStart> frame(1);
  Note(self, other, "RoomStart");
}
void oKindProbe_User3(Self self, Other other) {
  FrameOf<oKindProbe_User3> frame(1);
  Note(self, other, "User3");
}

ZVK_EVENT(oKindProbe, Create, oKindProbe_Create);
ZVK_EVENT(oKindProbe, BeginStep, oKindProbe_BeginStep);
ZVK_EVENT(oKindProbe, Step, oKindProbe_Step);
ZVK_EVENT(oKindProbe, EndStep, oKindProbe_EndStep);
ZVK_EVENT(oKindProbe, Alarm(1), oKindProbe_Alarm1);
ZVK_EVENT(oKindProbe, RoomStart, oKindProbe_RoomStart);
ZVK_EVENT(oKindProbe, User(3), oKindProbe_User3);

// The data file lists the events as the game's tools write them: the runner's numbers
// and the compiled names.
datafile::GameDescription KindProbeGame() {
  datafile::GameDescription game;
  datafile::ObjectDescription probe;
  probe.name = "oKindProbe";
  probe.events = {{EVENT_CREATE, 0, "zvk_Object_oKindProbe_Create_0"},
                  {EVENT_STEP, EVENT_STEP_BEGIN, "zvk_Object_oKindProbe_Step_1"},
                  {EVENT_STEP, EVENT_STEP_NORMAL, "zvk_Object_oKindProbe_Step_0"},
                  {EVENT_STEP, EVENT_STEP_END, "zvk_Object_oKindProbe_Step_2"},
                  {EVENT_ALARM, 1, "zvk_Object_oKindProbe_Alarm_1"},
                  {EVENT_OTHER, EVENT_OTHER_ROOM_START, "zvk_Object_oKindProbe_Other_4"},
                  {EVENT_OTHER, EVENT_OTHER_USER0 + 3, "zvk_Object_oKindProbe_Other_13"}};
  game.objects = {probe};
  datafile::RoomDescription room;
  room.name = "rKindProbe";
  datafile::RoomInstanceDescription placed;
  placed.object = "oKindProbe";
  room.instances = {placed};
  game.rooms = {room};
  return game;
}

TEST(CompiledEvents, HandlersRegisteredByKindRunAtTheirEventsWithSelfAndOther) {
  Heard().clear();
  const std::vector<uint8_t> bytes = datafile::BuildGameData(KindProbeGame());
  ASSERT_TRUE(Runner_StartFromMemory(bytes.data(), bytes.size(), RunnerSessionOptions{}));
  EXPECT_EQ(Runner_RunFrames(2), 2);
  EXPECT_EQ(Runner_Shutdown(), 0);
  const std::vector<std::string> expected = {
      "Create zvk_Object_oKindProbe_Create_0",
      "RoomStart zvk_Object_oKindProbe_Other_4",
      // Frame 1: the alarm counts down from 2 to 1.
      "BeginStep zvk_Object_oKindProbe_Step_1",
      "Step zvk_Object_oKindProbe_Step_0",
      "EndStep zvk_Object_oKindProbe_Step_2",
      // Frame 2: the alarm fires between Begin Step and Step, and calls user event 3.
      "BeginStep zvk_Object_oKindProbe_Step_1",
      "Alarm1 zvk_Object_oKindProbe_Alarm_1",
      "User3 zvk_Object_oKindProbe_Other_13",
      "Step zvk_Object_oKindProbe_Step_0",
      "EndStep zvk_Object_oKindProbe_Step_2",
  };
  EXPECT_EQ(Heard(), expected);
}

}  // namespace
