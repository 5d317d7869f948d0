// Rooms drawn through the real frame (start-up, Room_DrawFrame, present) and compared
// with reference frames: layers in depth order, two views with cameras of different size
// and angle, and the GUI pass at its own scale. Each scene is a game of its own made with
// the data builder; its objects draw 24 by 24 squares of their colour in their Draw
// events (and the GUI object a square in Draw GUI).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "golden_frame.h"
#include "render_world.h"
#include "runner/app/application_surface.h"
#include "runner/app/display.h"
#include "runner/app/main_loop.h"
#include "runner/app/room_draw.h"
#include "runner/app/runner_session.h"
#include "runner/render/graphics_core.h"
#include "runner/builtins/platform_state.h"
#include "runner/draw/display_state.h"
#include "runner/draw/surface_table.h"
#include "support/error_capture.h"
#include "runner/instance/event_types.h"
#include "runner/instance/instance.h"
#include "runner/render/camera_manager.h"
#include "runner/render/device.h"
#include "runner/render/display_reset.h"
#include "runner/render/draw_depth.h"
#include "runner/render/view_apply.h"
#include "runner/room/room.h"
#include "runner/room/room_state.h"
#include "runner/script/compiled.h"
#include "runner/script/runner_globals.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/bitmap.h"
#include "runner/texture/texture_table.h"
#include "runner/input/input_state.h"
#include "runner/script/compiled_events.h"
#include "tools/datafile/game_description.h"

using namespace zvk;

