// Global variables of frame rate, time and the current event (fps .. event_action), and
// of errors (error_occurred, error_last).
#include <cstring>

#include "runner/script/builtin_variable_rows.h"
#include "runner/script/error_handler.h"
#include "runner/script/runner_globals.h"
#include "runner/value/arguments.h"

namespace {

using namespace bvar;

// [SECTION] Frame rate and time

bool Get_fps(BkObjectBase*, int32_t, BkValue* out) { return SetReal(out, Frame_Counters().fps); }
bool Get_fps_real(BkObjectBase*, int32_t, BkValue* out) { return SetReal(out, Frame_Counters().fpsReal); }
bool Get_current_time(BkObjectBase*, int32_t, BkValue* out) {
  return SetReal(out, static_cast<double>(Timing_Microseconds() / 1000));
}

// A field of the broken-down current time, shifted to the script's convention.
template <int tm::*Field, int Offset>
bool GetDateField(BkObjectBase*, int32_t, BkValue* out) {
  const struct tm now = Date_NowTm();
  return SetReal(out, now.*Field + Offset);
}

// [SECTION] The event being performed

template <int32_t CurrentEventState::*Field>
bool GetEventField(BkObjectBase*, int32_t, BkValue* out) {
  return SetReal(out, CurrentEvent().*Field);
}
bool Get_event_object(BkObjectBase*, int32_t, BkValue* out) {
  return SetRef(out, REFTYPE_OBJECT, CurrentEvent().objectIndex);
}

// [SECTION] Errors

bool Get_error_occurred(BkObjectBase*, int32_t, BkValue* out) {
  return SetReal(out, ClassicGame_State().errorOccurred ? 1.0 : 0.0);
}
bool Set_error_occurred(BkObjectBase*, int32_t, BkValue* value) {
  // The payload is taken as a real whatever the kind: nothing is converted.
  double payload;
  std::memcpy(&payload, &value->bits, sizeof(payload));
  ClassicGame_State().errorOccurred = payload >= 0.5;
  return true;
}

bool Get_error_last(BkObjectBase*, int32_t, BkValue* out) {
  if (SharedString* stored = ClassicGame_State().lastError) return SetSharedString(out, stored);
  return SetText(out, RuntimeError_LastText().c_str());
}
bool Set_error_last(BkObjectBase*, int32_t, BkValue* value) {
  StoreSharedString(ClassicGame_State().lastError, value);
  return true;
}

constexpr Row kTimeEventRows[] = {
    {"fps", Get_fps, nullptr},
    {"fps_real", Get_fps_real, nullptr},
    {"current_time", Get_current_time, nullptr},
    {"current_year", GetDateField<&tm::tm_year, 1900>, nullptr},
    {"current_month", GetDateField<&tm::tm_mon, 1>, nullptr},
    {"current_day", GetDateField<&tm::tm_mday, 0>, nullptr},
    {"current_weekday", GetDateField<&tm::tm_wday, 0>, nullptr},
    {"current_hour", GetDateField<&tm::tm_hour, 0>, nullptr},
    {"current_minute", GetDateField<&tm::tm_min, 0>, nullptr},
    {"current_second", GetDateField<&tm::tm_sec, 0>, nullptr},
    {"event_type", GetEventField<&CurrentEventState::type>, nullptr},
    {"event_number", GetEventField<&CurrentEventState::number>, nullptr},
    {"event_object", Get_event_object, nullptr},
    {"event_action", GetEventField<&CurrentEventState::action>, nullptr},
};

constexpr Row kErrorRows[] = {
    {"error_occurred", Get_error_occurred, Set_error_occurred},
    {"error_last", Get_error_last, Set_error_last},
};

}  // namespace

bvar::Rows bvar::GlobalTimeEventRows() { return kTimeEventRows; }
bvar::Rows bvar::GlobalErrorRows() { return kErrorRows; }
