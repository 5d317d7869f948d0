// The caller's motion vector and jumps of its position: motion_set, motion_add,
// move_towards_point, move_snap, move_wrap and move_random.
#include <cmath>

#include "runner/builtins/motion_builtins.h"
#include "runner/instance/instance.h"
#include "runner/instance/motion.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

constexpr float kPi = 3.1415927f;

}  // namespace

ZV_GAME_BUILTIN(motion_set) {
  (void)result, (void)other;
  FixedArguments<2> a(argc, args);
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) {
    ShowRuntimeError("motion_set() can only be called from an instance\n");
    return;
  }
  const float direction = BkGF(a.data(), 0);
  const float speed = BkGF(a.data(), 1);
  instance->SetDirection(direction);
  instance->SetSpeed(speed);
}

ZV_GAME_BUILTIN(motion_add) {
  (void)result, (void)other;
  FixedArguments<2> a(argc, args);
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) {
    ShowRuntimeError("motion_add() can only be called from an instance\n");
    return;
  }
  const float radians = BkGF(a.data(), 0) * kPi / 180.0f;
  const float speed = BkGF(a.data(), 1);
  instance->state.hspeed += std::cos(radians) * speed;
  instance->state.vspeed -= std::sin(radians) * speed;
  instance->UpdateDirectionAndSpeed();
}

ZV_GAME_BUILTIN(move_towards_point) {
  (void)result, (void)other;
  FixedArguments<3> a(argc, args);
  const float x = BkGF(a.data(), 0), y = BkGF(a.data(), 1), speed = BkGF(a.data(), 2);
  CObjInstance* instance = Instance_Cast(self);
  // The command itself trusts its caller; a struct or global caller has no motion.
  if (!instance) {
    ShowRuntimeError("current self is not an instance");
    return;
  }
  Instance_MoveTowardsPoint(instance, x, y, speed);
}

ZV_GAME_BUILTIN(move_snap) {
  (void)result, (void)other;
  FixedArguments<2> a(argc, args);
  const float hsnap = BkGF(a.data(), 0), vsnap = BkGF(a.data(), 1);
  Instance_MoveSnap(self, hsnap, vsnap);
}

ZV_GAME_BUILTIN(move_wrap) {
  (void)result, (void)other;
  FixedArguments<3> a(argc, args);
  const bool horizontal = BkGB(a.data(), 0), vertical = BkGB(a.data(), 1);
  const float margin = BkGF(a.data(), 2);
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) {
    ShowRuntimeError("current self is not an instance");
    return;
  }
  Instance_MoveWrap(instance, horizontal, vertical, margin);
}

ZV_GAME_BUILTIN(move_random) {
  (void)result, (void)other;
  FixedArguments<2> a(argc, args);
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) {
    ShowRuntimeError("move_random() can only be called from an instance\n");
    return;
  }
  const int32_t hsnap = BkGI32(a.data(), 0), vsnap = BkGI32(a.data(), 1);
  Instance_MoveRandom(instance, hsnap, vsnap);
}
