// The gesture settings: one value per recogniser setting, set and read by script. There
// are no touch gesture recognisers yet, so the settings are only kept for when there are;
// each reads 0 until a script sets it.
#include "runner/builtins/interaction_builtins.h"
#include "runner/value/arguments.h"
#include "runner/value/builtin_rows.h"
#include "runner/value/value_holder.h"

namespace {

enum GestureSetting {
  kDragTime,
  kDragDistance,
  kFlickSpeed,
  kDoubleTapTime,
  kDoubleTapDistance,
  kPinchDistance,
  kPinchAngleTowards,
  kPinchAngleAway,
  kRotateTime,
  kRotateAngle,
  kTapCount,
  kGestureSettingCount
};

double g_Settings[kGestureSettingCount] = {};

template <GestureSetting S>
void SetSetting(BkValue& /*result*/, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  g_Settings[S] = BkGR(a.data(), 0);
}

template <GestureSetting S>
void GetSetting(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  BkValue_AssignReal(result, g_Settings[S]);
}

// clang-format off
constexpr BuiltinRow kGestureSettings[] = {
    {"gesture_drag_time", SetSetting<kDragTime>, 1, false},
    {"gesture_drag_distance", SetSetting<kDragDistance>, 1, false},
    {"gesture_flick_speed", SetSetting<kFlickSpeed>, 1, false},
    {"gesture_double_tap_time", SetSetting<kDoubleTapTime>, 1, false},
    {"gesture_double_tap_distance", SetSetting<kDoubleTapDistance>, 1, false},
    {"gesture_pinch_distance", SetSetting<kPinchDistance>, 1, false},
    {"gesture_pinch_angle_towards", SetSetting<kPinchAngleTowards>, 1, false},
    {"gesture_pinch_angle_away", SetSetting<kPinchAngleAway>, 1, false},
    {"gesture_rotate_time", SetSetting<kRotateTime>, 1, false},
    {"gesture_rotate_angle", SetSetting<kRotateAngle>, 1, false},
    {"gesture_tap_count", SetSetting<kTapCount>, 1, false},
    {"gesture_get_drag_time", GetSetting<kDragTime>, 0, false},
    {"gesture_get_drag_distance", GetSetting<kDragDistance>, 0, false},
    {"gesture_get_flick_speed", GetSetting<kFlickSpeed>, 0, false},
    {"gesture_get_double_tap_time", GetSetting<kDoubleTapTime>, 0, false},
    {"gesture_get_double_tap_distance", GetSetting<kDoubleTapDistance>, 0, false},
    {"gesture_get_pinch_distance", GetSetting<kPinchDistance>, 0, false},
    {"gesture_get_pinch_angle_towards", GetSetting<kPinchAngleTowards>, 0, false},
    {"gesture_get_pinch_angle_away", GetSetting<kPinchAngleAway>, 0, false},
    {"gesture_get_rotate_time", GetSetting<kRotateTime>, 0, false},
    {"gesture_get_rotate_angle", GetSetting<kRotateAngle>, 0, false},
    {"gesture_get_tap_count", GetSetting<kTapCount>, 0, false},
};
// clang-format on

}  // namespace

BuiltinTable InteractionGestures_Builtins() { return kGestureSettings; }
