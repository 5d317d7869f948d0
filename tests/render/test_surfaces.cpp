// Surfaces as render targets on the device: made, found, freed and resized; drawn into
// through the surface target stack, which gives back the drawing state it replaced; their
// pixels read back (the sprite builtins' source) and kept across a device loss.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_world.h"
#include "runner/draw/surface_table.h"
#include "runner/render/camera_manager.h"
#include "runner/render/display_reset.h"
#include "runner/render/draw_settings.h"
#include "runner/render/graphics_core.h"
#include "runner/render/render_target.h"
#include "runner/script/compiled.h"
#include "runner/script/compiled_builtins.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/bitmap.h"
#include "support/error_capture.h"

using namespace zvk;

namespace surface_tests {

constexpr uint32_t kOpaqueRed = 0xFFFF0000, kOpaqueGreen = 0xFF00FF00;

class Surfaces : public RenderWorld {
 protected:
  void TearDown() override {
    Surface_ResetStack();
    for (int32_t id = 0; id < SurfaceTableCount(); ++id) Surface_Free(id, true);
  }
  // The surface's pixels (0xAARRGGBB) read back whole.
  static std::vector<uint32_t> Pixels(int32_t id) {
    std::unique_ptr<CBitmap32> image = GR_Surface_Screenshot_Part(id, 0, 0, Surface_GetWidth(id), Surface_GetHeight(id));
    if (!image) return {};
    return {image->GetPixelBuffer(), image->GetPixelBuffer() + image->GetWidth() * image->GetHeight()};
  }
  static int32_t Filled(int32_t width, int32_t height, uint32_t argb) {
    const int32_t id = Surface_Create(width, height, -1, kSurfaceDefaultFormat);
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height), argb);
    EXPECT_TRUE(Surface_WritePixels(id, 0, 0, width, height, pixels.data()));
    return id;
  }
};

TEST_F(Surfaces, AreMadeAtTheFirstFreeIdAndRefuseSizesNoTextureCanHave) {
  const int32_t first = Surface_Create(8, 4, -1, kSurfaceDefaultFormat);
  const int32_t second = Surface_Create(2, 2, -1, kSurfaceDefaultFormat);
  ASSERT_GE(first, 0);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(Surface_GetWidth(first), 8);
  EXPECT_EQ(Surface_GetHeight(first), 4);
  EXPECT_TRUE(Pixels(first) == std::vector<uint32_t>(32, 0u)) << "a new surface is transparent black";
  EXPECT_TRUE(Surface_Free(first, false));
  EXPECT_FALSE(Surface_Exists(first));
  EXPECT_EQ(Surface_GetTexture(first), -1);
  EXPECT_EQ(Surface_Create(3, 3, -1, kSurfaceDefaultFormat), first) << "a freed id is taken again";
  EXPECT_EQ(Surface_Create(5, 5, second, kSurfaceDefaultFormat), second) << "an id given replaces its surface";
  EXPECT_EQ(Surface_GetWidth(second), 5);

  struct Case {
    const char* what;
    int32_t width, height, id;
  };
  for (const Case& c : {Case{"no width", 0, 4, -1}, Case{"negative height", 4, -1, -1},
                        Case{"wider than any texture", 16385, 4, -1}, Case{"an id below -1", 4, 4, -2}}) {
    EXPECT_EQ(Surface_Create(c.width, c.height, c.id, kSurfaceDefaultFormat), -1) << c.what;
  }
}

