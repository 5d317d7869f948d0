// The render state manager: changed bits, what reaches the device, and the state stack.
#include <gtest/gtest.h>

#include "runner/base/console.h"
#include "runner/render/device_state.h"
#include "runner/render/render_state_manager.h"

namespace {

// Debug console lines of a test.
class RecordingConsole final : public tagIConsole {
 public:
  void Write(const char* text) override { text_ += text; }
  std::string text_;
};

class RenderStateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = DebugConsole_Set(&console_);
    manager_.Reset();
    manager_.ApplyChanges();
  }
  void TearDown() override { DebugConsole_Set(previous_); }
  RenderStateManager manager_;
  RecordingConsole console_;
  tagIConsole* previous_ = nullptr;
};

}  // namespace

TEST_F(RenderStateManagerTest, SettingTheRequestedValueAgainChangesNothing) {
  manager_.SetRenderState(RS_SRCBLEND, manager_.GetRenderState(RS_SRCBLEND));
  EXPECT_EQ(manager_.ChangedRenderStates(), 0u);
  EXPECT_EQ(manager_.AnyChanged(), 0u);
}

TEST_F(RenderStateManagerTest, AStateChangedAndChangedBackBeforeAFlushIsNotForwarded) {
  manager_.SetRenderState(RS_CULLMODE, 2);
  EXPECT_EQ(manager_.ChangedRenderStates(), uint64_t{1} << RS_CULLMODE);
  manager_.SetRenderState(RS_CULLMODE, 0);
  EXPECT_EQ(manager_.ChangedRenderStates(), 0u);
  EXPECT_EQ(manager_.AnyChanged(), 0u);
}

TEST_F(RenderStateManagerTest, AChangedStateReachesTheShadowAtTheNextApply) {
  manager_.SetRenderState(RS_STENCILREF, 9);
  EXPECT_NE(DeviceStateShadow_Get().stencilReference, 9) << "not before the apply";
  manager_.ApplyChanges();
  EXPECT_EQ(DeviceStateShadow_Get().stencilReference, 9);
  EXPECT_EQ(manager_.AnyChanged(), 0u);
}

TEST_F(RenderStateManagerTest, SamplerStateEightOfStageThreeIsBitThirtyEight) {
  manager_.SetSamplerState(3, SS_MAXANISOTROPY, 4);
  EXPECT_EQ(manager_.ChangedSamplerStates(0), uint64_t{1} << 38);
  EXPECT_EQ(manager_.AnyChanged(), 1u) << "a sampler change shows as bit 0";
  manager_.SetSamplerState(3, SS_MAXANISOTROPY, 16);
  EXPECT_EQ(manager_.ChangedSamplerStates(0), 0u);
  EXPECT_EQ(manager_.AnyChanged(), 0u);
}

TEST_F(RenderStateManagerTest, OutOfRangeSamplerArgumentsAreIgnoredAndReadAsZero) {
  manager_.SetSamplerState(8, 0, 5);
  manager_.SetSamplerState(0, 10, 5);
  EXPECT_EQ(manager_.AnyChanged(), 0u);
  EXPECT_EQ(manager_.GetSamplerState(8, 0), 0);
  EXPECT_EQ(manager_.GetRenderState(38), 0);
}

TEST_F(RenderStateManagerTest, ThirtyOnePushesFitAndTheThirtySecondIsReported) {
  for (int i = 0; i < 31; ++i) {
    manager_.SetRenderState(RS_ALPHAREF, i);
    manager_.PushState();
  }
  EXPECT_EQ(manager_.Depth(), 31);
  EXPECT_TRUE(console_.text_.empty());
  manager_.SetRenderState(RS_ALPHAREF, 99);
  manager_.PushState();
  EXPECT_EQ(manager_.Depth(), 31);
  EXPECT_EQ(console_.text_, "GPU state stack has run out of space\n");
  for (int i = 30; i >= 0; --i) {
    manager_.PopState(false);
    EXPECT_EQ(manager_.GetRenderState(RS_ALPHAREF), i) << "pop " << 31 - i;
  }
}

TEST_F(RenderStateManagerTest, APopOnAnEmptyStackIsReportedAndRestoresTheLowestSlot) {
  manager_.SetRenderState(RS_ALPHAREF, 7);
  manager_.PushState();
  manager_.PopState(false);
  manager_.SetRenderState(RS_ALPHAREF, 50);
  manager_.PopState(false);
  EXPECT_EQ(manager_.Depth(), 0);
  EXPECT_EQ(console_.text_, "Attempting to drop below bottom of GPU state stack\n");
  EXPECT_EQ(manager_.GetRenderState(RS_ALPHAREF), 7);
}

TEST_F(RenderStateManagerTest, PeekReadsTheValueOfTheLastPushEvenAfterAChange) {
  EXPECT_EQ(manager_.PeekPrevState(RS_ZFUNC), 0);
  EXPECT_EQ(console_.text_, "RenderStateManager::PeekPrevState() - state stack is empty so nothing to read\n");
  manager_.SetRenderState(RS_ZFUNC, CMP_GREATER);
  manager_.PushState();
  manager_.SetRenderState(RS_ZFUNC, CMP_LESS);
  EXPECT_EQ(manager_.PeekPrevState(RS_ZFUNC), CMP_GREATER);
}

