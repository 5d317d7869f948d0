// Instance variables of the physics body: phy_rotation .. phy_col_normal_y.
//
// Bodies live in metres and radians; scripts see pixels, degrees and, for the speed
// variables, pixels per step (the contact reads pass the world's values through). Reads give undefined without a body; the ones that scale
// also need the current room's physics world. Writes that scale are accepted silently
// without a room (there is nothing to move), but refused with a report without a world;
// every write is refused with a report without a body.
#include <cmath>

#include "runner/instance/object_table.h"
#include "runner/instance/instance_builtin_variables.h"
#include "runner/room/room_state.h"
#include "runner/instance/instance_physics.h"
#include "runner/script/game_speed.h"
#include "runner/base/runtime_error.h"

namespace {

using namespace bvar;

constexpr double kPi = 3.1415927;

InstancePhysicsBody* BodyOf(BkObjectBase* self) {
  CObjInstance* instance = Instance_Cast(self);
  return instance ? instance->state.physicsBody : nullptr;
}

PhysicsWorld* CurrentWorld() { return CurrentRoom_Get() ? Room_Extras().physicsWorld : nullptr; }

// The body, and the world's scale for the reads that convert units; null when missing.
InstancePhysicsBody* ScaledBody(BkObjectBase* self, double* scale) {
  InstancePhysicsBody* body = BodyOf(self);
  PhysicsWorld* world = CurrentWorld();
  if (!body || !world) return nullptr;
  *scale = world->pixelsToMetres;
  return body;
}

bool ReportNoBody(BkObjectBase* self) {
  const CObjInstance* instance = Instance_Cast(self);
  const char* name = instance ? Object_GetName(instance->objectIndex) : "<undefined>";
  ShowRuntimeError(
      "Can not set the physics property for object \"%s\", as physics have not been enabled for this object.", name);
  return false;
}

// The checks of writes that scale, in their order. Answers the body to write, or null
// with `accepted` telling whether the write still counts as done.
InstancePhysicsBody* ScaledWriteTarget(BkObjectBase* self, double* scale, bool* accepted) {
  *accepted = false;
  if (!Instance_Cast(self)) return nullptr;
  if (!CurrentRoom_Get()) {
    *accepted = true;
    return nullptr;
  }
  PhysicsWorld* world = Room_Extras().physicsWorld;
  if (!world) {
    ShowRuntimeError("Can not set any physics properties as physics has not been in this room.");
    return nullptr;
  }
  InstancePhysicsBody* body = BodyOf(self);
  if (!body) {
    ReportNoBody(self);
    return nullptr;
  }
  *scale = world->pixelsToMetres;
  return body;
}

// [SECTION] Angle, position and velocity

bool Get_phy_rotation(BkObjectBase* self, int32_t, BkValue* out) {
  const InstancePhysicsBody* body = BodyOf(self);
  return body ? SetReal(out, body->angle * 180.0 / kPi) : SetUndefined(out);
}
bool Set_phy_rotation(BkObjectBase* self, int32_t, BkValue* value) {
  InstancePhysicsBody* body = BodyOf(self);
  if (!body) return Instance_Cast(self) ? ReportNoBody(self) : false;
  body->SetTransform(body->positionX, body->positionY, NarrowToFloat(Number(value) * kPi / 180.0));
  return true;
}

template <float InstancePhysicsBody::*Field>
bool GetScaledPosition(BkObjectBase* self, int32_t, BkValue* out) {
  double scale = 1;
  const InstancePhysicsBody* body = ScaledBody(self, &scale);
  return body ? SetReal(out, body->*Field / scale) : SetUndefined(out);
}
template <bool IsX>
bool SetPosition(BkObjectBase* self, int32_t, BkValue* value) {
  double scale = 1;
  bool accepted = false;
  InstancePhysicsBody* body = ScaledWriteTarget(self, &scale, &accepted);
  if (!body) return accepted;
  const float metres = NarrowToFloat(Number(value) * scale);
  body->SetTransform(IsX ? metres : body->positionX, IsX ? body->positionY : metres, body->angle);
  return true;
}

bool Get_phy_angular_velocity(BkObjectBase* self, int32_t, BkValue* out) {
  const InstancePhysicsBody* body = BodyOf(self);
  return body ? SetReal(out, body->angularVelocity * 180.0 / kPi) : SetUndefined(out);
}
bool Set_phy_angular_velocity(BkObjectBase* self, int32_t, BkValue* value) {
  InstancePhysicsBody* body = BodyOf(self);
  if (!body) return Instance_Cast(self) ? ReportNoBody(self) : false;
  body->SetAngularVelocity(NarrowToFloat(Number(value) * kPi / 180.0));
  return true;
}

// Velocity in pixels per second (PerStep false) or pixels per step (PerStep true).
template <float InstancePhysicsBody::*Field, bool PerStep>
bool GetVelocity(BkObjectBase* self, int32_t, BkValue* out) {
  double scale = 1;
  const InstancePhysicsBody* body = ScaledBody(self, &scale);
  if (!body) return SetUndefined(out);
  const double perSecond = body->*Field / scale;
  return SetReal(out, PerStep ? perSecond / GameSpeed_GetFps() : perSecond);
}
template <bool IsX, bool PerStep>
bool SetVelocity(BkObjectBase* self, int32_t, BkValue* value) {
  double scale = 1;
  bool accepted = false;
  InstancePhysicsBody* body = ScaledWriteTarget(self, &scale, &accepted);
  if (!body) return accepted;
  double metres = Number(value) * scale;
  if (PerStep) metres *= GameSpeed_GetFps();
  const float v = NarrowToFloat(metres);
  body->SetLinearVelocity(IsX ? v : body->linearVelocityX, IsX ? body->linearVelocityY : v);
  return true;
}

// [SECTION] Damping and flags

template <float InstancePhysicsBody::*Field>
bool GetBodyFloat(BkObjectBase* self, int32_t, BkValue* out) {
  const InstancePhysicsBody* body = BodyOf(self);
  return body ? SetReal(out, body->*Field) : SetUndefined(out);
}
template <float InstancePhysicsBody::*Field>
bool SetBodyFloat(BkObjectBase* self, int32_t, BkValue* value) {
  InstancePhysicsBody* body = BodyOf(self);
  if (!body) return Instance_Cast(self) ? ReportNoBody(self) : false;
  body->*Field = NarrowToFloat(Number(value));
  return true;
}

template <uint32_t Bit>
bool GetBodyFlag(BkObjectBase* self, int32_t, BkValue* out) {
  const InstancePhysicsBody* body = BodyOf(self);
  return body ? SetFlag(out, body->flags, Bit) : SetUndefined(out);
}
bool Set_phy_bullet(BkObjectBase* self, int32_t, BkValue* value) {
  InstancePhysicsBody* body = BodyOf(self);
  if (!body) return Instance_Cast(self) ? ReportNoBody(self) : false;
  if (AboveHalfRule(Number(value)))
    body->flags |= PHYSICS_BODY_BULLET;
  else
    body->flags &= ~PHYSICS_BODY_BULLET;
  return true;
}
bool Set_phy_fixed_rotation(BkObjectBase* self, int32_t, BkValue* value) {
  InstancePhysicsBody* body = BodyOf(self);
  if (!body) return Instance_Cast(self) ? ReportNoBody(self) : false;
  body->SetFixedRotation(AboveHalfRule(Number(value)));
  return true;
}
bool Set_phy_active(BkObjectBase* self, int32_t, BkValue* value) {
  InstancePhysicsBody* body = BodyOf(self);
  if (!body) return Instance_Cast(self) ? ReportNoBody(self) : false;
  body->SetActive(AboveHalfRule(Number(value)));
  return true;
}

// [SECTION] Read-only body state

bool Get_phy_inertia(BkObjectBase* self, int32_t, BkValue* out) {
  const InstancePhysicsBody* body = BodyOf(self);
  if (!body) return SetUndefined(out);
  const float cx = body->localCentreX, cy = body->localCentreY;
  return SetReal(out, body->inertia + body->mass * (cx * cx + cy * cy));
}
bool Get_phy_speed(BkObjectBase* self, int32_t, BkValue* out) {
  double scale = 1;
  const InstancePhysicsBody* body = ScaledBody(self, &scale);
  if (!body) return SetUndefined(out);
  const double fps = GameSpeed_GetFps();
  const double vx = body->linearVelocityX / scale / fps, vy = body->linearVelocityY / scale / fps;
  return SetReal(out, std::sqrt(vx * vx + vy * vy));
}
template <int32_t Type>
bool GetBodyType(BkObjectBase* self, int32_t, BkValue* out) {
  const InstancePhysicsBody* body = BodyOf(self);
  return body ? SetReal(out, body->type == Type ? 1.0 : 0.0) : SetUndefined(out);
}
bool Get_phy_sleeping(BkObjectBase* self, int32_t, BkValue* out) {
  const InstancePhysicsBody* body = BodyOf(self);
  return body ? SetReal(out, (body->flags & PHYSICS_BODY_AWAKE) ? 0.0 : 1.0) : SetUndefined(out);
}

// [SECTION] The contact being reported (needs the world, not a body)

bool Get_phy_collision_points(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  const PhysicsWorld* world = CurrentWorld();
  if (!instance || !world) return SetUndefined(out);
  return SetReal(out, PhysicsWorld_ContactPointCount(world, instance));
}

enum class ContactPart { PointX, PointY, NormalX, NormalY };

template <ContactPart Part>
bool GetContact(BkObjectBase* self, int32_t index, BkValue* out) {
  static constexpr const char* kNames[] = {"phy_collision_x", "phy_collision_y", "phy_col_normal_x",
                                           "phy_col_normal_y"};
  const CObjInstance* instance = Instance_Cast(self);
  const PhysicsWorld* world = CurrentWorld();
  if (!instance || !world) return SetUndefined(out);
  if (index < 0) {
    ShowRuntimeError("Invalid index passed to %s %d", kNames[static_cast<int>(Part)], index);
    return false;
  }
  float px = 0, py = 0;
  const bool isPoint = Part == ContactPart::PointX || Part == ContactPart::PointY;
  const bool found = isPoint ? PhysicsWorld_ContactPoint(world, instance, index, &px, &py)
                             : PhysicsWorld_ContactNormal(world, instance, index, &px, &py);
  if (!found) return true;  // not part of the contact: the result stays unset
  const bool isX = Part == ContactPart::PointX || Part == ContactPart::NormalX;
  return SetReal(out, isX ? px : py);
}

constexpr Row kRows[] = {
    {"phy_rotation", Get_phy_rotation, Set_phy_rotation},
    {"phy_position_x", GetScaledPosition<&InstancePhysicsBody::positionX>, SetPosition<true>},
    {"phy_position_y", GetScaledPosition<&InstancePhysicsBody::positionY>, SetPosition<false>},
    {"phy_angular_velocity", Get_phy_angular_velocity, Set_phy_angular_velocity},
    {"phy_linear_velocity_x", GetVelocity<&InstancePhysicsBody::linearVelocityX, false>, SetVelocity<true, false>},
    {"phy_linear_velocity_y", GetVelocity<&InstancePhysicsBody::linearVelocityY, false>, SetVelocity<false, false>},
    {"phy_speed_x", GetVelocity<&InstancePhysicsBody::linearVelocityX, true>, SetVelocity<true, true>},
    {"phy_speed_y", GetVelocity<&InstancePhysicsBody::linearVelocityY, true>, SetVelocity<false, true>},
    {"phy_angular_damping", GetBodyFloat<&InstancePhysicsBody::angularDamping>,
     SetBodyFloat<&InstancePhysicsBody::angularDamping>},
    {"phy_linear_damping", GetBodyFloat<&InstancePhysicsBody::linearDamping>,
     SetBodyFloat<&InstancePhysicsBody::linearDamping>},
    {"phy_bullet", GetBodyFlag<PHYSICS_BODY_BULLET>, Set_phy_bullet},
    {"phy_fixed_rotation", GetBodyFlag<PHYSICS_BODY_FIXED_ROTATION>, Set_phy_fixed_rotation},
    {"phy_active", GetBodyFlag<PHYSICS_BODY_ACTIVE>, Set_phy_active},
    {"phy_mass", GetBodyFloat<&InstancePhysicsBody::mass>, nullptr},
    {"phy_inertia", Get_phy_inertia, nullptr},
    {"phy_com_x", GetScaledPosition<&InstancePhysicsBody::worldCentreX>, nullptr},
    {"phy_com_y", GetScaledPosition<&InstancePhysicsBody::worldCentreY>, nullptr},
    {"phy_speed", Get_phy_speed, nullptr},
    {"phy_dynamic", GetBodyType<PHYSICS_DYNAMIC>, nullptr},
    {"phy_kinematic", GetBodyType<PHYSICS_KINEMATIC>, nullptr},
    {"phy_sleeping", Get_phy_sleeping, nullptr},
    {"phy_position_xprevious", GetScaledPosition<&InstancePhysicsBody::previousX>, nullptr},
    {"phy_position_yprevious", GetScaledPosition<&InstancePhysicsBody::previousY>, nullptr},
    {"phy_collision_points", Get_phy_collision_points, nullptr},
    {"phy_collision_x", GetContact<ContactPart::PointX>, nullptr},
    {"phy_collision_y", GetContact<ContactPart::PointY>, nullptr},
    {"phy_col_normal_x", GetContact<ContactPart::NormalX>, nullptr},
    {"phy_col_normal_y", GetContact<ContactPart::NormalY>, nullptr},
};

}  // namespace

bvar::Rows bvar::InstancePhysicsRows() { return kRows; }
