// GPU states drawn through the real frame (start-up, Room_DrawFrame, present) and compared
// with reference frames: every blend mode side by side, the scissor and a stencil mask,
// and a surface drawn into and then drawn turned and scaled by a world matrix. Each scene
// is a game of its own made with the data builder; one object's Draw event, written as
// compiled game code, sets the states through the builtins by name and draws quads
// through the vertex batch, then puts every state it changed back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "golden_frame.h"
#include "render_world.h"
#include "runner/app/runner_session.h"
#include "runner/instance/event_types.h"
#include "runner/render/device.h"
#include "runner/render/draw_depth.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/graphics_core.h"
#include "runner/render/readback.h"
#include "runner/render/render_target.h"
#include "runner/render/surface_format.h"
#include "runner/render/vertex_batch.h"
#include "runner/script/compiled.h"
#include "runner/script/compiled_builtins.h"
#include "runner/script/compiled_events.h"
#include "tools/datafile/game_description.h"

using namespace zvk;

// A named namespace: the test folder builds in unity batches, and the other scenes' files
// use the same short names in their anonymous namespaces.
namespace golden_states {

constexpr int32_t kFrameWidth = 80, kFrameHeight = 48;
constexpr uint32_t kBackground = Rgba(30, 50, 80);

// Script constants as the compiler folds them into numbers.
constexpr double bm_normal = 0, bm_add = 1, bm_max = 2, bm_subtract = 3;
constexpr double bm_zero = 1, bm_dest_colour = 9;
constexpr double cmpfunc_equal = 3, cmpfunc_always = 8;
constexpr double stencilop_keep = 1, stencilop_replace = 3;
constexpr double matrix_world = 2;

// The blend scene: one column per mode, each a translucent orange quad drawn over the
// background (top) and over a pale green band (bottom).
constexpr double kBlendModes[] = {bm_normal, bm_add, bm_subtract, bm_max};
constexpr uint32_t kBlendSource = Rgba(220, 100, 40, 160);
constexpr uint32_t kBand = Rgba(120, 200, 120);
constexpr int32_t kColumn = 16;

void oStateBlend_Draw(Self, Other) {
  FrameOf<oStateBlend_Draw> frame(1);
  FillRect(0, 28, kFrameWidth, 20, kBand);
  float x = 2;
  for (double mode : kBlendModes) {
    CallBuiltin<"gpu_set_blendmode">(mode);
    FillRect(x, 4, 12, 40, kBlendSource);
    x += kColumn;
  }
  // The extended pair (destination colour, zero) multiplies the two colours.
  CallBuiltin<"gpu_set_blendmode_ext">(bm_dest_colour, bm_zero);
  FillRect(x, 4, 12, 40, kBlendSource);
  CallBuiltin<"gpu_set_blendmode">(bm_normal);
}

// The scissor and stencil scene: the left half is filled red through a scissor
// rectangle; the right half is filled green where a stencil mask of a square and a
// triangle was drawn (with colour writes off), and nowhere else.
void MaskTriangle(float x, float y, float size) {
  struct Vertex {
    float x, y, z;
    uint32_t colour;
  };
  auto* v = reinterpret_cast<Vertex*>(Batch_AllocVertices(PRIM_TRIANGLELIST, nullptr, kVertexFormatColour, 3));
  v[0] = {x, y + size, 0, Rgba(255, 255, 255)};
  v[1] = {x + size / 2, y, 0, Rgba(255, 255, 255)};
  v[2] = {x + size, y + size, 0, Rgba(255, 255, 255)};
}

void oStateMask_Draw(Self, Other) {
  FrameOf<oStateMask_Draw> frame(1);
  CallBuiltin<"gpu_set_scissor">(4.0, 6.0, 20.0, 16.0);
  FillRect(0, 0, 40, kFrameHeight, Rgba(220, 40, 40));
  CallBuiltin<"gpu_set_scissor">(0.0, 0.0, static_cast<double>(kFrameWidth), static_cast<double>(kFrameHeight));

  CallBuiltin<"gpu_set_stencil_enable">(true);
  CallBuiltin<"gpu_set_stencil_func">(cmpfunc_always);
  CallBuiltin<"gpu_set_stencil_ref">(1.0);
  CallBuiltin<"gpu_set_stencil_pass">(stencilop_replace);
  CallBuiltin<"gpu_set_colorwriteenable">(false, false, false, false);
  FillRect(46, 4, 12, 12, Rgba(255, 255, 255));
  MaskTriangle(50, 22, 24);
  CallBuiltin<"gpu_set_colorwriteenable">(true, true, true, true);
  CallBuiltin<"gpu_set_stencil_func">(cmpfunc_equal);
  CallBuiltin<"gpu_set_stencil_pass">(stencilop_keep);
  FillRect(40, 0, 40, kFrameHeight, Rgba(40, 200, 60));
  CallBuiltin<"gpu_set_stencil_enable">(false);
  CallBuiltin<"gpu_set_stencil_func">(cmpfunc_always);
}

// The surface scene: a 16 by 16 surface is painted in four quadrants (red, green, blue,
// yellow from the top left), then drawn centred on the frame, turned by 30 degrees and
// scaled by 2 across and 1.5 down through the world matrix.
constexpr int32_t kSurfaceSize = 16;
GpuTexture* g_StateSurface = nullptr;

void PaintSurface() {
  constexpr float half = kSurfaceSize / 2.0f;
  Graphics_PushRenderTargets();
  Graphics_SetRenderTarget(0, g_StateSurface, nullptr);
  Graphics_SetDeviceViewport(0, 0, kSurfaceSize, kSurfaceSize);
  Graphics_SetupView(0, 0, kSurfaceSize, kSurfaceSize, 0);
  FillRect(0, 0, half, half, Rgba(220, 40, 40));
  FillRect(half, 0, half, half, Rgba(40, 200, 60));
  FillRect(0, half, half, half, Rgba(50, 80, 230));
  FillRect(half, half, half, half, Rgba(250, 230, 30));
  Graphics_PopRenderTargets();
  // The room has no views: the window's viewport and view are the room's.
  Graphics_SetDeviceViewport(0, 0, kFrameWidth, kFrameHeight);
  Graphics_SetupView(0, 0, kFrameWidth, kFrameHeight, 0);
}

void oStateSurface_Draw(Self, Other) {
  FrameOf<oStateSurface_Draw> frame(1);
  PaintSurface();
  Value world = CallBuiltin<"matrix_build">(kFrameWidth / 2.0, kFrameHeight / 2.0, 0.0, 0.0, 0.0, 30.0, 2.0, 1.5, 1.0);
  CallBuiltin<"matrix_set">(matrix_world, world);
  constexpr float half = kSurfaceSize / 2.0f;
  DrawTexturedRect(g_StateSurface, -half, -half, kSurfaceSize, kSurfaceSize);
  CallBuiltin<"matrix_set">(matrix_world, CallBuiltin<"matrix_build_identity">());
  // Drawn after the reset: an unturned marker in the top left corner.
  FillRect(0, 0, 4, 4, Rgba(255, 255, 255));
}

ZVK_EVENT(oStateBlend, Draw, oStateBlend_Draw);
ZVK_EVENT(oStateMask, Draw, oStateMask_Draw);
ZVK_EVENT(oStateSurface, Draw, oStateSurface_Draw);

datafile::GameDescription StateGame(const char* objectName, const char* compiled) {
  datafile::GameDescription game;
  game.header.windowWidth = kFrameWidth;
  game.header.windowHeight = kFrameHeight;
  datafile::ObjectDescription object;
  object.name = objectName;
  object.events = {{EVENT_DRAW, EVENT_DRAW_NORMAL, compiled}};
  game.objects = {object};
  datafile::RoomDescription room;
  room.name = "rStates";
  room.width = kFrameWidth;
  room.height = kFrameHeight;
  datafile::RoomInstanceDescription placed;
  placed.object = objectName;
  room.instances = {placed};
  datafile::RoomLayerDescription background;
  background.name = "Back";
  background.type = 1;
  background.depth = 100;
  background.colour = 0xFF000000u | kBackground;
  datafile::RoomLayerDescription instances;
  instances.name = "Instances";
  instances.type = 2;
  instances.depth = 0;
  instances.instances = {0};
  room.layers = {background, instances};
  game.rooms = {room};
  return game;
}

class GoldenStates : public ::testing::Test {
 protected:
  std::vector<uint8_t> bytes;
  void Start(const datafile::GameDescription& game) {
    bytes = datafile::BuildGameData(game);
    RunnerSessionOptions options;
    options.window = true;
    ASSERT_TRUE(Runner_StartFromMemory(bytes.data(), bytes.size(), options));
    ASSERT_TRUE(Graphics_DeviceReady()) << "no graphics device: the offscreen driver's OpenGL is missing";
  }
  void TearDown() override {
    if (g_StateSurface) GpuTexture_Free(g_StateSurface);
    g_StateSurface = nullptr;
    Runner_Shutdown();
  }
  static std::vector<uint32_t> Frame() { return ReadFrameTarget(kFrameWidth, kFrameHeight); }
  static Pixel At(const std::vector<uint32_t>& frame, int32_t x, int32_t y) {
    const uint32_t value = frame[static_cast<size_t>(y * kFrameWidth + x)];
    return {static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
            static_cast<int>((value >> 16) & 0xFF), 255};
  }
};

TEST_F(GoldenStates, EveryBlendModeMixesTheTranslucentSourceWithWhatIsBelowIt) {
  Start(StateGame("oStateBlend", "zvk_Object_oStateBlend_Draw_0"));
  ASSERT_EQ(Runner_RunFrames(1), 1);
  const std::vector<uint32_t> frame = Frame();
  EXPECT_TRUE(MatchesGoldenFrame("states_blend_modes", frame, kFrameWidth, kFrameHeight));
  // Over the background (30, 50, 80) with the source (220, 100, 40) at alpha a = 160/255,
  // worked out by hand from each mode's factors.
  struct Case {
    const char* mode;
    Pixel expected;
  };
  const Case cases[] = {
      {"normal: s*a + d*(1-a)", {149, 81, 55, 255}},
      {"add: s*a + d", {168, 113, 105, 255}},
      {"subtract: d*(1-s)", {4, 30, 67, 255}},
      {"max: s*a + d*(1-s)", {142, 93, 93, 255}},
      {"extended (dest colour, zero): s*d", {26, 20, 13, 255}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int32_t x = static_cast<int32_t>(i) * kColumn + 8;
    EXPECT_TRUE(PixelNear(At(frame, x, 12), cases[i].expected)) << cases[i].mode;
  }
  EXPECT_TRUE(PixelNear(At(frame, 79, 12), {30, 50, 80, 255})) << "the background beside the columns";
  EXPECT_TRUE(PixelNear(At(frame, 79, 40), {120, 200, 120, 255})) << "the band beside the columns";
}

TEST_F(GoldenStates, TheScissorAndAStencilMaskLimitWhereQuadsLand) {
  Start(StateGame("oStateMask", "zvk_Object_oStateMask_Draw_0"));
  ASSERT_EQ(Runner_RunFrames(1), 1);
  const std::vector<uint32_t> frame = Frame();
  EXPECT_TRUE(MatchesGoldenFrame("states_scissor_stencil", frame, kFrameWidth, kFrameHeight));
  const Pixel red{220, 40, 40, 255}, green{40, 200, 60, 255}, background{30, 50, 80, 255};
  EXPECT_TRUE(PixelNear(At(frame, 4, 6), red)) << "the scissor's first pixel";
  EXPECT_TRUE(PixelNear(At(frame, 23, 21), red)) << "the scissor's last pixel";
  EXPECT_TRUE(PixelNear(At(frame, 3, 6), background)) << "left of the scissor";
  EXPECT_TRUE(PixelNear(At(frame, 24, 21), background)) << "right of the scissor";
  EXPECT_TRUE(PixelNear(At(frame, 12, 30), background)) << "below the scissor";
  EXPECT_TRUE(PixelNear(At(frame, 50, 8), green)) << "inside the square mask";
  EXPECT_TRUE(PixelNear(At(frame, 62, 42), green)) << "inside the triangle mask";
  EXPECT_TRUE(PixelNear(At(frame, 44, 10), background)) << "outside the mask";
  EXPECT_TRUE(PixelNear(At(frame, 52, 26), background)) << "beside the triangle's point";
  // Nothing the colour-write-off mask drew shows by itself.
  EXPECT_TRUE(PixelNear(At(frame, 70, 8), background));
}

TEST_F(GoldenStates, ASurfaceDrawnIntoIsDrawnTurnedAndScaledByTheWorldMatrix) {
  Start(StateGame("oStateSurface", "zvk_Object_oStateSurface_Draw_0"));
  g_StateSurface = GpuTexture_Create(kSurfaceSize, kSurfaceSize, 0, kGpuCreateRenderTarget, kSurfaceFormatRGBA8Unorm);
  ASSERT_NE(g_StateSurface, nullptr);
  ASSERT_EQ(Runner_RunFrames(1), 1);
  const std::vector<uint32_t> frame = Frame();
  EXPECT_TRUE(MatchesGoldenFrame("states_surface_world_matrix", frame, kFrameWidth, kFrameHeight));
  EXPECT_EQ(Graphics_RenderTargetDepth(), 0) << "the surface's push was popped";
  EXPECT_TRUE(PixelNear(At(frame, 1, 1), {255, 255, 255, 255})) << "the marker after the matrix reset";
  EXPECT_TRUE(PixelNear(At(frame, 5, 5), {30, 50, 80, 255})) << "the marker is not turned or scaled";
  EXPECT_TRUE(PixelNear(At(frame, 78, 46), {30, 50, 80, 255})) << "the quad stays near the centre";
  // Each quadrant's centre (+-4, +-4) in surface units is turned by 30 degrees (towards
  // the top of the screen, as +x turns to -y), then scaled by (2, 1.5) along the frame's
  // axes and moved to (40, 24): a parallelogram, since the scale follows the turn.
  struct Quadrant {
    const char* name;
    int32_t x, y;
    Pixel colour;
  };
  const Quadrant quadrants[] = {{"red (-4, -4)", 21, 22, {220, 40, 40, 255}},
                                {"green (4, -4)", 35, 16, {40, 200, 60, 255}},
                                {"blue (-4, 4)", 29, 32, {50, 80, 230, 255}},
                                {"yellow (4, 4)", 43, 26, {250, 230, 30, 255}}};
  for (const Quadrant& q : quadrants) EXPECT_TRUE(PixelNear(At(frame, q.x, q.y), q.colour)) << q.name;
  // The surface itself holds its quadrants the right way up.
  std::unique_ptr<uint8_t[]> read = GpuTexture_ReadPixels(g_StateSurface, 0, 0, kSurfaceSize, kSurfaceSize);
  ASSERT_TRUE(read);
  EXPECT_EQ(read[0], 220) << "red at the top left";
  EXPECT_EQ(read[(kSurfaceSize * kSurfaceSize - 1) * 4 + 1], 230) << "yellow at the bottom right";
}

}  // namespace golden_states