namespace {

constexpr int32_t kFrameWidth = 64, kFrameHeight = 48;

void Square(Self self, uint32_t colour, float size = 24) {
  const CObjInstance* instance = Instance_Cast(self);
  if (instance) FillRect(instance->x, instance->y, size, size, colour, Draw_Depth());
}

void oGoldRed_Draw(Self self, Other) {
  FrameOf<oGoldRed_Draw> frame(1);
  Square(self, Rgba(220, 40, 40));
}
void oGoldGreen_Draw(Self self, Other) {
  FrameOf<oGoldGreen_Draw> frame(1);
  Square(self, Rgba(40, 200, 60));
}
void oGoldBlue_Draw(Self self, Other) {
  FrameOf<oGoldBlue_Draw> frame(1);
  Square(self, Rgba(50, 80, 230, 200));  // a little translucent: what it covers shows
}
void oGoldGui_DrawGui(Self self, Other) {
  FrameOf<oGoldGui_DrawGui> frame(1);
  FillRect(4, 4, 8, 8, Rgba(250, 230, 30));
  static_cast<void>(self);
}
void oGoldPre_PreDraw(Self self, Other) {
  FrameOf<oGoldPre_PreDraw> frame(1);
  Square(self, Rgba(200, 0, 200), 8);
}
// Sets a surface as target in its Draw event and never resets it.
int32_t g_LeakedSurface = -1;
void oGoldLeak_Draw(Self, Other) {
  FrameOf<oGoldLeak_Draw> frame(1);
  Surface_PushTarget(0, g_LeakedSurface, -1);
}
ZVK_EVENT(oGoldLeak, Draw, oGoldLeak_Draw);
ZVK_EVENT(oGoldPre, PreDraw, oGoldPre_PreDraw);
ZVK_EVENT(oGoldRed, Draw, oGoldRed_Draw);
ZVK_EVENT(oGoldGreen, Draw, oGoldGreen_Draw);
ZVK_EVENT(oGoldBlue, Draw, oGoldBlue_Draw);
ZVK_EVENT(oGoldGui, DrawGui, oGoldGui_DrawGui);

datafile::ObjectDescription Object(const char* name, int32_t subtype, const char* compiled) {
  datafile::ObjectDescription object;
  object.name = name;
  object.events = {{EVENT_DRAW, subtype, compiled}};
  return object;
}

datafile::RoomLayerDescription InstanceLayer(const char* name, int32_t depth, int32_t instance) {
  datafile::RoomLayerDescription layer;
  layer.name = name;
  layer.type = 2;
  layer.depth = depth;
  layer.instances = {instance};
  return layer;
}

// Three squares on three instance layers over a colour background. The layers are listed
// out of depth order: depth alone decides that red (200) is under green (100) under the
// translucent blue (0).
datafile::GameDescription SceneGame(int32_t roomWidth, int32_t roomHeight) {
  datafile::GameDescription game;
  game.header.windowWidth = kFrameWidth;
  game.header.windowHeight = kFrameHeight;
  game.objects = {Object("oGoldRed", EVENT_DRAW_NORMAL, "zvk_Object_oGoldRed_Draw_0"),
                  Object("oGoldGreen", EVENT_DRAW_NORMAL, "zvk_Object_oGoldGreen_Draw_0"),
                  Object("oGoldBlue", EVENT_DRAW_NORMAL, "zvk_Object_oGoldBlue_Draw_0"),
                  Object("oGoldGui", EVENT_DRAW_GUI, "zvk_Object_oGoldGui_Draw_64"),
                  Object("oGoldPre", EVENT_DRAW_PRE, "zvk_Object_oGoldPre_Draw_76")};
  datafile::RoomDescription room;
  room.name = "rGolden";
  room.width = roomWidth;
  room.height = roomHeight;
  for (auto [object, x, y] : {std::tuple{"oGoldRed", 8, 4}, {"oGoldGreen", 18, 12}, {"oGoldBlue", 28, 20}}) {
    datafile::RoomInstanceDescription placed;
    placed.object = object;
    placed.x = x;
    placed.y = y;
    room.instances.push_back(placed);
  }
  datafile::RoomLayerDescription background;
  background.name = "Back";
  background.type = 1;
  background.depth = 300;
  background.colour = 0xFF50321Eu;  // red 30, green 50, blue 80
  room.layers = {InstanceLayer("Front", 0, 2), background, InstanceLayer("Middle", 100, 1),
                 InstanceLayer("Rear", 200, 0)};
  game.rooms = {room};
  return game;
}

// A visible view showing the room rectangle `view` (x, y, width, height) in the window
// port `port`.
datafile::RoomViewDescription VisibleView(std::array<int32_t, 4> view, std::array<int32_t, 4> port) {
  datafile::RoomViewDescription description;
  description.visible = true;
  description.viewX = view[0], description.viewY = view[1], description.viewW = view[2], description.viewH = view[3];
  description.portX = port[0], description.portY = port[1], description.portW = port[2], description.portH = port[3];
  return description;
}

// The scene in a 128 by 96 room seen through these views.
datafile::GameDescription SceneWithViews(std::vector<datafile::RoomViewDescription> views,
                                         bool clearViewBackground = false) {
  datafile::GameDescription game = SceneGame(128, 96);
  datafile::RoomDescription& room = game.rooms[0];
  room.viewsEnabled = true;
  room.clearViewBackground = clearViewBackground;
  room.views = std::move(views);
  return game;
}

// Two 32 by 48 views of the room's top-left corner, in ports side by side.
std::vector<datafile::RoomViewDescription> SideBySideViews() {
  return {VisibleView({0, 0, 32, 48}, {0, 0, 32, 48}), VisibleView({0, 0, 32, 48}, {32, 0, 32, 48})};
}

class RoomDraw : public ::testing::Test {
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
    GuiSize_Settings() = GuiSizeSettings{};
    ClassicGame_State().cursorSprite = -1;
    Input_State().mouseWindowX = Input_State().mouseWindowY = 0;
    FrameLoop_State().clearColour = 0;
    Runner_Shutdown();
  }
  static std::vector<uint32_t> Frame() { return ReadFrameTarget(kFrameWidth, kFrameHeight); }
};

TEST_F(RoomDraw, LayersAreDrawnDeepestFirstOverTheirBackground) {
  Start(SceneGame(kFrameWidth, kFrameHeight));
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_TRUE(MatchesGoldenFrame("room_layers", Frame(), kFrameWidth, kFrameHeight));
}