TEST_F(Surfaces, APushedSurfaceIsDrawnIntoWithItsOwnViewAndThePopGivesTheStateBack) {
  const int32_t id = Surface_Create(16, 8, -1, kSurfaceDefaultFormat);
  Graphics_SetViewport(4, 4, 32, 24);
  Graphics_SetupView(0, 0, 32, 24, 0);
  Draw_Settings().spriteCullDisabled = true;
  const int32_t targetDepth = Graphics_RenderTargetDepth();
  DrawFrame([&] {
    ASSERT_TRUE(Surface_PushTarget(0, id, -1));
    EXPECT_EQ(Surface_StackDepth(), 1);
    EXPECT_EQ(Graphics_View().viewport[2], 16) << "the surface's own viewport";
    // Surface coordinates: the right half of the surface.
    FillRect(8, 0, 8, 8, Rgba(0, 255, 0));
    ASSERT_TRUE(Surface_PopTarget());
  });
  EXPECT_EQ(Surface_StackDepth(), 0);
  EXPECT_FALSE(Surface_PopTarget()) << "nothing left to pop";
  EXPECT_EQ(Graphics_RenderTargetDepth(), targetDepth);
  EXPECT_EQ(Graphics_View().viewport[0], 4);
  EXPECT_EQ(Graphics_View().viewport[2], 32);
  EXPECT_EQ(Graphics_View().viewRect[2], 32);
  EXPECT_TRUE(Draw_Settings().spriteCullDisabled);
  Draw_Settings().spriteCullDisabled = false;
  const std::vector<uint32_t> pixels = Pixels(id);
  ASSERT_EQ(pixels.size(), 128u);
  EXPECT_EQ(pixels[0], 0u) << "the left half is untouched";
  EXPECT_EQ(pixels[7 * 16 + 12], kOpaqueGreen) << "bottom row, right half";
  EXPECT_EQ(PixelAt(20, 10).g, 0) << "nothing reached the frame";
}

TEST_F(Surfaces, ThePopRestoresTheCameraItSavedUnlessThatCameraWentAway) {
  const int32_t id = Surface_Create(4, 4, -1, kSurfaceDefaultFormat);
  const int32_t kept = Cameras().CreateCamera()->id;
  Cameras().SetActiveCamera(kept);
  ASSERT_TRUE(Surface_PushTarget(0, id, -1));
  ASSERT_TRUE(Surface_PopTarget());
  EXPECT_EQ(Cameras().GetActiveCamera(), Cameras().GetCamera(kept));

  const int32_t doomed = Cameras().CreateCamera()->id;
  Cameras().SetActiveCamera(doomed);
  ASSERT_TRUE(Surface_PushTarget(0, id, -1));
  Cameras().DestroyCamera(doomed);
  const ViewCamera* during = Cameras().GetActiveCamera();
  ASSERT_TRUE(Surface_PopTarget());
  EXPECT_EQ(Cameras().GetActiveCamera(), during) << "a destroyed camera is not made active again";
  Cameras().DestroyCamera(kept);
  Cameras().SetActiveCamera(-1);
}

TEST_F(Surfaces, PushingRefusesMissingSurfacesAndBadStages) {
  const int32_t id = Surface_Create(4, 4, -1, kSurfaceDefaultFormat);
  EXPECT_FALSE(Surface_PushTarget(0, id + 1, -1));
  EXPECT_FALSE(Surface_PushTarget(0, id, id + 1)) << "a missing depth surface";
  EXPECT_FALSE(Surface_PushTarget(4, id, -1));
  EXPECT_EQ(Surface_StackDepth(), 0);
}

TEST_F(Surfaces, ASurfaceOnTheStackIsNeitherResizedNorFreed) {
  const int32_t id = Filled(4, 4, kOpaqueRed);
  ErrorCapture errors;
  ASSERT_TRUE(Surface_PushTarget(0, id, -1));
  EXPECT_FALSE(Surface_Resize(id, 8, 8));
  EXPECT_EQ(errors.only(),
            "Surface in use via surface_set_target(). It can not be resized until it has been removed from the surface "
            "stack.");
  EXPECT_FALSE(Surface_Free(id, true)) << "the stack still draws into it";
  ASSERT_TRUE(Surface_PopTarget());
  EXPECT_EQ(Surface_GetWidth(id), 4);
  EXPECT_EQ(Pixels(id)[0], kOpaqueRed);

  EXPECT_TRUE(Surface_Resize(id, 8, 2));
  EXPECT_EQ(Surface_GetWidth(id), 8);
  EXPECT_EQ(Surface_GetHeight(id), 2);
  EXPECT_TRUE(Pixels(id) == std::vector<uint32_t>(16, 0u)) << "a resized surface starts cleared";
  EXPECT_FALSE(Surface_Resize(id, 0, 2));
  EXPECT_FALSE(Surface_Resize(id + 1, 2, 2));
}

