// Surfaces as render targets, the render-target stack and the sampler stages, drawn
// through the real device.
#include <cstring>
#include <vector>

#include "render_world.h"
#include "runner/render/device.h"
#include "runner/render/display_reset.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/graphics_core.h"
#include "runner/render/readback.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/render_target.h"
#include "runner/render/transform.h"
#include "runner/render/vertex_batch.h"
#include "tests/support/console_recorder.h"
#include "tests/support/error_capture.h"

namespace {

constexpr int32_t kSurfaceSize = 16;

class RenderTargets : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    surface = GpuTexture_Create(kSurfaceSize, kSurfaceSize, 0, kGpuCreateRenderTarget | kGpuCreateDepth,
                                kSurfaceFormatRGBA8Unorm);
  }
  void TearDown() override {
    while (Graphics_RenderTargetDepth() > 0) Graphics_PopRenderTargets();
    GpuTexture_Free(surface);
  }
  // Draws into the surface as a pushed target: its left half red, its right half blue.
  void PaintSurface() {
    ASSERT_TRUE(Graphics_PushRenderTargets());
    Graphics_SetRenderTarget(0, surface, nullptr);
    Graphics_SetDeviceViewport(0, 0, kSurfaceSize, kSurfaceSize);
    Graphics_SetupView(0, 0, kSurfaceSize, kSurfaceSize, 0);
    FillRect(0, 0, kSurfaceSize / 2, kSurfaceSize, Rgba(255, 0, 0));
    FillRect(kSurfaceSize / 2, 0, kSurfaceSize / 2, kSurfaceSize, Rgba(0, 0, 255));
    Graphics_PopRenderTargets();
    Graphics_SetDeviceViewport(0, 0, kWorldWidth, kWorldHeight);
    Graphics_SetupView(0, 0, kWorldWidth, kWorldHeight, 0);
  }
  GpuTexture* surface = nullptr;
};