TEST_F(RoomDraw, TwoViewsShowTheRoomThroughCamerasOfDifferentSizeAndAngle) {
  Start(SceneWithViews(
      {VisibleView({0, 0, 128, 96}, {0, 0, 32, 48}), VisibleView({16, 8, 32, 48}, {32, 0, 32, 48})}, true));
  // The second view's camera is turned, as camera_set_view_angle does.
  ViewCamera* turned = Cameras().GetCamera(CurrentRoom_Get()->views[1].cameraId);
  ASSERT_NE(turned, nullptr);
  turned->angle = 30;
  turned->dirty = true;
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_TRUE(MatchesGoldenFrame("room_two_views", Frame(), kFrameWidth, kFrameHeight));
}

TEST_F(RoomDraw, TheGuiPassDrawsInWindowSpaceAtTheGuiScale) {
  datafile::GameDescription game = SceneGame(kFrameWidth, kFrameHeight);
  datafile::RoomInstanceDescription gui;
  gui.object = "oGoldGui";
  game.rooms[0].instances.push_back(gui);
  game.rooms[0].layers.push_back(InstanceLayer("Gui", -100, 3));
  Start(game);
  // A GUI of 32 by 24 units in a 64 by 48 window: every GUI unit is two pixels.
  GuiSize_Settings().width = 32;
  GuiSize_Settings().height = 24;
  ASSERT_EQ(Runner_RunFrames(1), 1);
  const std::vector<uint32_t> frame = Frame();
  EXPECT_TRUE(MatchesGoldenFrame("room_gui_pass", frame, kFrameWidth, kFrameHeight));
  // The GUI's culling rectangle covers the window in GUI units.
  const float* cull = Graphics_View().cullRect;
  EXPECT_EQ(cull[0], 0);
  EXPECT_EQ(cull[1], 0);
  EXPECT_EQ(cull[2], 32);
  EXPECT_EQ(cull[3], 24);
  // The GUI square covers window pixels 8..23 whatever the room's camera shows.
  EXPECT_EQ(frame[static_cast<size_t>(8 * kFrameWidth + 8)] & 0xFFFFFF, Rgba(250, 230, 30) & 0xFFFFFF);
  EXPECT_EQ(frame[static_cast<size_t>(23 * kFrameWidth + 23)] & 0xFFFFFF, Rgba(250, 230, 30) & 0xFFFFFF);
}

// Regression guard: the display clear of a room must come before the first Pre-Draw
// handler, not after it (which would wipe what Pre-Draw drew). Pre-Draw draws into the
// window, which shows it only where no application surface is drawn over it.
TEST_F(RoomDraw, TheDisplayIsClearedBeforeTheFirstPreDrawHandlerAndNotAfterIt) {
  datafile::GameDescription game = SceneGame(kFrameWidth, kFrameHeight);
  datafile::RoomInstanceDescription pre;
  pre.object = "oGoldPre";
  pre.x = 50;
  pre.y = 36;
  game.rooms[0].instances.push_back(pre);
  game.rooms[0].layers.push_back(InstanceLayer("Pre", 50, 3));
  // Without the background the window colour and Pre-Draw's square stay visible.
  std::erase_if(game.rooms[0].layers, [](const datafile::RoomLayerDescription& layer) { return layer.type == 1; });
  Start(game);
  AppSurface_State().enabled = false;
  FrameLoop_State().clearColour = 0x00102030;
  ASSERT_EQ(Runner_RunFrames(1), 1);
  const std::vector<uint32_t> frame = Frame();
  EXPECT_EQ(frame[static_cast<size_t>(40 * kFrameWidth + 54)] & 0xFFFFFF, Rgba(200, 0, 200) & 0xFFFFFF)
      << "Pre-Draw's square survives";
  EXPECT_EQ(frame[static_cast<size_t>(4 * kFrameWidth + 60)] & 0xFFFFFF, 0x102030u) << "the window colour";
  FrameLoop_State().clearColour = 0;
}

