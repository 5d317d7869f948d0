// Instance bodies and contact reports (see instance_physics.h).
#include "runner/instance/instance_physics.h"

void InstancePhysicsBody::SetTransform(float x, float y, float radians) {
  positionX = x;
  positionY = y;
  angle = radians;
  flags |= PHYSICS_BODY_AWAKE;
}

void InstancePhysicsBody::SetLinearVelocity(float x, float y) {
  if ((x != 0.0f || y != 0.0f) && type == PHYSICS_STATIC) type = PHYSICS_KINEMATIC;
  if (type != PHYSICS_STATIC) {
    linearVelocityX = x;
    linearVelocityY = y;
  }
  flags |= PHYSICS_BODY_AWAKE;
}

void InstancePhysicsBody::SetAngularVelocity(float radians) {
  if (type != PHYSICS_STATIC) angularVelocity = radians;
  flags |= PHYSICS_BODY_AWAKE;
}

void InstancePhysicsBody::SetFixedRotation(bool fixed) {
  if (((flags & PHYSICS_BODY_FIXED_ROTATION) != 0) == fixed) return;
  if (fixed)
    flags |= PHYSICS_BODY_FIXED_ROTATION;
  else
    flags &= ~PHYSICS_BODY_FIXED_ROTATION;
  angularVelocity = 0.0f;
  ++massRecomputations;
}

void InstancePhysicsBody::SetActive(bool active) {
  if (active)
    flags |= PHYSICS_BODY_ACTIVE;
  else
    flags &= ~PHYSICS_BODY_ACTIVE;
}

namespace {
bool InContact(const PhysicsWorld* world, const CObjInstance* instance) {
  return world && instance && (world->contact.a == instance || world->contact.b == instance);
}
}  // namespace

int32_t PhysicsWorld_ContactPointCount(const PhysicsWorld* world, const CObjInstance* instance) {
  return InContact(world, instance) ? world->contact.pointCount : 0;
}

bool PhysicsWorld_ContactPoint(const PhysicsWorld* world, const CObjInstance* instance, int32_t point, float* x,
                               float* y) {
  if (!InContact(world, instance)) return false;
  const PhysicsContact& c = world->contact;
  const int32_t i = point >= 0 && point < c.pointCount && point < 2 ? point : 0;
  *x = c.pointX[i];
  *y = c.pointY[i];
  return true;
}

bool PhysicsWorld_ContactNormal(const PhysicsWorld* world, const CObjInstance* instance, int32_t /*point*/, float* x,
                                float* y) {
  if (!InContact(world, instance)) return false;
  *x = world->contact.normalX;
  *y = world->contact.normalY;
  return true;
}
