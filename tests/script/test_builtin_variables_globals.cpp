// Global variables: script arguments, constants, the room and its views, the classic
// counters, input, time, the current event, errors and engine resources.
#include <cmath>
#include <limits>
#include <string>

#include "builtin_variables_world.h"
#include "runner/instance/lifecycle.h"
#include "runner/room/room_state.h"
#include "runner/input/input_state.h"
#include "runner/script/runner_services.h"

using namespace bvt;

namespace {

using GlobalVariables = BuiltinVariablesWorld;

// [SECTION] Script arguments

class ArgumentVariables : public BuiltinVariablesWorld {
 protected:
  BkValue area[4];
  void SetUp() override {
    BuiltinVariablesWorld::SetUp();
    area[0] = Real(10);
    BkValue_InitCopy(area[1], Array({1, 2, 3}));
    BkValue_SetUndefined(area[2]);
    BkValue_SetUndefined(area[3]);
    ScriptArgumentState& arguments = Script_Arguments();
    arguments.values = area;
    arguments.count = 2;
    arguments.capacity = 3;  // a frame that declared three arguments, called with two
  }
  void TearDown() override {
    for (BkValue& v : area) BkValue_Free(v);
    Script_Arguments() = ScriptArgumentState{};
    BuiltinVariablesWorld::TearDown();
  }
};

TEST_F(ArgumentVariables, ReadsPassedArgumentsAndUndefinedBeyondThem) {
  EXPECT_EQ(ReadReal("argument_count"), 2.0);
  EXPECT_EQ(ReadReal("argument0"), 10.0);
  EXPECT_EQ(ReadReal("argument1", nullptr, 2), 3.0) << "an element of an array argument";
  EXPECT_EQ(Read("argument3").kind(), KIND_UNDEFINED) << "argument3 of a script called with 2";
  EXPECT_EQ(ReadReal("argument", nullptr, 0), 10.0);
  const Owned shared = Read("argument", nullptr, 1);
  EXPECT_EQ(shared.kind(), KIND_ARRAY);
  EXPECT_EQ(shared.v.arr, area[1].arr) << "reference kinds are shared, not copied";
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(ReadReal("argument_relative"), 0.0);
}

TEST_F(ArgumentVariables, ReadingAnArgumentNotPassedIsAnError) {
  for (int32_t index : {2, -1, ARRAY_INDEX_NONE}) {
    errors.clear();
    const Owned out = Read("argument", nullptr, index);
    EXPECT_FALSE(lastReadResult);
    EXPECT_EQ(errors.only(), "illegal access of argument, argument is not provided to script") << index;
  }
}

TEST_F(ArgumentVariables, WritesReachTheFramesArguments) {
  WriteGlobal("argument", Str("text"), 1);
  EXPECT_EQ(Read("argument1").text(), "text");
  WriteGlobal("argument", 5, 40);  // beyond the range: argument 0
  EXPECT_EQ(ReadReal("argument0"), 5.0);
  WriteGlobal("argument2", 7);  // declared but not passed: the frame has room for it
  EXPECT_EQ(area[2].real, 7.0);
  WriteGlobal("argument3", 9);  // beyond the frame: dropped
  EXPECT_EQ(BkValue_Kind(area[3]), KIND_UNDEFINED);
  WriteGlobal("argument0", 4, ARRAY_INDEX_NONE);
  EXPECT_EQ(ReadReal("argument0"), 4.0);
}

// [SECTION] Constants

TEST_F(GlobalVariables, ConstantsHaveTheirExactBits) {
  const Owned invalid = Read("pointer_invalid");
  EXPECT_EQ(invalid.kind(), KIND_PTR);
  EXPECT_EQ(invalid.v.bits, ~uint64_t{0});
  const Owned null = Read("pointer_null");
  EXPECT_EQ(null.kind(), KIND_PTR);
  EXPECT_EQ(null.v.bits, 0u);
  EXPECT_EQ(Read("undefined").kind(), KIND_UNDEFINED);
  const Owned nan = Read("NaN");
  EXPECT_EQ(nan.kind(), KIND_REAL);
  EXPECT_EQ(nan.v.bits, 0x7FF8000000000000ull);
  EXPECT_EQ(ReadReal("infinity"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ReadReal("debug_mode"), 0.0);
  RunnerServices& services = RunnerServices_Lend();
  const RunnerServices saved = services;
  services.headerDebugOff = [] { return uint8_t{0}; };
  EXPECT_EQ(ReadReal("debug_mode"), 1.0) << "a header with the debug features on";
  services = saved;
}

// [SECTION] The room

TEST_F(GlobalVariables, RoomReadsAsAReferenceAndWritesRequestAChange) {
  EXPECT_EQ(Read("room").refType(), REFTYPE_ROOM);
  EXPECT_EQ(Read("room").refIndex(), 0);
  EXPECT_EQ(Read("room_first").refIndex(), 0);
  EXPECT_EQ(Read("room_last").refIndex(), 1);
  ClassicGame_State().transitionKind = 5;
  EXPECT_TRUE(WriteGlobal("room", Ref(REFTYPE_ROOM, 1)));
  EXPECT_EQ(Room_Requests().requestedRoom, 1);
  EXPECT_EQ(ClassicGame_State().transitionKind, 0) << "a change resets the transition";

  WriteGlobal("room", 7);
  EXPECT_EQ(errors.only(), "Unexisting room number: 7");
  EXPECT_EQ(Room_Requests().requestedRoom, ROOM_REQUEST_ABORT_GAME) << "a missing room ends the game";

  DebugConsoleRecorder console;
  WriteGlobal("room", 0);
  EXPECT_EQ(console.text, "Unable to change room when exiting the game\n");
  EXPECT_EQ(Room_Requests().requestedRoom, ROOM_REQUEST_ABORT_GAME);
}

TEST_F(GlobalVariables, RoomPropertiesAreReadAndWrittenOnTheCurrentRoom) {
  EXPECT_EQ(ReadReal("room_width"), 1024.0);
  WriteGlobal("room_width", 640.5);  // ties to even
  WriteGlobal("room_height", 479.6);
  EXPECT_EQ(room->width, 640);
  EXPECT_EQ(room->height, 480);
  WriteGlobal("room_caption", Str("Deep Mine"));
  EXPECT_EQ(Read("room_caption").text(), "Deep Mine");
  WriteGlobal("room_caption", 12);
  EXPECT_EQ(Read("room_caption").text(), "") << "only a string counts";
  WriteGlobal("room_persistent", 0.6);
  EXPECT_EQ(ReadReal("room_persistent"), 1.0);
  WriteGlobal("view_enabled", 0.4);
  EXPECT_EQ(ReadReal("view_enabled"), 0.0);
  EXPECT_EQ(ReadReal("view_current"), 0.0);
}

TEST_F(GlobalVariables, WithoutARoomReadsAreMinusOneAndWritesIgnored) {
  Room_Current().record = nullptr;
  Room_EndCurrent();
  const char* const minusOne[] = {"room_width", "room_height", "room_persistent", "view_enabled", "view_current",
                                  "instance_count", "view_xview", "view_visible"};
  for (const char* name : minusOne) EXPECT_EQ(ReadReal(name), -1.0) << name;
  EXPECT_EQ(ReadReal("view_camera"), 0.0);
  EXPECT_EQ(Read("room_caption").text(), "");
  EXPECT_TRUE(WriteGlobal("room_width", 5));
  EXPECT_TRUE(WriteGlobal("view_xview", 5, 2));
  EXPECT_EQ(room->width, 1024);
  EXPECT_EQ(Read("instance_id", nullptr, 0).refIndex(), -4);
}

TEST_F(GlobalVariables, RoomSpeedIsTheGameSpeedAndMustBePositive) {
  EXPECT_TRUE(WriteGlobal("room_speed", 30.4));
  EXPECT_EQ(ReadReal("room_speed"), 30.4) << "the unrounded value is stored";
  for (double bad : {0.0, 0.4, -5.0}) {
    errors.clear();
    EXPECT_FALSE(WriteGlobal("room_speed", bad));
    EXPECT_EQ(errors.only(), "Trying to set the room speed to a value <= 0.") << bad;
  }
  EXPECT_EQ(ReadReal("room_speed"), 30.4);
}

TEST_F(GlobalVariables, InstancesOfTheRoomAreCountedAndIndexed) {
  CObjInstance* a = NewInstance();
  CObjInstance* b = NewInstance();
  CObjInstance* c = NewInstance();
  b->instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
  EXPECT_EQ(ReadReal("instance_count"), 2.0);
  EXPECT_EQ(Read("instance_id", nullptr, 0).refIndex(), a->instanceId);
  EXPECT_EQ(Read("instance_id", nullptr, 1).refIndex(), c->instanceId);
  EXPECT_EQ(Read("instance_id", nullptr, 1).refType(), REFTYPE_INSTANCE);
  for (int32_t outside : {2, -1, ARRAY_INDEX_NONE}) EXPECT_EQ(Read("instance_id", nullptr, outside).refIndex(), -4);
}

TEST_F(GlobalVariables, ViewsAreIndexedWithOutOfRangeIndicesMeaningViewZero) {
  struct Case {
    const char* name;
    int32_t index;
    double written;
    double read;
  };
  const Case cases[] = {
      {"view_xview", 9, 12.25, 12.25},     {"view_yview", 3, 0.1, static_cast<double>(0.1f)},
      {"view_wport", 7, 320.5, 320},       {"view_hport", 1, 240.6, 241},
      {"view_angle", 2, 45, 45},           {"view_hborder", 4, -3.5, -4},
      {"view_object", 5, 100001, 100001},  {"view_camera", 6, 2.4, 2},
      {"view_visible", 0, 0.6, 1},         {"view_visible", 1, 0.4, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteGlobal(c.name, c.written, c.index));
    const int32_t view = c.index >= 0 && c.index < 8 ? c.index : 0;
    EXPECT_EQ(ReadReal(c.name, nullptr, view), c.read) << c.name << "[" << c.index << "]";
  }
  EXPECT_EQ(ReadReal("view_xview", nullptr, ARRAY_INDEX_NONE), 12.25) << "no index reads view 0";
}

TEST_F(GlobalVariables, ViewSurfacesAreValidatedSurfaceReferences) {
  const int32_t surface = Surface_Create(4, 4, -1, kSurfaceDefaultFormat);
  WriteGlobal("view_surface_id", Ref(REFTYPE_SURFACE, surface), 1);
  EXPECT_EQ(Read("view_surface_id", nullptr, 1).refIndex(), surface);
  EXPECT_EQ(Read("view_surface_id", nullptr, 1).refType(), REFTYPE_SURFACE);
  WriteGlobal("view_surface_id", -1, 1);
  EXPECT_TRUE(errors.empty()) << errors.only();
  WriteGlobal("view_surface_id", 42, 1);
  EXPECT_EQ(errors.only(), "Unknown Function argument 1 invalid reference to (surface) - requested 42");
}

// [SECTION] Classic counters

TEST_F(GlobalVariables, CountersStartAtTheirInitialValues) {
  EXPECT_EQ(ReadReal("score"), 0.0);
  EXPECT_EQ(ReadReal("lives"), -1.0);
  EXPECT_EQ(ReadReal("health"), 100.0);
  EXPECT_EQ(ReadReal("show_score"), 1.0);
  EXPECT_EQ(ReadReal("show_lives"), 0.0);
  EXPECT_EQ(Read("caption_score").text(), "Score: '");
  EXPECT_EQ(Read("caption_lives").text(), "Lives: ");
  EXPECT_EQ(Read("caption_health").text(), "Health: ");
}

struct SeenEvent {
  int32_t instanceId, type, number;
};
std::vector<SeenEvent> g_Events;
void RecordEvent(CObjInstance* instance, int32_t type, int32_t number) {
  g_Events.push_back({instance->instanceId, type, number});
}

TEST_F(GlobalVariables, LosingTheLastLifeOrHealthPerformsTheEventOnce) {
  CObjInstance* a = NewInstance();
  CObjInstance* b = NewInstance();
  g_Events.clear();
  Room_SetEventHandler(RecordEvent);
  WriteGlobal("lives", 1);
  WriteGlobal("lives", 0);
  ASSERT_EQ(g_Events.size(), 2u) << "lives 1 to 0: every active instance gets 7/6";
  EXPECT_EQ(g_Events[0].instanceId, a->instanceId);
  EXPECT_EQ(g_Events[1].instanceId, b->instanceId);
  EXPECT_EQ(g_Events[0].type, 7);
  EXPECT_EQ(g_Events[0].number, 6);
  WriteGlobal("lives", -1);
  EXPECT_EQ(g_Events.size(), 2u) << "0 to -1 performs nothing";
  WriteGlobal("lives", 0.4);  // rounds to 0 from -1: nothing
  EXPECT_EQ(g_Events.size(), 2u);

  g_Events.clear();
  WriteGlobal("health", 5);
  WriteGlobal("health", 0);
  ASSERT_EQ(g_Events.size(), 2u);
  EXPECT_EQ(g_Events[0].number, 9);
  WriteGlobal("health", -3);
  EXPECT_EQ(g_Events.size(), 2u);
  EXPECT_EQ(ReadReal("health"), -3.0);
  WriteGlobal("health", 0.25);
  EXPECT_EQ(ReadReal("health"), 0.25) << "health is a real, not rounded";
}

TEST_F(GlobalVariables, ScoreAndCursorRoundToIntegers) {
  WriteGlobal("score", 10.5);
  EXPECT_EQ(ReadReal("score"), 10.0);
  WriteGlobal("score", 11.5);
  EXPECT_EQ(ReadReal("score"), 12.0);
  WriteGlobal("cursor_sprite", 2.7);
  EXPECT_EQ(ReadReal("cursor_sprite"), 3.0);
}

TEST_F(GlobalVariables, ShowFlagsUseTheAtLeastOneRule) {
  WriteGlobal("show_lives", 0.6);
  EXPECT_EQ(ReadReal("show_lives"), 1.0);
  EXPECT_FALSE(ClassicGame_State().showScoreWasSet);
  WriteGlobal("show_score", 0.4);
  EXPECT_EQ(ReadReal("show_score"), 0.0);
  EXPECT_TRUE(ClassicGame_State().showScoreWasSet);
}

TEST_F(GlobalVariables, CaptionsAndTheLastErrorShareTheWrittenString) {
  const BkValue caption = Str("Gold: ");
  const int32_t before = caption.str->refCount;
  WriteGlobal("caption_score", caption);
  EXPECT_EQ(caption.str->refCount, before + 1);
  const Owned read = Read("caption_score");
  EXPECT_EQ(read.v.str, caption.str);
  WriteGlobal("caption_score", 5);
  EXPECT_EQ(Read("caption_score").text(), "Gold: ") << "other kinds leave it";
  WriteGlobal("caption_score", caption);  // the same record again
  EXPECT_EQ(Read("caption_score").text(), "Gold: ");

  WriteGlobal("error_last", Str("disk full"));
  EXPECT_EQ(Read("error_last").text(), "disk full");
  RunnerGlobals_SetLastError("out of gold");
  EXPECT_EQ(Read("error_last").text(), "out of gold");
}

TEST_F(GlobalVariables, TransitionKindIsAlwaysZero) {
  DebugConsoleRecorder console;
  WriteGlobal("transition_kind", 3);
  EXPECT_EQ(console.text,
            "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn SV_TransitionKind() .\n");
  EXPECT_EQ(ReadReal("transition_kind"), 0.0);
  EXPECT_TRUE(WriteGlobal("transition_steps", 9));
  EXPECT_EQ(ReadReal("transition_steps"), 0.0);
}

// [SECTION] Input

TEST_F(GlobalVariables, InputWritesFollowTheDevicesRules) {
  WriteGlobal("keyboard_key", 65);
  WriteGlobal("keyboard_key", 300);
  EXPECT_EQ(ReadReal("keyboard_key"), 65.0) << "300 leaves the key unchanged";
  WriteGlobal("keyboard_lastkey", 300);
  EXPECT_EQ(ReadReal("keyboard_lastkey"), 300.0);
  WriteGlobal("mouse_button", 2);
  WriteGlobal("mouse_button", 7);
  EXPECT_EQ(ReadReal("mouse_button"), 2.0) << "7 is ignored";
  WriteGlobal("mouse_lastbutton", 0);
  EXPECT_EQ(ReadReal("mouse_lastbutton"), 0.0);
  WriteGlobal("mouse_lastbutton", 5.4);
  EXPECT_EQ(ReadReal("mouse_lastbutton"), 5.0);
}

TEST_F(GlobalVariables, TypedTextIsUtf8) {
  WriteGlobal("keyboard_string", Str("Zwerg \xC3\xA4\xE2\x82\xAC"));
  EXPECT_EQ(Read("keyboard_string").text(), "Zwerg \xC3\xA4\xE2\x82\xAC");
  EXPECT_EQ(Input_State().typed.size(), 8u) << "characters, not bytes";
  std::string longText(2000, 'a');
  WriteGlobal("keyboard_string", Str(longText.c_str()));
  EXPECT_EQ(Read("keyboard_string").text().size(), 1024u);
  WriteGlobal("keyboard_string", 12);
  EXPECT_EQ(Read("keyboard_string").text(), "") << "other kinds clear it";

  WriteGlobal("keyboard_lastchar", Str("qx"));
  EXPECT_EQ(Read("keyboard_lastchar").text(), "q");
  WriteGlobal("keyboard_lastchar", 66);
  EXPECT_EQ(Read("keyboard_lastchar").text(), "q") << "only a string counts";
  WriteGlobal("keyboard_lastchar", Str("\xC3\xA4"));
  EXPECT_EQ(Read("keyboard_lastchar").text(), "\xC3\x83") << "the first byte, as a character";
}

TEST_F(GlobalVariables, MousePositionIsTheRoomPositionOrUiLayerSpace) {
  InputState& input = Input_State();
  input.mouseRoomX[0] = 10.7f;
  input.mouseRoomY[0] = -3.7f;
  input.mouseWindowX = 100;
  input.mouseWindowY = 50;
  input.uiTransform[0] = 0.5f;
  input.uiTransform[3] = 2.0f;
  EXPECT_EQ(ReadReal("mouse_x"), 10.0);
  EXPECT_EQ(ReadReal("mouse_y"), -3.0);
  CObjInstance* onUi = NewInstance();
  onUi->instanceFlags |= INSTANCE_FLAG_COLLISION_SPACE_1 | INSTANCE_FLAG_COLLISION_SPACE_2;
  EXPECT_EQ(ReadReal("mouse_x", onUi), 50.0);
  EXPECT_EQ(ReadReal("mouse_y", onUi), 100.0);
}

// [SECTION] Time, events, errors and resources

// Sunday 2024-01-07 00:00:00 UTC.
time_t SundaySeventhOfJanuary() { return 1704067200 + 6 * 86400; }

TEST_F(GlobalVariables, DateFieldsUseTheScriptConventions) {
  g_DateUseLocalTime = false;
  Date_SetWallClock(SundaySeventhOfJanuary);
  EXPECT_EQ(ReadReal("current_year"), 2024.0);
  EXPECT_EQ(ReadReal("current_month"), 1.0) << "January is 1";
  EXPECT_EQ(ReadReal("current_day"), 7.0);
  EXPECT_EQ(ReadReal("current_weekday"), 0.0) << "Sunday is 0";
  EXPECT_EQ(ReadReal("current_hour"), 0.0);
  EXPECT_EQ(ReadReal("current_minute"), 0.0);
  EXPECT_EQ(ReadReal("current_second"), 0.0);
}

TEST_F(GlobalVariables, CurrentTimeIsWholeMillisecondsSinceStart) {
  const double before = static_cast<double>(Timing_Microseconds() / 1000);
  const double now = ReadReal("current_time");
  const double after = static_cast<double>(Timing_Microseconds() / 1000);
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
  EXPECT_EQ(now, std::floor(now));
}

TEST_F(GlobalVariables, FrameRateEventAndIdentity) {
  Frame_Counters().fps = 58;
  Frame_Counters().fpsReal = 143.5f;
  CurrentEvent() = CurrentEventState{3, 1, 2, solidObject};
  Game_Identity().gameId = 4242;
  Game_Identity().projectName = "Dwarves";
  EXPECT_EQ(ReadReal("fps"), 58.0);
  EXPECT_EQ(ReadReal("fps_real"), 143.5);
  EXPECT_EQ(ReadReal("event_type"), 3.0);
  EXPECT_EQ(ReadReal("event_number"), 1.0);
  EXPECT_EQ(ReadReal("event_action"), 2.0);
  EXPECT_EQ(Read("event_object").refType(), REFTYPE_OBJECT);
  EXPECT_EQ(Read("event_object").refIndex(), solidObject);
  EXPECT_EQ(ReadReal("game_id"), 4242.0);
  EXPECT_EQ(Read("game_display_name").text(), "Made with Zorvane");
  EXPECT_EQ(Read("game_project_name").text(), "Dwarves");
  EXPECT_EQ(Read("temp_directory").kind(), KIND_UNDEFINED);
  Game_Identity().tempDirectory = "/tmp/demo/";
  EXPECT_EQ(Read("temp_directory").text(), "/tmp/demo/");
  EXPECT_EQ(Read("cache_directory").kind(), KIND_UNDEFINED);
}

TEST_F(GlobalVariables, ErrorOccurredReadsThePayloadWithoutConverting) {
  WriteGlobal("error_occurred", 0.5);
  EXPECT_EQ(ReadReal("error_occurred"), 1.0);
  WriteGlobal("error_occurred", 0.49);
  EXPECT_EQ(ReadReal("error_occurred"), 0.0);
  WriteGlobal("error_occurred", 0.7);
  WriteGlobal("error_occurred", Str("1"));  // a pointer's bits as a real: far below 0.5
  EXPECT_EQ(ReadReal("error_occurred"), 0.0);
  EXPECT_TRUE(errors.empty()) << "nothing is converted, so nothing is reported";
}

TEST_F(GlobalVariables, EngineResources) {
  EXPECT_EQ(Read("application_surface").refType(), REFTYPE_SURFACE);
  EXPECT_EQ(Read("application_surface").refIndex(), -1);
  const Owned size = Read("font_texture_page_size");
  EXPECT_EQ(size.kind(), KIND_INT64);
  EXPECT_EQ(size.v.i64, 2048);
  WriteGlobal("font_texture_page_size", 4096.9);
  EXPECT_EQ(Read("font_texture_page_size").v.i64, 4096);
  EXPECT_EQ(Read("audio_bus_main").kind(), KIND_UNDEFINED) << "no audio engine";
}

}  // namespace