TEST_F(RoomDraw, TwoPortsSideBySideFillTheWindowAtPortScaleOne) {
  Start(SceneWithViews(SideBySideViews()));
  ASSERT_EQ(Runner_RunFrames(1), 1);
  float sx = 0, sy = 0;
  RoomDraw_PortScale(&sx, &sy);
  EXPECT_EQ(sx, 1.0f);
  EXPECT_EQ(sy, 1.0f);
  // Both ports show the same room corner: the red square at (8, 4) appears in each.
  const std::vector<uint32_t> frame = Frame();
  EXPECT_EQ(frame[static_cast<size_t>(6 * kFrameWidth + 10)] & 0xFFFFFF, Rgba(220, 40, 40) & 0xFFFFFF);
  EXPECT_EQ(frame[static_cast<size_t>(6 * kFrameWidth + 42)] & 0xFFFFFF, Rgba(220, 40, 40) & 0xFFFFFF);
}

TEST_F(RoomDraw, AFrameAfterADeviceLossIsTheSameAsTheFrameBefore) {
  Start(SceneGame(kFrameWidth, kFrameHeight));
  ASSERT_EQ(Runner_RunFrames(1), 1);
  const std::vector<uint32_t> before = Frame();
  Graphics_SimulateDeviceLoss();
  // The present of the next frame finds the device removed and makes a new one; the
  // frame after it is drawn on the new device.
  ASSERT_EQ(Runner_RunFrames(2), 2);
  const std::vector<uint32_t> after = Frame();
  ASSERT_EQ(before.size(), after.size());
  int32_t differing = 0;
  size_t first = before.size();
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    ++differing;
    if (first == before.size()) first = i;
  }
  EXPECT_EQ(differing, 0) << "first at pixel " << first << ": " << std::hex
                          << (first < before.size() ? before[first] : 0) << " became "
                          << (first < before.size() ? after[first] : 0);
}

// A 32 by 32 room in a 64 by 48 window: the application surface is the room's size and
// is drawn scaled into the window, stretched or letterboxed, with the GUI over it.
TEST_F(RoomDraw, TheGuiPassDrawsOverTheApplicationSurfaceScaledIntoTheWindow) {
  datafile::GameDescription game = SceneGame(32, 32);
  datafile::RoomInstanceDescription gui;
  gui.object = "oGoldGui";
  game.rooms[0].instances.push_back(gui);
  game.rooms[0].layers.push_back(InstanceLayer("Gui", -100, 3));
  Start(game);
  FrameLoop_State().clearColour = 0x00102030;
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_EQ(AppSurface_State().width, 32);
  EXPECT_EQ(AppSurface_State().height, 32);
  EXPECT_TRUE(MatchesGoldenFrame("room_app_surface_stretched", Frame(), kFrameWidth, kFrameHeight));
  AppSurface_State().keepAspect = true;
  ASSERT_EQ(Runner_RunFrames(1), 1);
  const std::vector<uint32_t> frame = Frame();
  EXPECT_TRUE(MatchesGoldenFrame("room_app_surface_letterboxed", frame, kFrameWidth, kFrameHeight));
  // The 48 by 48 image is centred: the window colour shows in the bars either side.
  EXPECT_EQ(frame[static_cast<size_t>(30 * kFrameWidth + 3)] & 0xFFFFFF, 0x102030u);
  EXPECT_EQ(frame[static_cast<size_t>(30 * kFrameWidth + 60)] & 0xFFFFFF, 0x102030u);
  FrameLoop_State().clearColour = 0;
}

// A surface set as target in a Draw event and never reset is reported once per frame, and
// the next frame draws into the window again.
TEST_F(RoomDraw, AnUnbalancedSurfaceStackIsReportedAndTheStackEmptied) {
  datafile::GameDescription game = SceneGame(kFrameWidth, kFrameHeight);
  datafile::ObjectDescription leak = Object("oGoldLeak", EVENT_DRAW_NORMAL, "zvk_Object_oGoldLeak_Draw_0");
  game.objects.push_back(leak);
  datafile::RoomInstanceDescription placed;
  placed.object = "oGoldLeak";
  game.rooms[0].instances.push_back(placed);
  game.rooms[0].layers.push_back(InstanceLayer("Leak", 50, 3));
  Start(game);
  g_LeakedSurface = Surface_Create(8, 8, -1, kSurfaceDefaultFormat);
  ErrorCapture errors;
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_EQ(errors.only(), "Unbalanced surface stack. You MUST use surface_reset_target() for each set. {1}\n");
  EXPECT_EQ(Surface_StackDepth(), 0);
  EXPECT_TRUE(Surface_Resize(g_LeakedSurface, 4, 4)) << "no longer on the stack";
}

