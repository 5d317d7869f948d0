// Requested GPU states reach the device at the next draw: blending, scissor, stencil and
// depth as the frame shows them.
#include <cstring>

#include "render_world.h"
#include "runner/render/device_state.h"
#include "runner/render/graphics_core.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/vertex_batch.h"

namespace {

class GpuState : public RenderWorld {};

int32_t FloatBits(float value) {
  int32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

TEST_F(GpuState, EveryBlendModeMixesHalfAlphaRedOverBlueAsItsFactorsSay) {
  struct Case {
    const char* name;
    int32_t kind;      // Graphics_SetBlendModeKind
    int32_t operation; // colour and alpha blend operation
    Pixel expected;
  };
  // Source (255, 0, 0) with alpha 128 over destination (0, 0, 255, 255).
  const Case cases[] = {
      {"normal", 0, BLENDOP_ADD, {128, 0, 127, 191}},
      {"add", 1, BLENDOP_ADD, {128, 0, 255, 255}},
      {"source alpha and inverse source colour", 2, BLENDOP_ADD, {128, 0, 255, 191}},
      {"subtract (zero, inverse source colour)", 3, BLENDOP_ADD, {0, 0, 255, 127}},
      {"reverse subtract with add factors", 1, BLENDOP_REVSUBTRACT, {0, 0, 255, 191}},
      {"maximum", 0, BLENDOP_MAX, {255, 0, 255, 255}},
      {"minimum", 0, BLENDOP_MIN, {0, 0, 0, 128}},
  };
  for (const Case& c : cases) {
    SetUp();
    DrawFrame([&] {
      FillRect(0, 0, kWorldWidth, kWorldHeight, Rgba(0, 0, 255));
      Graphics_SetBlendModeKind(c.kind);
      RenderStates().SetRenderState(RS_BLENDOP, c.operation);
      RenderStates().SetRenderState(RS_BLENDOPALPHA, c.operation);
      FillRect(8, 8, 16, 16, Rgba(255, 0, 0, 128));
    });
    EXPECT_TRUE(PixelNear(PixelAt(12, 12), c.expected)) << c.name;
    EXPECT_TRUE(PixelNear(PixelAt(40, 40), {0, 0, 255, 255})) << c.name << ": outside the source";
  }
}

TEST_F(GpuState, BlendingOffWritesTheSourceAsItIs) {
  DrawFrame([] {
    FillRect(0, 0, kWorldWidth, kWorldHeight, Rgba(0, 0, 255));
    RenderStates().SetRenderState(RS_ALPHABLENDENABLE, 0);
    FillRect(8, 8, 16, 16, Rgba(255, 0, 0, 128));
  });
  EXPECT_TRUE(PixelNear(PixelAt(12, 12), {255, 0, 0, 128}));
}

TEST_F(GpuState, TheScissorLimitsDrawingAndTheViewportResetsIt) {
  DrawFrame([] {
    Graphics_SetScissorRect(10, 5, 20, 10);
    FillRect(0, 0, kWorldWidth, kWorldHeight, Rgba(0, 255, 0));
  });
  EXPECT_TRUE(PixelNear(PixelAt(10, 5), {0, 255, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(29, 14), {0, 255, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(9, 5), {0, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(10, 4), {0, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(30, 14), {0, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(29, 15), {0, 0, 0, 255}));
  DrawFrame([] {
    Graphics_SetDeviceViewport(0, 0, kWorldWidth, kWorldHeight);
    FillRect(0, 0, kWorldWidth, kWorldHeight, Rgba(0, 255, 0));
  });
  EXPECT_TRUE(PixelNear(PixelAt(0, 0), {0, 255, 0, 255}));
}

TEST_F(GpuState, AStencilMaskDrawnWithoutColourLimitsTheNextDrawToIt) {
  DrawFrame([] {
    RenderStateManager& states = RenderStates();
    // Mark a square in the stencil buffer only.
    states.SetRenderState(RS_STENCILENABLE, 1);
    states.SetRenderState(RS_STENCILFUNC, CMP_ALWAYS);
    states.SetRenderState(RS_STENCILREF, 1);
    states.SetRenderState(RS_STENCILPASS, STENCILOP_REPLACE);
    states.SetRenderState(RS_COLORWRITEENABLE, 0);
    FillRect(16, 16, 16, 16, Rgba(255, 255, 255));
    // Fill everything where the stencil holds 1.
    states.SetRenderState(RS_COLORWRITEENABLE, 15);
    states.SetRenderState(RS_STENCILFUNC, CMP_EQUAL);
    states.SetRenderState(RS_STENCILPASS, STENCILOP_KEEP);
    FillRect(0, 0, kWorldWidth, kWorldHeight, Rgba(255, 0, 0));
  });
  EXPECT_TRUE(PixelNear(PixelAt(20, 20), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(10, 10), {0, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(40, 40), {0, 0, 0, 255}));
}

TEST_F(GpuState, TheDepthTestKeepsTheNearerOfTwoRectanglesWhateverTheirOrder) {
  DrawFrame([] {
    RenderStates().SetRenderState(RS_ZTESTENABLE, 1);
    RenderStates().SetRenderState(RS_ZWRITEENABLE, 1);
    FillRect(0, 0, 32, 32, Rgba(0, 255, 0), -100.0f);  // nearer (the camera is at z = -16000)
    FillRect(16, 16, 32, 32, Rgba(255, 0, 0), 100.0f);
  });
  EXPECT_TRUE(PixelNear(PixelAt(20, 20), {0, 255, 0, 255})) << "the nearer one was drawn first and stays";
  EXPECT_TRUE(PixelNear(PixelAt(40, 40), {255, 0, 0, 255}));
}

TEST_F(GpuState, AlphaTestDiscardsPixelsBelowTheReferenceAndKeepsThoseAbove) {
  // Interpolated alpha may differ from the reference in the last bit, so neither side
  // sits on it.
  DrawFrame([] {
    RenderStates().SetRenderState(RS_ALPHABLENDENABLE, 0);
    RenderStates().SetRenderState(RS_ALPHATESTENABLE, 1);
    RenderStates().SetRenderState(RS_ALPHAREF, 100);
    FillRect(0, 0, 16, 16, Rgba(255, 0, 0, 90));
    FillRect(16, 0, 16, 16, Rgba(0, 255, 0, 110));
  });
  EXPECT_TRUE(PixelNear(PixelAt(4, 4), {0, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(20, 4), {0, 255, 0, 110}));
}

TEST_F(GpuState, FogMovesTheColourTowardsTheFogColourWithDistance) {
  DrawFrame([] {
    RenderStates().SetRenderState(RS_ALPHABLENDENABLE, 0);
    RenderStates().SetRenderState(RS_FOGENABLE, 1);
    RenderStates().SetRenderState(RS_FOGCOLOR, 0x0000FF);  // red
    // View-space z of the rectangle is 16000 (the camera is at -16000).
    RenderStates().SetRenderState(RS_FOGSTART, FloatBits(15000.0f));
    RenderStates().SetRenderState(RS_FOGEND, FloatBits(17000.0f));
    FillRect(0, 0, 16, 16, Rgba(0, 0, 255));
  });
  EXPECT_TRUE(PixelNear(PixelAt(4, 4), {128, 0, 127, 255}, 3)) << "half way through the fog";
}

TEST_F(GpuState, ChangingOnlyTheStencilReferenceRebuildsOnlyTheDepthStencilGroup) {
  RenderStates().ApplyChanges();
  StateManager_Apply(true);
  ASSERT_EQ(StateManager_Dirty(), 0u);
  RenderStates().SetRenderState(RS_STENCILREF, 7);
  RenderStates().ApplyChanges();
  EXPECT_EQ(StateManager_Dirty(), kStateDirtyDepthStencil);
}

TEST_F(GpuState, ApplyingWithoutConstantsKeepsTheConstantGroupsDirtyForTheNextBuiltInDraw) {
  StateManager_Apply(true);
  StateManager_MarkDirty(kStateDirtyMatrices | kStateDirtyFog | kStateDirtyBlend);
  StateManager_Apply(false);
  EXPECT_EQ(StateManager_Dirty(), kStateDirtyMatrices | kStateDirtyFog);
  StateManager_Apply(true);
  EXPECT_EQ(StateManager_Dirty(), 0u);
}