TEST_F(RenderTargets, ASurfaceDrawnIntoIsThenDrawnAsATexture) {
  DrawFrame([&] {
    PaintSurface();
    FillRect(0, 0, 8, 8, Rgba(0, 255, 0));  // after the pop, drawing lands in the frame again
    DrawTexturedRect(surface, 16, 16, 32, 16);
  });
  EXPECT_TRUE(PixelNear(PixelAt(2, 2), {0, 255, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(20, 24), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(44, 24), {0, 0, 255, 255}));
  std::unique_ptr<uint8_t[]> read = GpuTexture_ReadPixels(surface, 0, 0, kSurfaceSize, kSurfaceSize);
  ASSERT_TRUE(read);
  EXPECT_EQ(read[0], 255) << "the surface reads back red at its top left";
}

TEST_F(RenderTargets, TheStackTakesEightPushesAndAnUnbalancedPopStopsAtTheBottom) {
  for (int32_t i = 1; i <= kRenderTargetMaxDepth; ++i) {
    EXPECT_TRUE(Graphics_PushRenderTargets()) << "push " << i;
    EXPECT_EQ(Graphics_RenderTargetDepth(), i);
  }
  EXPECT_FALSE(Graphics_PushRenderTargets()) << "the ninth push";
  EXPECT_EQ(Graphics_RenderTargetDepth(), kRenderTargetMaxDepth);
  for (int32_t i = 0; i < kRenderTargetMaxDepth + 2; ++i) Graphics_PopRenderTargets();
  EXPECT_EQ(Graphics_RenderTargetDepth(), 0);
  DrawFrame([] { FillRect(0, 0, 4, 4, Rgba(255, 0, 255)); });
  EXPECT_TRUE(PixelNear(PixelAt(1, 1), {255, 0, 255, 255})) << "the frame target is bound again";
}

TEST_F(RenderTargets, APushedTargetIsNeverSampled) {
  DrawFrame([&] {
    PaintSurface();
    Graphics_SetStageTexture(1, surface);
    EXPECT_EQ(Graphics_GetBoundStageTexture(1), surface);
    ASSERT_TRUE(Graphics_PushRenderTargets());
    Graphics_SetRenderTarget(0, surface, nullptr);
    EXPECT_EQ(Graphics_GetBoundStageTexture(1), nullptr) << "making it a target unbinds it";
    DebugConsoleRecorder console;
    Graphics_SetStageTexture(1, surface);
    EXPECT_EQ(console.text, "Trying to set texture that is also bound as surface - bailing...\n");
    EXPECT_EQ(Graphics_GetBoundStageTexture(1), nullptr);
    GpuTexture* depthTexture = GpuTexture_Create(kSurfaceSize, kSurfaceSize, 0, kGpuCreateDepth, kSurfaceFormatDepth);
    Graphics_SetRenderTarget(0, surface, depthTexture);
    console.text.clear();
    Graphics_SetStageTexture(2, depthTexture);
    EXPECT_EQ(console.text, "Trying to set texture that is also bound as depth buffer - bailing...\n");
    Graphics_PopRenderTargets();
    GpuTexture_Free(depthTexture);
  });
}

TEST_F(RenderTargets, AStageWithoutATextureSamplesOpaqueWhite) {
  DrawFrame([] { DrawTexturedRect(nullptr, 0, 0, 8, 8, Rgba(255, 255, 255)); });
  EXPECT_TRUE(PixelNear(PixelAt(3, 3), {255, 255, 255, 255}));
}

TEST_F(RenderTargets, ASurfaceStillPushedIsNotFreed) {
  ErrorCapture errors;
  ASSERT_TRUE(Graphics_PushRenderTargets());
  Graphics_SetRenderTarget(0, surface, nullptr);
  const int32_t records = GpuTexture_Count();
  EXPECT_FALSE(GpuTexture_Free(surface));
  EXPECT_EQ(errors.only(), "Cannot free this surface - call surface_reset_target before calling surface_free\n");
  EXPECT_EQ(GpuTexture_Count(), records);
  Graphics_PopRenderTargets();
}

TEST_F(RenderTargets, AReleasedTargetIsTakenOffTheStackAndTheFrameIsDrawnAgain) {
  ASSERT_TRUE(Graphics_PushRenderTargets());
  Graphics_SetRenderTarget(0, surface, nullptr);
  GpuTexture_Release(surface);
  EXPECT_FALSE(RenderTargets_IsColourTarget(surface));
  Graphics_PopRenderTargets();
  DrawFrame([] { FillRect(0, 0, 4, 4, Rgba(0, 255, 255)); });
  EXPECT_TRUE(PixelNear(PixelAt(1, 1), {0, 255, 255, 255}));
}

TEST_F(RenderTargets, ASurfaceKeepsWhatWasDrawnIntoItAcrossADeviceLoss) {
  DrawFrame([&] { PaintSurface(); });
  std::unique_ptr<uint8_t[]> before = GpuTexture_ReadPixels(surface, 0, 0, kSurfaceSize, kSurfaceSize);
  ASSERT_TRUE(before);
  Graphics_SimulateDeviceLoss();
  const int32_t generation = Graphics_Device().generation;
  DrawFrame([] {});  // its present finds the device lost
  ASSERT_EQ(Graphics_Device().generation, generation + 1);
  DrawFrame([&] { DrawTexturedRect(surface, 16, 16, 32, 16); });
  std::unique_ptr<uint8_t[]> after = GpuTexture_ReadPixels(surface, 0, 0, kSurfaceSize, kSurfaceSize);
  ASSERT_TRUE(after);
  EXPECT_EQ(std::memcmp(before.get(), after.get(), kSurfaceSize * kSurfaceSize * 4), 0);
  EXPECT_TRUE(PixelNear(PixelAt(20, 24), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(44, 24), {0, 0, 255, 255}));
}

TEST_F(RenderTargets, AMultisampledSurfaceIsResolvedBeforeItIsSampled) {
  GpuTexture_Free(surface);
  Display_SetAntialias(4);
  surface = GpuTexture_Create(kSurfaceSize, kSurfaceSize, 0, kGpuCreateRenderTarget | kGpuCreateDepth,
                              kSurfaceFormatRGBA8Unorm);
  DrawFrame([&] {
    PaintSurface();
    ASSERT_TRUE(surface->device);
    if (surface->device->samples > 1) {
      EXPECT_TRUE(surface->device->flags & kDeviceObjectsUnresolved) << "drawn, not yet resolved";
    }
    DrawTexturedRect(surface, 16, 16, 32, 16);
  });
  Display_SetAntialias(0);
  EXPECT_GT(surface->device->samples, 1) << "the offscreen driver draws multisampled";
  EXPECT_FALSE(surface->device->flags & kDeviceObjectsUnresolved);
  EXPECT_TRUE(PixelNear(PixelAt(20, 24), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(44, 24), {0, 0, 255, 255}));
}

}  // namespace