// The same rectangle asked for twice reuses its cached camera; the seventeenth distinct
// rectangle replaces the least recently used entry (the first of equals).
TEST(ViewApplyCache, RepeatsReuseTheirEntryAndTheSeventeenthRectangleReplacesTheOldest) {
  ViewApplyCache_Clear();
  ViewCamera camera;
  for (int32_t i = 0; i < 16; ++i) View_ApplyCamera(static_cast<float>(i), 0, 100, 100, 0, &camera);
  EXPECT_EQ(ViewApplyCache_Find(3, 0, 100, 100, 0), 3);
  View_ApplyCamera(3, 0, 100, 100, 0, &camera);
  EXPECT_EQ(camera.viewX, 3);
  EXPECT_EQ(ViewApplyCache_Find(3, 0, 100, 100, 0), 3) << "a repeat takes no new entry";
  View_ApplyCamera(99, 0, 100, 100, 0, &camera);
  EXPECT_EQ(ViewApplyCache_Find(99, 0, 100, 100, 0), 0);
  EXPECT_EQ(ViewApplyCache_Find(0, 0, 100, 100, 0), -1);
  EXPECT_EQ(ViewApplyCache_Find(15, 0, 100, 100, 0), 15);
  ViewApplyCache_Clear();
}


// The surface's pixels read back, red in the lowest byte as frames are.
std::vector<uint32_t> SurfacePixels(int32_t id) {
  const int32_t width = Surface_GetWidth(id), height = Surface_GetHeight(id);
  std::unique_ptr<CBitmap32> image = GR_Surface_Screenshot_Part(id, 0, 0, width, height);
  std::vector<uint32_t> pixels;
  if (!image) return pixels;
  for (int32_t i = 0; i < width * height; ++i) {
    const uint32_t argb = image->GetPixelBuffer()[i];
    pixels.push_back((argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16));
  }
  return pixels;
}

uint32_t Opaque(uint32_t rgba) { return rgba & 0xFFFFFFu; }

// A view with a surface draws into that surface whole, through its own camera, and
// leaves its window port alone; the view after it draws into its port as usual.
TEST_F(RoomDraw, AViewWithASurfaceDrawsIntoItThroughItsCameraAndNotIntoItsPort) {
  Start(SceneWithViews(
      {VisibleView({8, 4, 64, 48}, {0, 0, 32, 48}), VisibleView({0, 0, 32, 48}, {32, 0, 32, 48})}, true));
  FrameLoop_State().clearColour = 0x00102030;
  // Half the view's size: the camera, not the surface's own view, decides what it shows.
  const int32_t surface = Surface_Create(32, 24, -1, kSurfaceDefaultFormat);
  ASSERT_GE(surface, 0);
  CurrentRoom_Get()->views[0].surfaceId = surface;
  ASSERT_EQ(Runner_RunFrames(1), 1);

  const std::vector<uint32_t> pixels = SurfacePixels(surface);
  ASSERT_EQ(pixels.size(), 32u * 24u);
  EXPECT_TRUE(MatchesGoldenFrame("room_view_surface", pixels, 32, 24));
  // The view's corner (8, 4) is the red square's: it starts at the surface's corner.
  EXPECT_EQ(Opaque(pixels[0]), Opaque(Rgba(220, 40, 40)));
  EXPECT_EQ(Opaque(pixels[31]), Opaque(Rgba(30, 50, 80))) << "the background layer at the far corner";

  const std::vector<uint32_t> frame = Frame();
  EXPECT_EQ(Opaque(frame[static_cast<size_t>(6 * kFrameWidth + 10)]), 0x102030u)
      << "the surface view's port shows only the viewport clear";
  EXPECT_EQ(Opaque(frame[static_cast<size_t>(6 * kFrameWidth + 42)]), Opaque(Rgba(220, 40, 40)))
      << "the next view draws into its own port";
  EXPECT_EQ(Surface_StackDepth(), 0);
}

