// `game_set_speed` and `game_get_speed`: the game speed as frames per second (type 0)
// or as microseconds per frame (type 1).
#include "runner/builtins/misc_builtins.h"
#include "runner/script/game_speed.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {
constexpr int32_t kSpeedAsFps = 0;
constexpr int32_t kSpeedAsMicroseconds = 1;
constexpr double kMicrosecondsPerSecond = 1000000.0;
}  // namespace

void F_game_set_speed(BkValue& /*result*/, BkObjectBase* /*self*/, BkObjectBase* /*other*/, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const double value = BkGR(a.data(), 0);
  const int32_t type = BkGI32(a.data(), 1);
  if (value < 0.0) {
    ShowRuntimeError("game_set_speed() - game time can't run backwards");
    return;
  }
  if (value == 0.0) {
    GameSpeed_SetFps(0.0);
  } else if (type == kSpeedAsFps) {
    GameSpeed_SetFps(value);
  } else if (type == kSpeedAsMicroseconds) {
    GameSpeed_SetFps(kMicrosecondsPerSecond / value);
  }
}

void F_game_get_speed(BkValue& result, BkObjectBase* /*self*/, BkObjectBase* /*other*/, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  const double fps = GameSpeed_GetFps();
  BkValue_AssignReal(result, BkGI32(a.data(), 0) == kSpeedAsFps ? fps : kMicrosecondsPerSecond / fps);
}