TEST_F(Surfaces, KeepTheirPixelsAcrossADeviceLoss) {
  const int32_t id = Filled(4, 2, kOpaqueGreen);
  const uint32_t marked[] = {kOpaqueRed};
  ASSERT_TRUE(Surface_WritePixels(id, 3, 1, 1, 1, marked));
  const int64_t recreated = GraphicsReset_State().devicesRecreated;
  Graphics_SimulateDeviceLoss();
  DrawFrame([] {});
  DrawFrame([] {});
  ASSERT_GT(GraphicsReset_State().devicesRecreated, recreated) << "the device was made again";
  const std::vector<uint32_t> pixels = Pixels(id);
  ASSERT_EQ(pixels.size(), 8u);
  EXPECT_EQ(pixels[0], kOpaqueGreen);
  EXPECT_EQ(pixels[7], kOpaqueRed);
}

TEST_F(Surfaces, ReadBackPartsAreClippedToTheSurface) {
  const int32_t id = Filled(4, 4, kOpaqueGreen);
  const uint32_t marked[] = {kOpaqueRed};
  ASSERT_TRUE(Surface_WritePixels(id, 2, 1, 1, 1, marked));
  std::unique_ptr<CBitmap32> part = GR_Surface_Screenshot_Part(id, 1, 1, 8, 2);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetWidth(), 3);
  EXPECT_EQ(part->GetHeight(), 2);
  EXPECT_EQ(part->PixelAt(1, 0), kOpaqueRed);
  EXPECT_EQ(GR_Surface_Screenshot_Part(id, 4, 0, 2, 2), nullptr) << "wholly outside";
  EXPECT_EQ(GR_Surface_Screenshot_Part(id + 1, 0, 0, 2, 2), nullptr) << "no surface";
}

// The sprite builtins take their frames from the surface's pixels on the device.
TEST_F(Surfaces, SpritesAreMadeAndExtendedFromTheSurfacesPixels) {
  const int32_t id = Filled(4, 4, kOpaqueGreen);
  const uint32_t marked[] = {kOpaqueRed};
  ASSERT_TRUE(Surface_WritePixels(id, 2, 1, 1, 1, marked));
  const Value s = static_cast<double>(id);
  Value made = CallBuiltin<"sprite_create_from_surface">(s, Value(1.0), Value(1.0), Value(2.0), Value(2.0), Value(0.0),
                                                         Value(0.0), Value(1.0), Value(1.0));
  CSprite* sprite = Sprite_GetByIndex(BkValue_ToInt32(made));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->width, 2);
  EXPECT_EQ(sprite->xOrigin, 1);
  EXPECT_EQ(sprite->GetFrameBitmap(0)->PixelAt(1, 0), kOpaqueRed);
  EXPECT_EQ(sprite->GetFrameBitmap(0)->PixelAt(0, 0), kOpaqueGreen);
  CallBuiltin<"sprite_add_from_surface">(made, s, Value(0.0), Value(0.0), Value(2.0), Value(2.0), Value(0.0),
                                         Value(0.0));
  EXPECT_EQ(sprite->frameCount, 2);

  // The background is the bottom-left pixel's colour: its pixels become transparent.
  Value cut = CallBuiltin<"sprite_create_from_surface">(s, Value(1.0), Value(1.0), Value(2.0), Value(2.0), Value(1.0),
                                                        Value(0.0), Value(0.0), Value(0.0));
  const CBitmap32* frame = Sprite_GetByIndex(BkValue_ToInt32(cut))->GetFrameBitmap(0);
  EXPECT_EQ(frame->PixelAt(0, 0) >> 24, 0u);
  EXPECT_EQ(frame->PixelAt(1, 0), kOpaqueRed);
}

}  // namespace surface_tests