// A view whose surface is gone draws into its port instead.
TEST_F(RoomDraw, AViewWhoseSurfaceWasFreedDrawsIntoItsPort) {
  Start(SceneWithViews({VisibleView({0, 0, 64, 48}, {0, 0, 64, 48})}));
  const int32_t surface = Surface_Create(16, 16, -1, kSurfaceDefaultFormat);
  CurrentRoom_Get()->views[0].surfaceId = surface;
  ASSERT_TRUE(Surface_Free(surface, true));
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_EQ(Opaque(Frame()[static_cast<size_t>(6 * kFrameWidth + 10)]), Opaque(Rgba(220, 40, 40)));
}

// A view whose camera id names no camera keeps the matrices the view before it left:
// here the left view's, so the right port shows the same room corner.
TEST_F(RoomDraw, AViewWithoutACameraDrawsWithThePreviousViewsMatricesIntoItsPort) {
  Start(SceneWithViews(SideBySideViews()));
  CurrentRoom_Get()->views[1].cameraId = -1;
  ASSERT_EQ(Runner_RunFrames(1), 1);
  const std::vector<uint32_t> frame = Frame();
  // At the left view's scale the red square (room x 8 to 32) covers window x 40 to 63 in
  // the right port; through a camera of the whole window it would cover 36 to 47.
  for (const int32_t x : {10, 56})
    EXPECT_EQ(Opaque(frame[static_cast<size_t>(6 * kFrameWidth + x)]), Opaque(Rgba(220, 40, 40))) << "at x " << x;
  EXPECT_EQ(Opaque(frame[static_cast<size_t>(6 * kFrameWidth + 38)]), Opaque(Rgba(30, 50, 80)));
}

// Two ports side by side and a large invisible one: only the visible ports make the
// union the application surface is filled with. A pending resize makes the surface
// larger before the room draws, and the ports are scaled up to fill it.
TEST_F(RoomDraw, ThePortScaleFillsTheApplicationSurfaceWithTheUnionOfVisiblePorts) {
  std::vector<datafile::RoomViewDescription> views = SideBySideViews();
  datafile::RoomViewDescription hidden = VisibleView({0, 0, 32, 48}, {0, 0, 640, 480});
  hidden.visible = false;
  views.push_back(hidden);
  Start(SceneWithViews(std::move(views)));
  ASSERT_EQ(Runner_RunFrames(1), 1);
  float sx = 0, sy = 0;
  RoomDraw_PortScale(&sx, &sy);
  EXPECT_EQ(sx, 1.0f);
  EXPECT_EQ(sy, 1.0f);
  const int32_t surface = AppSurface_State().surfaceId;
  const std::vector<uint32_t> before = Frame();

  ApplicationSurface_Request(128, 96);
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_FALSE(AppSurface_State().pendingResize);
  EXPECT_EQ(AppSurface_State().surfaceId, surface) << "resized, not made again";
  EXPECT_EQ(Surface_GetWidth(surface), 128);
  EXPECT_EQ(Surface_GetHeight(surface), 96);
  RoomDraw_PortScale(&sx, &sy);
  EXPECT_EQ(sx, 2.0f);
  EXPECT_EQ(sy, 2.0f);
  // Regression guard: the mouse was mapped to ports without the port scale, so with a
  // larger application surface window x 40 fell outside every port. It lies 8 units into
  // the right port.
  EXPECT_EQ(ViewPort_IndexAt(40, 10), 1);
  int32_t portX = -1, portY = -1;
  ViewPort_WindowToRoom(1, 40, 10, &portX, &portY, false);
  EXPECT_EQ(portX, 8);
  EXPECT_EQ(portY, 10);
  // Drawn at twice the size and composited at half: the window shows the same picture.
  const std::vector<uint32_t> after = Frame();
  for (auto [x, y] : {std::pair{10, 6}, {42, 6}, {22, 16}, {60, 44}})
    EXPECT_EQ(Opaque(after[static_cast<size_t>(y * kFrameWidth + x)]),
              Opaque(before[static_cast<size_t>(y * kFrameWidth + x)]))
        << "at " << x << ", " << y;
}

