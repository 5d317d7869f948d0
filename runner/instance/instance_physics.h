// The least of a physics world: an instance's body, the contact being reported, and the
// world's scale. Positions and velocities are in metres.
#pragma once

#include <cstdint>

class CObjInstance;

enum PhysicsBodyFlags : uint32_t {
  PHYSICS_BODY_AWAKE = 0x2,
  PHYSICS_BODY_BULLET = 0x8,
  PHYSICS_BODY_FIXED_ROTATION = 0x10,
  PHYSICS_BODY_ACTIVE = 0x20,
};
enum PhysicsBodyType : int32_t { PHYSICS_STATIC = 0, PHYSICS_KINEMATIC = 1, PHYSICS_DYNAMIC = 2 };

// An instance's body; positions and velocities in metres (script values divide by the
// world's scale).
struct InstancePhysicsBody {
  int32_t type = PHYSICS_DYNAMIC;
  uint32_t flags = PHYSICS_BODY_AWAKE | PHYSICS_BODY_ACTIVE;
  float positionX = 0.0f, positionY = 0.0f, angle = 0.0f;
  float worldCentreX = 0.0f, worldCentreY = 0.0f, localCentreX = 0.0f, localCentreY = 0.0f;
  float linearVelocityX = 0.0f, linearVelocityY = 0.0f, angularVelocity = 0.0f;
  float linearDamping = 0.0f, angularDamping = 0.0f;
  float mass = 1.0f, inertia = 0.0f;
  float previousX = 0.0f, previousY = 0.0f;  // the instance's previous position, metres
  int32_t massRecomputations = 0;             // how often the mass data was rebuilt

  void SetTransform(float x, float y, float radians);
  // A nonzero velocity turns a static body kinematic first; the body is woken.
  void SetLinearVelocity(float x, float y);
  // Static bodies keep theirs; the body is woken.
  void SetAngularVelocity(float radians);
  void SetFixedRotation(bool fixed);
  void SetActive(bool active);
};

struct PhysicsContact {
  const CObjInstance* a = nullptr;
  const CObjInstance* b = nullptr;
  int32_t pointCount = 0;
  float pointX[2] = {}, pointY[2] = {};
  float normalX = 0.0f, normalY = 0.0f;
};

struct PhysicsWorld {
  float pixelsToMetres = 0.1f;
  PhysicsContact contact;  // the contact being reported
};
int32_t PhysicsWorld_ContactPointCount(const PhysicsWorld* world, const CObjInstance* instance);
bool PhysicsWorld_ContactPoint(const PhysicsWorld* world, const CObjInstance* instance, int32_t point, float* x, float* y);
bool PhysicsWorld_ContactNormal(const PhysicsWorld* world, const CObjInstance* instance, int32_t point, float* x, float* y);
