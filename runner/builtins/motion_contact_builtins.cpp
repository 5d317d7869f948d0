// Stepping to and out of contact, bouncing, and move_and_collide.
#include "runner/builtins/motion_builtins.h"
#include "runner/instance/instance.h"
#include "runner/instance/motion.h"
#include "runner/base/runtime_error.h"
#include "runner/value/array.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

constexpr int32_t kSelf = -1, kOther = -2, kNoone = -4;

using DirectionalMove = void (*)(BkObjectBase*, float, float, bool);

void Directional(BkObjectBase* self, int argc, BkValue* args, DirectionalMove move, bool againstAll) {
  FixedArguments<2> a(argc, args);
  const float direction = BkGF(a.data(), 0), maxDistance = BkGF(a.data(), 1);
  move(self, direction, maxDistance, againstAll);
}

void Bounce(BkObjectBase* self, int argc, BkValue* args, bool againstAll) {
  FixedArguments<1> a(argc, args);
  Instance_Bounce(self, BkGB(a.data(), 0), againstAll);
}

bool IsUndefined(const BkValue& v) { return BkValue_Kind(v) == KIND_UNDEFINED; }

}  // namespace

ZV_GAME_BUILTIN(move_contact_solid) {
  (void)result, (void)other;
  Directional(self, argc, args, Instance_MoveContact, false);
}
ZV_GAME_BUILTIN(move_contact_all) {
  (void)result, (void)other;
  Directional(self, argc, args, Instance_MoveContact, true);
}
ZV_GAME_BUILTIN(move_outside_solid) {
  (void)result, (void)other;
  Directional(self, argc, args, Instance_MoveOutside, false);
}
ZV_GAME_BUILTIN(move_outside_all) {
  (void)result, (void)other;
  Directional(self, argc, args, Instance_MoveOutside, true);
}
ZV_GAME_BUILTIN(move_bounce_solid) {
  (void)result, (void)other;
  Bounce(self, argc, args, false);
}
ZV_GAME_BUILTIN(move_bounce_all) {
  (void)result, (void)other;
  Bounce(self, argc, args, true);
}

ZV_GAME_BUILTIN(move_and_collide) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) {
    ShowRuntimeError("Error:: move_and_collide::current self is not an instance");
    return;
  }
  if (argc < 3 || argc > 8) {
    ShowRuntimeError("move_and_collide :: expects 3 to 8 arguments, got %d", argc);
    return;
  }
  FixedArguments<8> a(argc, args);
  MoveAndCollideRequest request;
  request.dx = BkGF(a.data(), 0);
  request.dy = BkGF(a.data(), 1);
  if (argc >= 4 && !IsUndefined(a[3])) request.iterations = BkGI32(a.data(), 3);
  if (argc >= 6) {
    if (!IsUndefined(a[4])) request.xoff = BkGF(a.data(), 4);
    if (!IsUndefined(a[5])) request.yoff = BkGF(a.data(), 5);
  }
  if (argc >= 8) {
    if (!IsUndefined(a[6])) request.maxXMove = BkGF(a.data(), 6);
    if (!IsUndefined(a[7])) request.maxYMove = BkGF(a.data(), 7);
  }
  // The target as given; the keywords self and other become those instances' ids.
  BkValue target = a[2];
  if (BkValue_Kind(target) == KIND_REAL) {
    const double id = target.real;
    if (id == kNoone) {
      BkValue_SetRealArray(result, 0);
      return;
    }
    if (id == kSelf) BkValue_ConstructReal(target, instance->instanceId);
    const CObjInstance* otherInstance = Instance_Cast(other);
    if (id == kOther && otherInstance) BkValue_ConstructReal(target, otherInstance->instanceId);
  }
  Instance_MoveAndCollide(result, instance, target, request);
}