// Switched off, the application surface is freed at the next frame's draw and the room
// drawn straight into the window; switched on again it is made at the room's size.
TEST_F(RoomDraw, TheApplicationSurfaceIsFreedWhenDisabledAndMadeAgainWhenEnabled) {
  Start(SceneGame(32, 32));
  ASSERT_EQ(Runner_RunFrames(1), 1);
  const int32_t surface = AppSurface_State().surfaceId;
  ASSERT_TRUE(Surface_Exists(surface));

  AppSurface_State().enabled = false;
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_FALSE(Surface_Exists(surface));
  EXPECT_EQ(AppSurface_State().surfaceId, kNoApplicationSurface);
  EXPECT_EQ(AppSurface_State().width, kFrameWidth) << "the window's size";
  EXPECT_EQ(AppSurface_State().height, kFrameHeight);
  // The room is stretched over the window by the viewport now: the red square at (8, 4)
  // starts at window pixel (16, 6) as before.
  std::vector<uint32_t> frame = Frame();
  EXPECT_EQ(Opaque(frame[static_cast<size_t>(8 * kFrameWidth + 18)]), Opaque(Rgba(220, 40, 40)));
  EXPECT_EQ(Opaque(frame[static_cast<size_t>(8 * kFrameWidth + 12)]), Opaque(Rgba(30, 50, 80)));

  AppSurface_State().enabled = true;
  ASSERT_EQ(Runner_RunFrames(1), 1);
  ASSERT_TRUE(Surface_Exists(AppSurface_State().surfaceId));
  EXPECT_EQ(Surface_GetWidth(AppSurface_State().surfaceId), 32) << "the room's size again";
  EXPECT_EQ(Surface_GetHeight(AppSurface_State().surfaceId), 32);
  // Stretched to 64 by 48 again: the square's top-left corner moves to (16, 6).
  frame = Frame();
  EXPECT_EQ(Opaque(frame[static_cast<size_t>(8 * kFrameWidth + 18)]), Opaque(Rgba(220, 40, 40)));
  EXPECT_EQ(Opaque(frame[static_cast<size_t>(8 * kFrameWidth + 12)]), Opaque(Rgba(30, 50, 80)));
}

// The GUI's culling rectangle is the window in GUI units, rounded outward.
TEST_F(RoomDraw, TheGuiCullingRectangleCoversTheWindowInGuiUnitsRoundedOutward) {
  Start(SceneGame(kFrameWidth, kFrameHeight));
  struct Case {
    const char* what;
    GuiSizeSettings gui;
    float left, top, right, bottom;
  };
  GuiSizeSettings scaledWidth;
  scaledWidth.width = 32;
  GuiSizeSettings shifted;
  shifted.maximised = true;
  shifted.scaleX = shifted.scaleY = 2;
  shifted.offsetX = 5, shifted.offsetY = 3;
  for (const Case& c : {Case{"window pixels", GuiSizeSettings{}, 0, 0, 64, 48},
                        Case{"a GUI width only", scaledWidth, 0, 0, 32, 48},
                        Case{"maximised with an offset", shifted, -3, -2, 30, 23}}) {
    GuiSize_Settings() = c.gui;
    GuiView_Setup();
    const float* cull = Graphics_View().cullRect;
    EXPECT_EQ(cull[0], c.left) << c.what;
    EXPECT_EQ(cull[1], c.top) << c.what;
    EXPECT_EQ(cull[2], c.right) << c.what;
    EXPECT_EQ(cull[3], c.bottom) << c.what;
  }
}

