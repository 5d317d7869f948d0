// The miscellaneous builtin group: its registration order, the alarms, the game speed,
// `window_post_message`, and every builtin of the group fed awkward arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "builtins/misc_world.h"
#include "runner/base/trace_frame.h"

namespace {

struct Registration {
  const char* name;
  int32_t argumentCount;
};

// The group's registrations in their fixed order, with their argument counts (-1: any).
const Registration kMiscOrder[] = {
    {"event_inherited", 0}, {"event_perform", 2}, {"event_perform_async", 2}, {"event_user", 1},
    {"event_perform_object", 3}, {"external_define", -1}, {"external_call", -1}, {"external_free", 1},
    {"window_handle", 0}, {"window_device", 0}, {"window_post_message", 1}, {"show_debug_message", -1},
    {"show_debug_message_ext", 2}, {"show_debug_overlay", -1}, {"is_debug_overlay_open", 0}, {"show_debug_log", 1},
    {"debug_event", -1}, {"debug_get_callstack", 0}, {"gif_add_surface", 3}, {"gif_save", 2}, {"gif_save_buffer", 1},
    {"gif_open", -1}, {"alarm_set", 2}, {"alarm_get", 1}, {"variable_global_exists", 1}, {"variable_global_get", 1},
    {"variable_global_set", 2}, {"variable_instance_exists", 2}, {"variable_instance_get", 2},
    {"variable_instance_set", 3}, {"variable_instance_get_names", 1}, {"variable_instance_names_count", 1},
    {"variable_struct_exists", 2}, {"variable_struct_get", 2}, {"variable_struct_set", 3},
    {"variable_struct_set_pre", 3}, {"variable_struct_set_post", 3}, {"variable_struct_get_names", 1},
    {"variable_struct_names_count", 1}, {"variable_struct_remove", 2}, {"variable_clone", -1},
    {"variable_get_hash", 1}, {"struct_exists", 2}, {"struct_exists_from_hash", 2}, {"struct_get", 2},
    {"struct_get_from_hash", 2}, {"struct_set", 3}, {"struct_set_from_hash", 3}, {"struct_get_names", 1},
    {"struct_names_count", 1}, {"struct_remove", 2}, {"struct_remove_from_hash", 2}, {"struct_foreach", 2},
    {"static_get", 1}, {"static_set", 2}, {"gc_collect", 0}, {"gc_enable", 1}, {"gc_is_enabled", 0},
    {"gc_get_stats", 0}, {"gc_target_frame_time", 1}, {"gc_get_target_frame_time", 0}, {"clipboard_has_text", 0},
    {"clipboard_set_text", 1}, {"clipboard_get_text", 0}, {"date_current_datetime", 0}, {"date_create_datetime", 6},
    {"date_valid_datetime", 6}, {"date_inc_year", 2}, {"date_inc_month", 2}, {"date_inc_week", 2},
    {"date_inc_day", 2}, {"date_inc_hour", 2}, {"date_inc_minute", 2}, {"date_inc_second", 2}, {"date_get_year", 1},
    {"date_get_month", 1}, {"date_get_week", 1}, {"date_get_day", 1}, {"date_get_hour", 1}, {"date_get_minute", 1},
    {"date_get_second", 1}, {"date_get_weekday", 1}, {"date_get_day_of_year", 1}, {"date_get_hour_of_year", 1},
    {"date_get_minute_of_year", 1}, {"date_get_second_of_year", 1}, {"date_year_span", 2}, {"date_month_span", 2},
    {"date_week_span", 2}, {"date_day_span", 2}, {"date_hour_span", 2}, {"date_minute_span", 2},
    {"date_second_span", 2}, {"date_compare_datetime", 2}, {"date_compare_date", 2}, {"date_compare_time", 2},
    {"date_date_of", 1}, {"date_time_of", 1}, {"date_datetime_string", 1}, {"date_date_string", 1},
    {"date_time_string", 1}, {"date_days_in_month", 1}, {"date_days_in_year", 1}, {"date_leap_year", 1},
    {"date_is_today", 1}, {"date_set_timezone", 1}, {"date_get_timezone", 0}, {"game_set_speed", 2},
    {"game_get_speed", 1}, {"extension_exists", 1}, {"extension_get_version", 1}, {"extension_get_options", 1},
    {"extension_get_option_count", 1}, {"extension_get_option_names", 1}, {"extension_get_option_value", 2},
};

// The builtins of this group whose implementations exist; each must be registered.
const char* const kBuiltHere[] = {"event_inherited", "event_perform",   "event_perform_async", "event_user",
                                  "event_perform_object", "window_post_message", "debug_event", "debug_get_callstack",
                                  "alarm_set",       "alarm_get",       "variable_global_exists", "struct_foreach", "static_set",
                                  "game_set_speed",  "game_get_speed"};

int32_t OrderPosition(const std::string& name) {
  for (size_t i = 0; i < std::size(kMiscOrder); ++i)
    if (name == kMiscOrder[i].name) return static_cast<int32_t>(i);
  return -1;
}

using MiscRegistration = MiscWorld;

// Builtins are called by index; an index out of order breaks every compiled call.
TEST_F(MiscRegistration, RegistersInTheGroupOrderWithTheGroupArgumentCounts) {
  const int32_t first = IndexOf("event_inherited");
  std::vector<std::string> registered;
  int32_t lastPosition = -1;
  for (int32_t index = first; index < g_BuiltinCount; ++index) {
    const BuiltinEntry& entry = g_BuiltinEntries[index];
    const int32_t position = OrderPosition(entry.name);
    if (position < 0) break;  // the next group starts
    SCOPED_TRACE(entry.name);
    EXPECT_GT(position, lastPosition) << "out of order";
    EXPECT_EQ(entry.argumentCount, kMiscOrder[position].argumentCount);
    lastPosition = position;
    registered.push_back(entry.name);
  }
  for (const char* name : kBuiltHere)
    EXPECT_NE(std::find(registered.begin(), registered.end(), name), registered.end()) << name << " missing";
  // Every variable and struct builtin is part of this group.
  EXPECT_EQ(std::count_if(registered.begin(), registered.end(),
                          [](const std::string& n) { return n.rfind("variable_", 0) == 0 || n.rfind("struct_", 0) == 0 ||
                                                            n.rfind("static_", 0) == 0; }),
            31);
}

// ---- Alarms -------------------------------------------------------------------------------

using Alarms = MiscWorld;

TEST_F(Alarms, SetAndGetEachOfTheTwelveAlarms) {
  CObjInstance* self = NewChild();
  for (int alarm = 0; alarm < 12; ++alarm) Call("alarm_set", {tv::Real(alarm), tv::Real(100 + alarm)}, self);
  for (int alarm = 0; alarm < 12; ++alarm) {
    tv::Owned value = Call("alarm_get", {tv::Real(alarm)}, self);
    ASSERT_EQ(value.kind(), KIND_REAL);
    EXPECT_EQ(value.v.real, 100 + alarm);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(Alarms, IndicesOutsideTheTwelveAreIgnoredAndReadAsMinusOne) {
  struct Case {
    double index;
  } const cases[] = {{12}, {-1}, {1000}, {-2147483648.0}};
  CObjInstance* self = NewChild();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Call("alarm_set", {tv::Real(c.index), tv::Real(7)}, self);
    EXPECT_EQ(Call("alarm_get", {tv::Real(c.index)}, self).v.real, -1.0);
    for (int alarm = 0; alarm < 12; ++alarm) EXPECT_EQ(Instance_GetAlarm(self, alarm), -1) << "alarm " << alarm;
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(Alarms, OnlyAnInstanceHasAlarms) {
  BkObjectBase* plain = NewStruct();
  struct Case {
    const char* builtin;
    BkObjectBase* self;
    const char* message;
  } const cases[] = {
      {"alarm_get", plain, "alarm_get() can only be called from an instance\n"},
      {"alarm_set", plain, "alarm_set() can only be called from an instance\n"},
      {"alarm_get", g_GlobalObject, "alarm_get() can only be called from an instance\n"},
      {"alarm_set", nullptr, "alarm_set() can only be called from an instance\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.builtin);
    errors.clear();
    tv::Owned result = Call(c.builtin, {tv::Real(0), tv::Real(5)}, c.self);
    EXPECT_EQ(errors.only(), c.message);
    EXPECT_EQ(result.kind(), KIND_UNDEFINED);
  }
}

// ---- Game speed -----------------------------------------------------------------------------

using GameSpeed = MiscWorld;

TEST_F(GameSpeed, SetSpeedByTypeAndValue) {
  struct Case {
    const char* what;
    double value;
    double type;
    double expectedFps;
  } const cases[] = {
      {"frames per second", 50, 0, 50},
      {"microseconds per frame", 16666, 1, 1000000.0 / 16666},
      {"another type changes nothing", 60, 2, 40},
      {"zero of type 0", 0, 0, 1000000.0 / 25000},
      {"zero of any type", 0, 1, 1000000.0 / 25000},
      {"zero of an unknown type", 0, 7, 1000000.0 / 25000},
  };
  // With no fixed speed the speed comes from the measured frame time (25 ms here).
  Frame_Counters().measuredFrameMicros = 25000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSpeed_SetFps(40);
    Call("game_set_speed", {tv::Real(c.value), tv::Real(c.type)});
    Frame_Counters().measuredFrameMicros = 25000;
    EXPECT_DOUBLE_EQ(Call("game_get_speed", {tv::Real(0)}).v.real, c.expectedFps);
  }
  EXPECT_NEAR(1000000.0 / 16666, 60.0024, 0.0001);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(GameSpeed, GameTimeCannotRunBackwards) {
  GameSpeed_SetFps(60);
  Call("game_set_speed", {tv::Real(-1), tv::Real(0)});
  EXPECT_EQ(errors.only(), "game_set_speed() - game time can't run backwards");
  EXPECT_EQ(GameSpeed_GetFps(), 60.0);
}

TEST_F(GameSpeed, GetSpeedAsFramesPerSecondOrMicrosecondsPerFrame) {
  GameSpeed_SetFps(60);
  EXPECT_EQ(Call("game_get_speed", {tv::Real(0)}).v.real, 60.0);
  EXPECT_DOUBLE_EQ(Call("game_get_speed", {tv::Real(1)}).v.real, 1000000.0 / 60);
  EXPECT_DOUBLE_EQ(Call("game_get_speed", {tv::Real(5)}).v.real, 1000000.0 / 60);
}

TEST_F(GameSpeed, WithoutAFixedOrMeasuredSpeedTheGameRunsAtThirty) {
  GameSpeed_SetFps(0);
  Frame_Counters().measuredFrameMicros = 0;
  EXPECT_EQ(Call("game_get_speed", {tv::Real(0)}).v.real, 30.0);
}

// ---- window_post_message -------------------------------------------------------------------

using WindowMessage = MiscWorld;

TEST_F(WindowMessage, TakesAnyArgumentAndDoesNothing) {
  for (const BkValue& argument : {tv::Real(1), Str("text"), tv::Undefined(), Array({})}) {
    tv::Owned result = Call("window_post_message", {argument});
    EXPECT_EQ(result.kind(), KIND_UNDEFINED);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

// ---- Awkward arguments ------------------------------------------------------------------------

// The reports these builtins (and the argument readers they use) may give; anything
// else is a fault, and so is a crash or a leak (the sanitizers watch).
bool IsExpectedReport(const std::string& message) {
  static const char* const kExpected[] = {
      "incorrect type",                                  // argument readers
      "can only be called from an instance",             // alarms
      "Attempt to dispatch event on non-instance object",  // events on a struct
      "game_set_speed() - game time can't run backwards",
      "unable to convert string",                        // a text read as a number
  };
  for (const char* expected : kExpected)
    if (message.find(expected) != std::string::npos) return true;
  return false;
}

class AwkwardArguments : public MiscWorld {
 protected:
  std::vector<BkValue> Awkward() {
    return {tv::Undefined(),
            tv::Real(std::numeric_limits<double>::quiet_NaN()),
            tv::Real(std::numeric_limits<double>::infinity()),
            tv::Real(-std::numeric_limits<double>::infinity()),
            tv::Real(-1),
            Str(""),
            Array({}),
            tv::Struct(NewStruct()),
            tv::Unset()};
  }
};

TEST_F(AwkwardArguments, EveryBuiltinOfTheGroupReportsOnlyItsOwnFaults) {
  const char* const builtins[] = {"event_inherited", "event_perform",  "event_perform_async", "event_user",
                                  "event_perform_object", "window_post_message", "debug_event", "alarm_set",
                                  "alarm_get",       "game_set_speed", "game_get_speed"};
  CObjInstance* instance = NewChild();
  BkObjectBase* selves[] = {instance, NewStruct(), g_GlobalObject};
  const std::vector<BkValue> awkward = Awkward();
  for (const char* name : builtins) {
    const int32_t count = g_BuiltinEntries[IndexOf(name)].argumentCount;
    const int32_t maxArguments = count < 0 ? 2 : count;
    for (BkObjectBase* self : selves) {
      for (int32_t argc = 0; argc <= maxArguments; ++argc) {
        for (const BkValue& value : awkward) {
          std::vector<BkValue> arguments(static_cast<size_t>(argc), value);
          SCOPED_TRACE(std::string(name) + " argc " + std::to_string(argc) + " kind " +
                       std::to_string(BkValue_Kind(value)));
          errors.clear();
          std::vector<BkValue*> pointers;
          for (BkValue& a : arguments) pointers.push_back(&a);
          tv::Owned result;
          CallBuiltinByIndex(self, instance, &result.v, argc, IndexOf(name), pointers.data());
          for (const std::string& message : errors.messages()) EXPECT_TRUE(IsExpectedReport(message)) << message;
        }
      }
    }
  }
  EXPECT_EQ(g_CurrentTraceFrame, nullptr);
}

}  // namespace
