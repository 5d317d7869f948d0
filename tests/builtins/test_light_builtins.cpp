// The light builtins: definitions read back through draw_light_get, the enabled switch
// survives redefinition, the device copy and the shader uniforms follow their own rules,
// and bad light indices are reported and change nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "builtins/graphics3d_world.h"
#include "runner/render/device_state.h"

using tv::Bool;
using tv::Real;

namespace {

class LightBuiltins : public Graphics3DWorld {
 protected:
  std::vector<double> Light(int index) { return Reals(Call("draw_light_get", {Real(index)})); }
};

TEST_F(LightBuiltins, ADirectionLightReadsBackNormalisedWithOpaqueColour) {
  Call("draw_light_define_direction", {Real(0), Real(0), Real(0), Real(2), Real(255)});
  EXPECT_EQ(Light(0), (std::vector<double>{0, 0, 0, 0, 1, 1, 4278190335.0}));
  Call("draw_light_enable", {Real(0), Bool(true)});
  EXPECT_EQ(Light(0)[0], 1.0);
  Call("draw_light_define_direction", {Real(0), Real(3), Real(0), Real(4), Real(0x102030)});
  const std::vector<double> l = Light(0);
  EXPECT_EQ(l[0], 1.0) << "redefining keeps the enabled switch";
  EXPECT_NEAR(l[2], 0.6, 1e-6);
  EXPECT_NEAR(l[4], 0.8, 1e-6);
  EXPECT_EQ(l[6], static_cast<double>(0xFF102030u)) << "every colour byte comes back exactly";
  EXPECT_TRUE(errors.empty()) << OnlyError();
}

TEST_F(LightBuiltins, EveryColourByteRoundTrips) {
  for (uint32_t byte = 0; byte < 256; ++byte) {
    const uint32_t colour = byte | (255 - byte) << 8 | ((byte * 7) & 0xFF) << 16;
    Call("draw_light_define_point", {Real(2), Real(0), Real(0), Real(0), Real(1), Real(colour)});
    EXPECT_EQ(Light(2)[6], static_cast<double>(colour | 0xFF000000u)) << byte;
  }
}

TEST_F(LightBuiltins, APointLightReadsBackItsPositionAndRange) {
  Call("draw_light_define_point", {Real(3), Real(10), Real(20), Real(30), Real(100), Real(65280)});
  EXPECT_EQ(Light(3), (std::vector<double>{0, 1, 10, 20, 30, 100, 4278255360.0}));
}

TEST_F(LightBuiltins, RedefiningAPointAsADirectionZeroesTheTableButTheDeviceKeepsTheRange) {
  Call("draw_light_define_point", {Real(4), Real(1), Real(2), Real(3), Real(50), Real(0xFFFFFF)});
  Call("draw_light_define_direction", {Real(4), Real(1), Real(0), Real(0), Real(0xFFFFFF)});
  const LightRecord& record = Lights_Table().lights[4];
  EXPECT_EQ(record.kind, kLightKindDirection);
  for (float v : record.positionRange) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(record.direction[0], -1.0f) << "the table keeps the direction negated";
  EXPECT_EQ(DeviceLights_State().range[4], 50.0f);
  EXPECT_EQ(DeviceLights_State().position[4][0], 1.0f) << "the device keeps it as given";
  EXPECT_EQ(DeviceLights_State().kind[4], kLightKindDirection);
}

TEST_F(LightBuiltins, TheAmbientColourKeepsItsAlphaForScriptsAndShadersButNotTheDevice) {
  EXPECT_EQ(Number(Call("draw_light_get_ambient", {})), 4278190080.0);
  Call("draw_light_define_ambient", {Real(16777215)});
  EXPECT_EQ(Number(Call("draw_light_get_ambient", {})), 16777215.0);
  LightUniforms uniforms;
  Lights_FillUniforms(uniforms);
  EXPECT_EQ(uniforms.ambient[0], 1.0f);
  EXPECT_EQ(uniforms.ambient[3], 0.0f);
  EXPECT_EQ(DeviceLights_State().ambient[3], 1.0f);
}

TEST_F(LightBuiltins, DisabledLightsReachShadersWithAZeroFourthComponent) {
  Call("draw_light_define_direction", {Real(1), Real(0), Real(1), Real(0), Real(0xFF)});
  Call("draw_light_define_point", {Real(2), Real(5), Real(5), Real(5), Real(80), Real(0xFF)});
  LightUniforms uniforms;
  Lights_FillUniforms(uniforms);
  EXPECT_EQ(uniforms.direction[1][3], 0.0f);
  EXPECT_EQ(uniforms.positionRange[2][3], 0.0f);
  Call("draw_light_enable", {Real(1), Bool(true)});
  Call("draw_light_enable", {Real(2), Bool(true)});
  Lights_FillUniforms(uniforms);
  EXPECT_EQ(uniforms.direction[1][3], 1.0f);
  EXPECT_EQ(uniforms.positionRange[2][3], 80.0f);
  EXPECT_EQ(uniforms.direction[1][1], -1.0f);
}

TEST_F(LightBuiltins, TheDeviceBlockCarriesOnlyEnabledLightsOfTheirKind) {
  Call("draw_light_define_direction", {Real(0), Real(0), Real(0), Real(1), Real(0x0000FF)});
  Call("draw_light_define_point", {Real(1), Real(1), Real(2), Real(3), Real(9), Real(0x00FF00)});
  Call("draw_light_enable", {Real(1), Bool(true)});
  EXPECT_NE(StateManager_Dirty() & kStateDirtyLights, 0u);
  LightBlock block;
  DeviceLights_FillBlock(block);
  EXPECT_EQ(block.directional[0][4], 0.0f) << "slot 0 is off: no colour";
  EXPECT_EQ(block.point[1][3], 9.0f);
  EXPECT_EQ(block.point[1][5], 1.0f);
  EXPECT_EQ(block.directional[1][5], 0.0f) << "a point light adds nothing as a direction light";
  Call("draw_light_enable", {Real(0), Bool(true)});
  DeviceLights_FillBlock(block);
  EXPECT_EQ(block.directional[0][2], 1.0f);
  EXPECT_EQ(block.directional[0][4], 1.0f);
}

TEST_F(LightBuiltins, TheLightingSwitchIsKeptApartFromRenderStateTwentyOne) {
  Call("gpu_push_state", {});
  Call("draw_set_lighting", {Bool(true)});
  EXPECT_EQ(Number(Call("draw_get_lighting", {})), 1.0);
  EXPECT_EQ(RenderStates().GetRenderState(RS_LIGHTING), 1);
  Call("gpu_pop_state", {});
  EXPECT_EQ(RenderStates().GetRenderState(RS_LIGHTING), 0);
  EXPECT_EQ(Number(Call("draw_get_lighting", {})), 1.0);
}

TEST_F(LightBuiltins, AZeroDirectionIsStoredNonFiniteWithoutAnError) {
  Call("draw_light_define_direction", {Real(1), Real(0), Real(0), Real(0), Real(0)});
  EXPECT_TRUE(errors.empty()) << OnlyError();
  EXPECT_FALSE(std::isfinite(Lights_Table().lights[1].direction[0]));
}

TEST_F(LightBuiltins, BadIndicesAreReportedAndChangeNothing) {
  struct Case {
    const char* name;
    std::vector<BkValue> arguments;
    const char* message;
  };
  const char* const outOfRange = "Light index out of range - must be between 0 and 7 (inclusive)";
  const Case cases[] = {
      {"draw_light_define_direction", {Real(8), Real(1), Real(0), Real(0), Real(255)}, outOfRange},
      {"draw_light_define_direction", {Real(-1), Real(1), Real(0), Real(0), Real(255)}, outOfRange},
      {"draw_light_define_point", {Real(8), Real(1), Real(0), Real(0), Real(5), Real(255)}, outOfRange},
      {"draw_light_enable", {Real(-3), Bool(true)}, outOfRange},
      {"draw_light_get", {Real(8)}, "draw_light_get() - light index out of range"},
      {"draw_light_get", {}, "draw_light_get() - wrong number of arguments - should take light index"},
  };
  for (const Case& c : cases) {
    errors.clear();
    tv::Owned r = CallWith(c.name, c.arguments);
    EXPECT_EQ(r.kind(), KIND_UNDEFINED) << c.name;
    EXPECT_EQ(OnlyError(), c.message) << c.name;
  }
  for (int i = 0; i < kLightCount; ++i) {
    EXPECT_EQ(Lights_Table().lights[i].colour[0], 0.0f) << i;
    EXPECT_EQ(Lights_Table().lights[i].enabled, 0.0f) << i;
  }
}

}  // namespace