// A cursor sprite of two 6 by 6 images, red then green, its origin at its top-left.
int32_t AddCursorSprite() {
  constexpr int32_t kSide = 6;
  CSprite* sprite = Sprite_Add("sprCursor", kSide, kSide, 2);
  sprite->framePageEntries.clear();
  for (uint32_t colour : {Rgba(255, 0, 0), Rgba(0, 255, 0)}) {
    std::vector<uint32_t> pixels(static_cast<size_t>(kSide * kSide), colour);
    const int32_t texture = Texture_CreateFromPixels(kSide, kSide, reinterpret_cast<const uint8_t*>(pixels.data()),
                                                     pixels.size() * 4, 6, 0);
    TexturePageEntry* entry = TexturePageEntry_Create(static_cast<int16_t>(texture));
    entry->w = entry->cropWidth = entry->frameWidth = kSide;
    entry->h = entry->cropHeight = entry->frameHeight = kSide;
    sprite->framePageEntries.push_back(entry);
  }
  sprite->xOrigin = sprite->yOrigin = 0;
  return sprite->index;
}

// The cursor is drawn last, at the mouse in window pixels whatever the GUI's scale, its
// image advancing one a frame; outside the GUI's culling rectangle it is drawn all the
// same.
TEST_F(RoomDraw, TheCursorSpriteIsDrawnAtTheMouseInWindowPixelsOneImageAFrame) {
  Start(SceneGame(kFrameWidth, kFrameHeight));
  ClassicGame_State().cursorSprite = AddCursorSprite();
  ClassicGame_State().cursorSpriteFrame = 0;
  // A GUI of 16 by 12 units culls at (16, 12) in GUI units; the cursor is beyond it.
  GuiSize_Settings().width = 16;
  GuiSize_Settings().height = 12;
  Input_State().mouseWindowX = 40;
  Input_State().mouseWindowY = 30;
  ASSERT_EQ(Runner_RunFrames(1), 1);
  std::vector<uint32_t> frame = Frame();
  EXPECT_TRUE(MatchesGoldenFrame("room_cursor_sprite", frame, kFrameWidth, kFrameHeight));
  EXPECT_EQ(Opaque(frame[static_cast<size_t>(30 * kFrameWidth + 40)]), Opaque(Rgba(255, 0, 0)));
  EXPECT_EQ(Opaque(frame[static_cast<size_t>(35 * kFrameWidth + 45)]), Opaque(Rgba(255, 0, 0)));
  EXPECT_NE(Opaque(frame[static_cast<size_t>(36 * kFrameWidth + 46)]), Opaque(Rgba(255, 0, 0)));
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_EQ(Opaque(Frame()[static_cast<size_t>(32 * kFrameWidth + 42)]), Opaque(Rgba(0, 255, 0)))
      << "the second frame shows the second image";
}

// With the surface stack left unbalanced the frame's drawing ends at the report: no
// cursor. Balanced again, the next frame draws it.
TEST_F(RoomDraw, TheCursorIsNotDrawnWhenTheSurfaceStackIsUnbalanced) {
  datafile::GameDescription game = SceneGame(kFrameWidth, kFrameHeight);
  game.objects.push_back(Object("oGoldLeak", EVENT_DRAW_NORMAL, "zvk_Object_oGoldLeak_Draw_0"));
  datafile::RoomInstanceDescription placed;
  placed.object = "oGoldLeak";
  game.rooms[0].instances.push_back(placed);
  game.rooms[0].layers.push_back(InstanceLayer("Leak", 50, 3));
  Start(game);
  ClassicGame_State().cursorSprite = AddCursorSprite();
  ClassicGame_State().cursorSpriteFrame = 0;
  Input_State().mouseWindowX = 56;
  Input_State().mouseWindowY = 40;
  g_LeakedSurface = Surface_Create(8, 8, -1, kSurfaceDefaultFormat);
  {
    ErrorCapture errors;
    ASSERT_EQ(Runner_RunFrames(1), 1);
    EXPECT_EQ(errors.only(), "Unbalanced surface stack. You MUST use surface_reset_target() for each set. {1}\n");
  }
  EXPECT_NE(Opaque(Frame()[static_cast<size_t>(42 * kFrameWidth + 58)]), Opaque(Rgba(255, 0, 0)));
  g_LeakedSurface = -1;  // the Draw event's push now fails: nothing is left set
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_EQ(Opaque(Frame()[static_cast<size_t>(42 * kFrameWidth + 58)]), Opaque(Rgba(0, 255, 0)));
}

}  // namespace