TEST_F(RenderStateManagerTest, ABalancedPushAndPopLeavesTheMasksAsTheyWere) {
  manager_.SetRenderState(RS_FOGENABLE, 1);
  const uint64_t changed = manager_.ChangedRenderStates();
  manager_.PushState();
  manager_.PopState(false);
  EXPECT_EQ(manager_.ChangedRenderStates(), changed);
}

// Regression guard: a texture freed while saved in the stack must not come back with a
// pop that rebinds the saved textures.
TEST(RenderStateStackTextures, AFreedTextureLeavesTheStagesAndTheSavedEntries) {
  RenderStateManager& states = RenderStates();
  states.Reset();
  GpuTexture* texture = reinterpret_cast<GpuTexture*>(0x1000);
  states.RecordStageTexture(2, texture);
  states.PushState();
  states.ForgetTexture(texture);
  EXPECT_EQ(states.GetStageTexture(2), nullptr);
  states.PopState(true);
  EXPECT_EQ(states.GetStageTexture(2), nullptr);
}

TEST_F(RenderStateManagerTest, ResetThenApplyForwardsEveryState) {
  manager_.Reset();
  EXPECT_NE(manager_.AnyChanged(), 0u);
  manager_.ApplyChanges();
  EXPECT_EQ(manager_.AnyChanged(), 0u);
  EXPECT_EQ(manager_.ChangedSamplerStates(0) | manager_.ChangedSamplerStates(1), 0u);
  EXPECT_TRUE(DeviceStateShadow_Get().blendEnable) << "state 12 defaults to on";
  EXPECT_EQ(DeviceStateShadow_Get().maxAnisotropy[7], 16);
}

TEST_F(RenderStateManagerTest, BlendKindsSetColourAndAlphaFactorsTogether) {
  struct Case {
    int32_t kind, source, destination;
  };
  const Case cases[] = {{1, BLEND_SRCALPHA, BLEND_ONE}, {2, BLEND_SRCALPHA, BLEND_INVSRCCOLOR},
                        {3, BLEND_ZERO, BLEND_INVSRCCOLOR}, {0, BLEND_SRCALPHA, BLEND_INVSRCALPHA}};
  for (const Case& c : cases) {
    RenderStateManager& states = RenderStates();
    Graphics_SetBlendModeKind(c.kind);
    EXPECT_EQ(states.GetRenderState(RS_SRCBLEND), c.source) << c.kind;
    EXPECT_EQ(states.GetRenderState(RS_SRCBLENDALPHA), c.source) << c.kind;
    EXPECT_EQ(states.GetRenderState(RS_DESTBLEND), c.destination) << c.kind;
    EXPECT_EQ(states.GetRenderState(RS_DESTBLENDALPHA), c.destination) << c.kind;
  }
}

TEST(DeviceStateShadowTest, FogScaleIsOneWhenTheFogHasNoRange) {
  DeviceStateShadow_SetRenderState(RS_FOGSTART, 0x41200000);  // 10.0
  DeviceStateShadow_SetRenderState(RS_FOGEND, 0x41200000);
  float fog[4];
  StateManager_FillFog(fog);
  EXPECT_EQ(fog[3], 1.0f);
  DeviceStateShadow_SetRenderState(RS_FOGEND, 0x41A00000);  // 20.0
  StateManager_FillFog(fog);
  EXPECT_FLOAT_EQ(fog[3], 0.1f);
}

TEST(DeviceStateShadowTest, RestoreBringsBackStatesChangedDirectlyAndMarksThemDirty) {
  DeviceStateShadow_SetRenderState(RS_CULLMODE, 1);
  DeviceStateShadow_Save();
  DeviceStateShadow_SetRenderState(RS_CULLMODE, 2);
  EXPECT_EQ(DeviceState_CullMode(), 2);
  DeviceStateShadow_Restore();
  EXPECT_EQ(DeviceState_CullMode(), 1);
  EXPECT_EQ(StateManager_Dirty() & kStateDirtyShadowGroups, kStateDirtyShadowGroups);
}

TEST(DeviceStateShadowTest, CodeMappingsSendUnknownCodesToTheirSafeDefaults) {
  EXPECT_EQ(BlendFactorToDevice(12), BlendFactorToDevice(BLEND_ZERO));
  EXPECT_EQ(AlphaBlendFactorToDevice(BLEND_SRCCOLOR), BlendFactorToDevice(BLEND_SRCALPHA));
  EXPECT_EQ(AlphaBlendFactorToDevice(BLEND_INVDESTCOLOR), BlendFactorToDevice(BLEND_INVDESTALPHA));
  EXPECT_EQ(ComparisonToDevice(0), ComparisonToDevice(CMP_ALWAYS));
  EXPECT_EQ(StencilOpToDevice(9), StencilOpToDevice(STENCILOP_KEEP));
  EXPECT_EQ(BlendOpToDevice(7), BlendOpToDevice(BLENDOP_ADD));
}