namespace {

// Draws into `colour` with `depth` as depth target: a nearer green rectangle first, then
// a farther red one over part of it, with the depth test on.
std::unique_ptr<uint8_t[]> DrawOverlapInto(GpuTexture* colour, GpuTexture* depth) {
  std::unique_ptr<uint8_t[]> pixels;
  RenderWorld::DrawFrame([&] {
    EXPECT_TRUE(Graphics_PushRenderTargets());
    Graphics_SetRenderTarget(0, colour, depth);
    Graphics_SetDeviceViewport(0, 0, kSurfaceSize, kSurfaceSize);
    Graphics_SetupView(0, 0, kSurfaceSize, kSurfaceSize, 0);
    Graphics_Clear(Rgba(0, 0, 0), 1.0f, 0, kClearColour | kClearDepth | kClearStencil);
    RenderStates().SetRenderState(RS_ZTESTENABLE, 1);
    RenderStates().SetRenderState(RS_ZWRITEENABLE, 1);
    FillRect(0, 0, 10, 10, Rgba(0, 255, 0), -100.0f);
    FillRect(5, 5, 10, 10, Rgba(255, 0, 0), 100.0f);
    RenderStates().SetRenderState(RS_ZTESTENABLE, 0);
    RenderStates().SetRenderState(RS_ZWRITEENABLE, 0);
    Graphics_PopRenderTargets();
    Graphics_SetDeviceViewport(0, 0, kWorldWidth, kWorldHeight);
    Graphics_SetupView(0, 0, kWorldWidth, kWorldHeight, 0);
  });
  pixels = GpuTexture_ReadPixels(colour, 0, 0, kSurfaceSize, kSurfaceSize);
  return pixels;
}

uint32_t PixelOf(const std::unique_ptr<uint8_t[]>& pixels, int32_t x, int32_t y) {
  uint32_t value = 0;
  std::memcpy(&value, pixels.get() + (y * kSurfaceSize + x) * 4, 4);
  return value;
}

}  // namespace

TEST_F(RenderTargets, ASurfaceDrawsWithADepthTextureItsOwnDepthBufferOrNone) {
  GpuTexture* plain = GpuTexture_Create(kSurfaceSize, kSurfaceSize, 0, kGpuCreateRenderTarget, kSurfaceFormatRGBA8Unorm);
  GpuTexture* depthTexture = GpuTexture_Create(kSurfaceSize, kSurfaceSize, 0, kGpuCreateDepth, kSurfaceFormatDepth);
  struct Case {
    const char* name;
    GpuTexture* colour;
    GpuTexture* depth;
    uint32_t overlap;  // where the farther red rectangle was drawn over the nearer green one
  };
  const Case cases[] = {
      {"a depth texture", plain, depthTexture, Rgba(0, 255, 0)},
      {"its own depth buffer", surface, nullptr, Rgba(0, 255, 0)},
      {"no depth at all", plain, nullptr, Rgba(255, 0, 0)},
  };
  for (const Case& c : cases) {
    std::unique_ptr<uint8_t[]> pixels = DrawOverlapInto(c.colour, c.depth);
    ASSERT_TRUE(pixels) << c.name;
    EXPECT_EQ(PixelOf(pixels, 7, 7), c.overlap) << c.name;
    EXPECT_EQ(PixelOf(pixels, 12, 12), Rgba(255, 0, 0)) << c.name;
  }
  GpuTexture_Free(plain);
  GpuTexture_Free(depthTexture);
}

TEST_F(RenderTargets, BindingTheTextureAStageHoldsCostsNoBind) {
  GpuTexture* texture = GpuTexture_Create(4, 4, 0, 0, kSurfaceFormatRGBA8Unorm);
  std::memset(texture->pixels.get(), 0x7F, texture->pixelBytes);
  DrawFrame([&] {
    Graphics_SetStageTexture(3, texture);
    const int32_t swaps = Graphics_TextureSwaps();
    Graphics_SetStageTexture(3, texture);
    EXPECT_EQ(Graphics_TextureSwaps(), swaps);
    Graphics_SetStageTexture(3, nullptr);
    EXPECT_EQ(Graphics_TextureSwaps(), swaps + 1);
    EXPECT_EQ(RenderStates().GetStageTexture(3), nullptr);
  });
  GpuTexture_Free(texture);
}
