// Frames through the real loop and the device: present, readback, matrices and clears,
// device loss and device reports.
#include <cstring>

#include "render_world.h"
#include "runner/app/main_loop.h"
#include "runner/app/runner_session.h"
#include "runner/render/device.h"
#include "runner/render/device_report.h"
#include "runner/render/display_reset.h"
#include "runner/render/graphics_core.h"
#include "runner/render/present.h"
#include "runner/render/readback.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/render_target.h"
#include "runner/render/transform.h"
#include "runner/render/vertex_batch.h"

namespace {

class Frame : public RenderWorld {};

// A scene with something of every kind the device draws: colours, blending, a turned
// rectangle, a strip.
void Scene() {
  FillRect(0, 0, kWorldWidth, kWorldHeight, Rgba(20, 40, 60));
  FillRect(4, 4, 20, 12, Rgba(255, 0, 0, 128));
  Matrix4 turn;
  Matrix_BuildTransform(turn, 40, 24, 0, 0, 0, 30, 1, 1, 1);
  Matrix_Set(MATRIX_WORLD, turn);
  FillRect(-8, -8, 16, 16, Rgba(0, 255, 0));
  Matrix4 identity;
  Matrix_Identity(identity);
  Matrix_Set(MATRIX_WORLD, identity);
}

}  // namespace

