// Instance variables of the physics body: unit conversions, the checks before writes
// (room, world, body) with their messages, and the contact reads.
#include <cmath>

#include "builtin_variables_world.h"
#include "runner/instance/instance_physics.h"
#include "runner/room/room_state.h"

using namespace bvt;

namespace {

class PhysicsVariables : public BuiltinVariablesWorld {
 protected:
  PhysicsWorld world;
  InstancePhysicsBody body;
  CObjInstance* self = nullptr;

  void SetUp() override {
    BuiltinVariablesWorld::SetUp();
    world.pixelsToMetres = 0.1f;
    Room_Extras().physicsWorld = &world;
    self = NewInstance();
    self->state.physicsBody = &body;
    GameSpeed_SetFps(60);
  }
  void TearDown() override {
    self->state.physicsBody = nullptr;
    BuiltinVariablesWorld::TearDown();
  }
};

TEST_F(PhysicsVariables, ReadsConvertMetresRadiansAndSteps) {
  body.positionX = 1.5f;
  body.positionY = -2.0f;
  body.angle = 3.1415927f / 2;
  body.linearVelocityX = 6.0f;
  body.linearVelocityY = 8.0f;
  body.angularVelocity = 3.1415927f;
  body.worldCentreX = 0.5f;
  body.mass = 2;
  body.inertia = 1;
  body.localCentreX = 1;
  body.localCentreY = 2;
  body.previousX = 0.3f;
  EXPECT_NEAR(ReadReal("phy_position_x", self), 15.0, 1e-5);
  EXPECT_NEAR(ReadReal("phy_position_y", self), -20.0, 1e-5);
  EXPECT_NEAR(ReadReal("phy_rotation", self), 90.0, 1e-5);
  EXPECT_NEAR(ReadReal("phy_angular_velocity", self), 180.0, 1e-5);
  EXPECT_NEAR(ReadReal("phy_linear_velocity_x", self), 60.0, 1e-4);
  EXPECT_NEAR(ReadReal("phy_speed_x", self), 1.0, 1e-6);
  EXPECT_NEAR(ReadReal("phy_speed", self), std::hypot(1.0, 80.0 / 60.0), 1e-6);
  EXPECT_NEAR(ReadReal("phy_com_x", self), 5.0, 1e-5);
  EXPECT_EQ(ReadReal("phy_inertia", self), 1 + 2 * (1 + 4));
  EXPECT_NEAR(ReadReal("phy_position_xprevious", self), 3.0, 1e-5);
  EXPECT_EQ(ReadReal("phy_dynamic", self), 1.0);
  EXPECT_EQ(ReadReal("phy_kinematic", self), 0.0);
  EXPECT_EQ(ReadReal("phy_sleeping", self), 0.0);
  EXPECT_EQ(ReadReal("phy_active", self), 1.0);
}

TEST_F(PhysicsVariables, ReadsAreUndefinedWithoutBodyOrWorld) {
  Room_Extras().physicsWorld = nullptr;
  EXPECT_EQ(Read("phy_position_x", self).kind(), KIND_UNDEFINED) << "scaled reads need the world";
  EXPECT_EQ(ReadReal("phy_mass", self), 1.0) << "unscaled reads need only the body";
  Room_Extras().physicsWorld = &world;
  self->state.physicsBody = nullptr;
  for (const char* name : {"phy_rotation", "phy_mass", "phy_position_x", "phy_bullet", "phy_sleeping"})
    EXPECT_EQ(Read(name, self).kind(), KIND_UNDEFINED) << name;
  EXPECT_TRUE(errors.empty());
}

TEST_F(PhysicsVariables, WritesConvertBackAndWakeTheBody) {
  body.flags &= ~PHYSICS_BODY_AWAKE;
  Write("phy_position_x", self, 25);
  EXPECT_NEAR(body.positionX, 2.5f, 1e-6);
  EXPECT_NE(body.flags & PHYSICS_BODY_AWAKE, 0u);
  Write("phy_rotation", self, 180);
  EXPECT_NEAR(body.angle, 3.1415927f, 1e-6);
  EXPECT_NEAR(body.positionX, 2.5f, 1e-6) << "the position is kept";
  Write("phy_speed_y", self, 2);
  EXPECT_NEAR(body.linearVelocityY, 2 * 0.1 * 60, 1e-5);
  Write("phy_linear_velocity_x", self, 30);
  EXPECT_NEAR(body.linearVelocityX, 3.0f, 1e-6);
  EXPECT_NEAR(body.linearVelocityY, 12.0f, 1e-5) << "the other component is kept";
  Write("phy_linear_damping", self, 0.25);
  EXPECT_EQ(body.linearDamping, 0.25f);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(PhysicsVariables, AVelocityTurnsAStaticBodyKinematic) {
  body.type = PHYSICS_STATIC;
  Write("phy_angular_velocity", self, 90);
  EXPECT_EQ(body.angularVelocity, 0.0f) << "static bodies keep their angular velocity";
  Write("phy_linear_velocity_x", self, 0);
  EXPECT_EQ(body.type, PHYSICS_STATIC) << "a zero velocity changes nothing";
  Write("phy_linear_velocity_x", self, 10);
  EXPECT_EQ(body.type, PHYSICS_KINEMATIC);
  EXPECT_EQ(ReadReal("phy_kinematic", self), 1.0);
}

TEST_F(PhysicsVariables, FlagsUseTheAboveHalfRule) {
  struct Case {
    const char* name;
    uint32_t bit;
    double value;
    bool set;
  };
  const Case cases[] = {
      {"phy_bullet", PHYSICS_BODY_BULLET, 0.6, true},
      {"phy_bullet", PHYSICS_BODY_BULLET, 0.5, false},
      {"phy_fixed_rotation", PHYSICS_BODY_FIXED_ROTATION, 1, true},
      {"phy_active", PHYSICS_BODY_ACTIVE, 0.5, false},
      {"phy_active", PHYSICS_BODY_ACTIVE, 0.51, true},
  };
  for (const Case& c : cases) {
    Write(c.name, self, c.value);
    EXPECT_EQ((body.flags & c.bit) != 0, c.set) << c.name << " = " << c.value;
    EXPECT_EQ(ReadReal(c.name, self), c.set ? 1.0 : 0.0);
  }
  // Fixing the rotation stops the spin and rebuilds the mass data, once per change.
  body.angularVelocity = 2;
  const int32_t rebuilt = body.massRecomputations;
  Write("phy_fixed_rotation", self, 0);
  Write("phy_fixed_rotation", self, 0);
  EXPECT_EQ(body.angularVelocity, 0.0f);
  EXPECT_EQ(body.massRecomputations, rebuilt + 1);
}

TEST_F(PhysicsVariables, WritesCheckRoomThenWorldThenBody) {
  const std::string noBody =
      "Can not set the physics property for object \"oPlain\", as physics have not been enabled for this object.";
  self->state.physicsBody = nullptr;
  EXPECT_FALSE(Write("phy_position_x", self, 1));
  EXPECT_EQ(errors.only(), noBody);
  errors.clear();
  EXPECT_FALSE(Write("phy_bullet", self, 1));
  EXPECT_EQ(errors.only(), noBody);
  errors.clear();

  Room_Extras().physicsWorld = nullptr;
  EXPECT_FALSE(Write("phy_speed_x", self, 1));
  EXPECT_EQ(errors.only(), "Can not set any physics properties as physics has not been in this room.");
  errors.clear();

  Room_Current().record = nullptr;
  EXPECT_TRUE(Write("phy_linear_velocity_y", self, 1)) << "without a room the write is accepted and does nothing";
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(Write("phy_rotation", self, 1)) << "unscaled writes still need the body";
}

TEST_F(PhysicsVariables, ContactReadsNeedTheWorldAndAValidIndex) {
  EXPECT_EQ(ReadReal("phy_collision_points", self), 0.0);
  CObjInstance* other = NewInstance();
  world.contact = PhysicsContact{other, self, 2, {1.5f, 2.5f}, {3.5f, 4.5f}, 0.0f, -1.0f};
  EXPECT_EQ(ReadReal("phy_collision_points", self), 2.0);
  EXPECT_EQ(ReadReal("phy_collision_x", self, 1), 2.5);
  EXPECT_EQ(ReadReal("phy_collision_y", self, 0), 3.5);
  EXPECT_EQ(ReadReal("phy_col_normal_y", self, 0), -1.0);

  const Owned bad = Read("phy_col_normal_x", self, -3);
  EXPECT_FALSE(lastReadResult);
  EXPECT_EQ(errors.only(), "Invalid index passed to phy_col_normal_x -3");

  world.contact.b = nullptr;
  const Owned notPart = Read("phy_collision_x", self, 0);
  EXPECT_TRUE(lastReadResult);
  EXPECT_EQ(notPart.kind(), KIND_UNSET) << "the instance is not part of the contact";

  Room_Extras().physicsWorld = nullptr;
  EXPECT_EQ(Read("phy_collision_points", self).kind(), KIND_UNDEFINED);
}

}  // namespace
