// Contact, outside, bounce, snap and towards-point commands.
#include "runner/instance/motion.h"

#include <climits>
#include <cmath>

#include "runner/instance/instance.h"
#include "runner/base/runtime_error.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr int32_t kBounceProbes = 35;
constexpr int32_t kDefaultSteps = 1000;

float Radians(float degrees) { return degrees * kPi / 180.0f; }

CObjInstance* RequireInstance(BkObjectBase* self) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) ShowRuntimeError("current self is not an instance");
  return instance;
}

bool IsFree(CObjInstance* self, float x, float y, bool againstAll) {
  return againstAll ? CObjInstance::PlaceEmpty(self, x, y, -3) : CObjInstance::PlaceFree(self, x, y);
}

void SimpleBounce(CObjInstance* self, bool againstAll) {
  const float x = self->x, y = self->y, hs = self->state.hspeed, vs = self->state.vspeed;
  const bool h = IsFree(self, x + hs, y, againstAll);
  const bool v = IsFree(self, x, y + vs, againstAll);
  const bool d = IsFree(self, x + hs, y + vs, againstAll);
  if (!h) {
    self->SetHSpeed(-hs);
    if (!v) self->SetVSpeed(-vs);
  } else if (!v) {
    self->SetVSpeed(-vs);
  } else if (!d) {
    // Only the corner is in the way: straight back the way it came.
    self->SetHSpeed(-hs);
    self->SetVSpeed(-vs);
  }
}

// Probes in 10-degree turns away from `start` (step -10 clockwise, +10 counter-clockwise)
// for the first free place one speed ahead; the last angle tried when none is free.
float FirstFreeTurn(CObjInstance* self, float start, float step, bool againstAll, bool* collided) {
  float angle = start;
  for (int32_t i = 1; i <= kBounceProbes; ++i) {
    angle = start + step * static_cast<float>(i);
    const float r = Radians(angle);
    if (IsFree(self, self->x + std::cos(r) * self->state.speed, self->y - std::sin(r) * self->state.speed, againstAll))
      break;
    *collided = true;
  }
  return angle;
}

// One unit along a direction, as a step vector.
struct Unit {
  float x, y;
};
Unit UnitStep(float direction) { return {std::cos(Radians(direction)), -std::sin(Radians(direction))}; }

}  // namespace

int32_t Motion_StepCount(float maxDistance) {
  if (!(maxDistance > 0.0f)) return kDefaultSteps;
  // Beyond the integer range the cast would be undefined; such a count never ends anyway.
  if (maxDistance >= static_cast<float>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(std::nearbyint(maxDistance));
}

void Instance_Bounce(BkObjectBase* selfObject, bool precise, bool againstAll) {
  CObjInstance* self = RequireInstance(selfObject);
  if (!self) return;
  bool collided = false;
  if (!IsFree(self, self->x, self->y, againstAll)) {
    self->SetPosition(self->state.xprevious, self->state.yprevious);
    collided = true;
  }
  if (!precise) {
    SimpleBounce(self, againstAll);
    return;
  }
  const float d0 = std::nearbyint(self->state.direction / 10.0f) * 10.0f;
  const float a1 = FirstFreeTurn(self, d0, -10.0f, againstAll, &collided);
  const float a2 = FirstFreeTurn(self, d0, 10.0f, againstAll, &collided);
  if (!collided) return;
  // The way out lies midway between the first free turns on either side, mirrored.
  self->SetDirection(a1 + a2 + 180.0f - d0);
}

void Instance_MoveContact(BkObjectBase* selfObject, float direction, float maxDistance, bool againstAll) {
  CObjInstance* self = RequireInstance(selfObject);
  if (!self) return;
  const int32_t steps = Motion_StepCount(maxDistance);
  if (!IsFree(self, self->x, self->y, againstAll)) return;
  const Unit u = UnitStep(direction);
  for (int32_t i = 0; i < steps; ++i) {
    const float nx = self->x + u.x, ny = self->y + u.y;
    if (!IsFree(self, nx, ny, againstAll)) break;
    self->SetPosition(nx, ny);
  }
}

void Instance_MoveOutside(BkObjectBase* selfObject, float direction, float maxDistance, bool againstAll) {
  CObjInstance* self = RequireInstance(selfObject);
  if (!self) return;
  const int32_t steps = Motion_StepCount(maxDistance);
  if (IsFree(self, self->x, self->y, againstAll)) return;
  const Unit u = UnitStep(direction);
  for (int32_t i = 0; i < steps; ++i) {
    self->SetPosition(self->x + u.x, self->y + u.y);
    if (IsFree(self, self->x, self->y, againstAll)) break;
  }
}

void Instance_MoveSnap(BkObjectBase* selfObject, float hgrid, float vgrid) {
  CObjInstance* self = RequireInstance(selfObject);
  if (!self) return;
  float x = self->x, y = self->y;
  if (hgrid > 0.0f) x = std::nearbyint(x / hgrid) * hgrid;
  if (vgrid > 0.0f) y = std::nearbyint(y / vgrid) * vgrid;
  self->SetPosition(x, y);
}

void Instance_MoveTowardsPoint(CObjInstance* self, float x, float y, float speed) {
  self->SetHSpeed(x - self->x);
  self->SetVSpeed(y - self->y);
  self->SetSpeed(speed);
}