TEST_F(Frame, TheRealLoopPresentsTheWindowColourAndDoesNotPresentAnUnchangedFrameAgain) {
  FrameLoop_State().clearColour = 0x00FF8000;  // blue 255, green 128
  // However slow the machine, the unchanged frames come before a periodic present is due.
  Present_State().unchangedRepresentInterval = 3'600'000'000;
  const int64_t presents = Present_State().presentCount;
  const int64_t skipped = Present_State().unchangedFramesSkipped;
  ASSERT_EQ(Runner_RunFrames(3), 3);
  EXPECT_EQ(Present_State().presentCount, presents + 1);
  EXPECT_EQ(Present_State().unchangedFramesSkipped, skipped + 2);
  EXPECT_TRUE(PixelNear(PixelAt(0, 0), {0, 128, 255, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(kWorldWidth - 1, kWorldHeight - 1), {0, 128, 255, 255}));
  // A new colour is a changed frame.
  FrameLoop_State().clearColour = 0x000000FF;
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_EQ(Present_State().presentCount, presents + 2);
  EXPECT_TRUE(PixelNear(PixelAt(0, 0), {255, 0, 0, 255}));
  FrameLoop_State().clearColour = 0;
  Present_State().unchangedRepresentInterval = PresentState{}.unchangedRepresentInterval;
}

// Regression guard: skipping a clear that changes nothing must not skip one after a draw.
TEST_F(Frame, AClearAfterADrawIsCarriedOutEvenWhenItsColourIsTheLastClears) {
  DrawFrame([] {});
  DrawFrame([] { FillRect(0, 0, 8, 8, Rgba(255, 0, 0)); });
  DrawFrame([] {});
  EXPECT_TRUE(PixelNear(PixelAt(2, 2), {0, 0, 0, 255}));
}

TEST_F(Frame, AFrameThatIsNotPresentedLeavesThePresentTimeZero) {
  const int64_t presents = Present_State().presentCount;
  ASSERT_TRUE(Graphics_StartFrame());
  ASSERT_TRUE(Graphics_EndFrame(false));
  EXPECT_EQ(Graphics_View().presentTime, 0);
  EXPECT_EQ(Present_State().presentCount, presents);
}

TEST_F(Frame, BeginningTheSceneTwiceCountsOneFrame) {
  ASSERT_TRUE(Graphics_StartFrame());
  const int64_t frames = Graphics_View().frameCount;
  Graphics_BeginScene();
  EXPECT_EQ(Graphics_View().frameCount, frames);
  Graphics_EndFrame(true);
}

TEST_F(Frame, PresentsOnTheOffscreenDriverNeverPaceTheLoop) {
  DrawFrame([] {});
  EXPECT_FALSE(SwapChain_PresentWaitsForVblank());
}

TEST_F(Frame, AWorldMatrixSetBetweenTwoRectanglesMovesOnlyTheSecond) {
  DrawFrame([] {
    FillRect(0, 0, 8, 8, Rgba(255, 0, 0));
    Matrix4 move;
    Matrix_BuildTransform(move, 30, 20, 0, 0, 0, 0, 1, 1, 1);
    Matrix_Set(MATRIX_WORLD, move);
    FillRect(0, 0, 8, 8, Rgba(0, 255, 0));
  });
  EXPECT_TRUE(PixelNear(PixelAt(2, 2), {255, 0, 0, 255})) << "reserved before the change: drawn where it was written";
  EXPECT_TRUE(PixelNear(PixelAt(32, 22), {0, 255, 0, 255}));
}

TEST_F(Frame, WorldTimesIdentityViewAndProjectionIsTheWorld) {
  Matrix4 identity, world, saved[2];
  Matrix_Identity(identity);
  Matrix_Get(MATRIX_VIEW, saved[0]);
  Matrix_Get(MATRIX_PROJECTION, saved[1]);
  Matrix_BuildTransform(world, 1, 2, 3, 10, 20, 30, 2, 2, 2);
  Matrix_SetAll(&world, &identity, &identity);
  Matrix4 product;
  Matrix_Get(MATRIX_WORLD_VIEW_PROJECTION, product);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(product.m[i], world.m[i]);
  // Only a projection: world-view stays, world-view-projection follows.
  Matrix4 worldView, scale;
  Matrix_Get(MATRIX_WORLD_VIEW, worldView);
  Matrix_BuildTransform(scale, 0, 0, 0, 0, 0, 0, 3, 3, 3);
  Matrix_SetAll(nullptr, nullptr, &scale);
  Matrix4 after;
  Matrix_Get(MATRIX_WORLD_VIEW, after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after.m[i], worldView.m[i]);
  Matrix_Get(MATRIX_WORLD_VIEW_PROJECTION, after);
  EXPECT_FLOAT_EQ(after.m[0], world.m[0] * 3);
  Matrix_SetAll(&identity, &saved[0], &saved[1]);
}

TEST_F(Frame, AClearOfASmallerViewportLeavesThePixelsOutsideItAlone) {
  DrawFrame([] {
    FillRect(0, 0, kWorldWidth, kWorldHeight, Rgba(255, 255, 255));
    Graphics_SetViewport(16, 8, 16, 16);
    Graphics_Clear(Rgba(0, 0, 255), 1.0f, 0, kClearColour);
    Graphics_SetViewport(0, 0, kWorldWidth, kWorldHeight);
  });
  EXPECT_TRUE(PixelNear(PixelAt(16, 8), {0, 0, 255, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(31, 23), {0, 0, 255, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(15, 8), {255, 255, 255, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(32, 23), {255, 255, 255, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(16, 24), {255, 255, 255, 255}));
}

TEST_F(Frame, APartialClearOfDepthOnlyWritesNoColour) {
  DrawFrame([] {
    FillRect(0, 0, kWorldWidth, kWorldHeight, Rgba(255, 255, 255));
    Graphics_SetViewport(0, 0, 32, 32);
    Graphics_Clear(Rgba(0, 0, 255), 0.0f, 0, kClearDepth);
    Graphics_SetViewport(0, 0, kWorldWidth, kWorldHeight);
    // Depth 0 everywhere in the viewport: a depth-tested rectangle cannot be drawn there.
    RenderStates().SetRenderState(RS_ZTESTENABLE, 1);
    FillRect(0, 0, kWorldWidth, kWorldHeight, Rgba(255, 0, 0));
  });
  EXPECT_TRUE(PixelNear(PixelAt(4, 4), {255, 255, 255, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(40, 40), {255, 0, 0, 255}));
}

TEST_F(Frame, ReadingARectanglePartlyOutsideTheTargetZeroesTheOutsidePart) {
  DrawFrame([] { FillRect(0, 0, kWorldWidth, kWorldHeight, Rgba(10, 20, 30)); });
  GpuTexture* target = Graphics_FrameTarget();
  std::unique_ptr<uint8_t[]> pixels = GpuTexture_ReadPixels(target, -2, -2, 4, 4);
  ASSERT_TRUE(pixels);
  const uint32_t* p = reinterpret_cast<const uint32_t*>(pixels.get());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(p[y * 4 + x], x >= 2 && y >= 2 ? Rgba(10, 20, 30) : 0u) << x << ", " << y;
  EXPECT_EQ(GpuTexture_ReadPixels(target, kWorldWidth, 0, 4, 4), nullptr) << "wholly right of the target";
  uint32_t value = 0;
  EXPECT_TRUE(Graphics_GetPixel(5, 5, &value));
  EXPECT_EQ(value, Rgba(10, 20, 30));
  EXPECT_FALSE(Graphics_GetPixel(-5, 5, &value));
  EXPECT_EQ(value, 0u);
}

TEST_F(Frame, PixelsWrittenIntoTheTargetReadBackAndClipAtItsEdge) {
  GpuTexture* target = Graphics_FrameTarget();
  uint32_t block[3 * 2];
  for (int i = 0; i < 6; ++i) block[i] = Rgba(i * 10, 1, 2);
  GpuTexture_WritePixels(reinterpret_cast<const uint8_t*>(block), target, kWorldWidth - 2, 0, 3, 2);
  std::unique_ptr<uint8_t[]> back = GpuTexture_ReadPixels(target, kWorldWidth - 2, 0, 2, 2);
  ASSERT_TRUE(back);
  const uint32_t* p = reinterpret_cast<const uint32_t*>(back.get());
  EXPECT_EQ(p[0], block[0]);
  EXPECT_EQ(p[1], block[1]);
  EXPECT_EQ(p[2], block[3]);
  EXPECT_EQ(p[3], block[4]);
}

TEST_F(Frame, AFrameAfterTheDeviceIsLostIsTheSameAsTheFrameBefore) {
  DrawFrame(Scene);
  const std::vector<uint32_t> before = ReadFrame();
  const int32_t generation = Graphics_Device().generation;
  const int32_t recreated = GraphicsReset_State().devicesRecreated;
  Graphics_SimulateDeviceLoss();
  DrawFrame(Scene);  // its present finds the device removed
  EXPECT_EQ(Graphics_Device().generation, generation + 1);
  EXPECT_EQ(GraphicsReset_State().devicesRecreated, recreated + 1);
  ASSERT_TRUE(Graphics_DeviceReady());
  DrawFrame(Scene);
  const std::vector<uint32_t> after = ReadFrame();
  ASSERT_EQ(after.size(), before.size());
  int32_t differing = 0;
  for (size_t i = 0; i < before.size(); ++i)
    if (before[i] != after[i]) ++differing;
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(PixelNear(PixelAt(40, 24), {0, 255, 0, 255})) << "the turned rectangle";
}

TEST_F(Frame, TheRealLoopGoesOnAfterADeviceLoss) {
  FrameLoop_State().clearColour = 0x000000FF;
  Graphics_SimulateDeviceLoss();
  ASSERT_EQ(Runner_RunFrames(3), 3);
  EXPECT_TRUE(PixelNear(PixelAt(10, 10), {255, 0, 0, 255}));
  FrameLoop_State().clearColour = 0;
}

namespace {
std::string g_Reported;
void Capture(const char* text) { g_Reported += text; }
}  // namespace

TEST_F(Frame, AFailedCallIsReportedWithItsCallLineAndFileAndALostDeviceOnlyOnce) {
  DeviceReport_SetSink(Capture);
  g_Reported.clear();
  CheckHResult(0x0501, "GR_D3D_Device->CreateBuffer", "/src/runner/render/state.cpp", 424);
  EXPECT_EQ(g_Reported,
            "Graphics function failed: error 0x501 - GL_INVALID_VALUE\n\nCall: GR_D3D_Device->CreateBuffer at line 424 "
            "in file state.cpp");
  g_Reported.clear();
  CheckHResult(0x1234, "call", "C:\\src\\file.cpp", 7);
  EXPECT_EQ(g_Reported, "Graphics function failed: error 0x1234\n\nCall: call at line 7 in file file.cpp")
      << "a code without a text takes the short form";
  g_Reported.clear();
  const int32_t reports = DeviceReport_Count();
  CheckHResult(kDeviceResultOk, "fine", __FILE__, __LINE__);
  EXPECT_EQ(DeviceReport_Count(), reports);

  CheckHResult(kDeviceResultContextLost, "present", __FILE__, __LINE__);
  EXPECT_NE(DeviceReport_Last().find("Device lost - reason: 0x507"), std::string::npos);
  EXPECT_TRUE(g_Reported.empty()) << "a lost device goes to the debug console, not the message box";
  CheckHResult(0x0501, "after the loss", __FILE__, __LINE__);
  EXPECT_EQ(DeviceReport_Count(), reports + 1) << "silent until a new device exists";
  Graphics_Device().deviceLostReported = false;
  DeviceReport_SetSink(nullptr);
}

TEST_F(Frame, ARenderSizeLargerThanTheWindowIsCutToIt) {
  Graphics_SetRenderSize(kWorldWidth * 2, kWorldHeight * 2);
  int32_t width = 0, height = 0;
  Graphics_GetRenderSize(&width, &height);
  EXPECT_EQ(width, kWorldWidth);
  EXPECT_EQ(height, kWorldHeight);
  Graphics_SetRenderSize(32, 16);
  Graphics_GetRenderSize(&width, &height);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 16);
  Graphics_SetRenderSize(kWorldWidth, kWorldHeight);
}
