// Window points to room points: the letterbox of a kept-aspect application surface, the
// surface's rectangle in the window and the search through the views' ports.
#include <gtest/gtest.h>

#include <memory>

#include "runner/app/display.h"
#include "runner/app/window.h"
#include "runner/room/room.h"
#include "runner/draw/display_state.h"

namespace {

// No real window: the window services answer the client size kept in the window state.
class WindowToRoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Window_State() = WindowState{};
    AppSurface_State() = AppSurfaceState{};
    ViewPort_ResetAll();
  }
  void TearDown() override {
    Room_Current().record = nullptr;
    Window_State() = WindowState{};
    AppSurface_State() = AppSurfaceState{};
    ViewPort_ResetAll();
  }

  void SetClient(int32_t width, int32_t height) {
    Window_State().clientWidth = width;
    Window_State().clientHeight = height;
  }
  void SetSurface(int32_t width, int32_t height, bool keepAspect) {
    AppSurface_State().width = width;
    AppSurface_State().height = height;
    AppSurface_State().keepAspect = keepAspect;
  }
  CRoom* EnterRoom(int32_t width, int32_t height) {
    room_ = std::make_unique<CRoom>();
    room_->width = width;
    room_->height = height;
    Room_Current().record = room_.get();
    return room_.get();
  }
  static void SetView(CRoom* room, int32_t index, float x, float y, float w, float h, int32_t portX, int32_t portY,
                      int32_t portW, int32_t portH) {
    room->viewsEnabled = true;
    RoomView& view = room->views[index];
    view.visible = true;
    view.viewX = x;
    view.viewY = y;
    view.viewW = w;
    view.viewH = h;
    view.portX = portX;
    view.portY = portY;
    view.portW = portW;
    view.portH = portH;
  }

  std::unique_ptr<CRoom> room_;
};

struct RectCase {
  const char* name;
  int32_t clientW, clientH, surfaceW, surfaceH;
  bool keepAspect;
  int32_t left, top, right, bottom;
};

TEST_F(WindowToRoomTest, AppSurfaceRectangleKeepsTheSurfaceAspectInsideBars) {
  const RectCase cases[] = {
      {"side bars", 1280, 720, 640, 480, true, 160, 0, 1120, 720},
      {"top and bottom bars", 800, 800, 640, 480, true, 0, 100, 800, 700},
      {"same aspect, no bars", 1280, 960, 640, 480, true, 0, 0, 1280, 960},
      {"aspect not kept", 1280, 720, 640, 480, false, 0, 0, 1280, 720},
      {"no surface yet", 1280, 720, -1, -1, true, 0, 0, 1280, 720},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetClient(c.clientW, c.clientH);
    SetSurface(c.surfaceW, c.surfaceH, c.keepAspect);
    int32_t left = -1, top = -1, right = -1, bottom = -1;
    Window_GetAppSurfaceRect(&left, &top, &right, &bottom);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(bottom, c.bottom);
  }
}

TEST_F(WindowToRoomTest, SurfaceSwitchedOffForTheFrameShowsNoBars) {
  SetClient(1280, 720);
  SetSurface(640, 480, true);
  AppSurface_State().enabledThisFrame = false;
  int32_t offsetX = -1, offsetY = -1;
  Display_LetterboxOffsets(1280, 720, &offsetX, &offsetY);
  EXPECT_EQ(offsetX, 0);
  EXPECT_EQ(offsetY, 0);
}

struct PointCase {
  int32_t windowX, windowY;
  int32_t roomX, roomY;
};

TEST_F(WindowToRoomTest, WithoutViewsTheRoomIsStretchedOverTheSurfaceRectangle) {
  SetClient(1280, 720);
  SetSurface(640, 480, true);
  EnterRoom(1920, 1440);
  const PointCase cases[] = {
      {160, 0, 0, 0},
      {640, 360, 960, 720},
      {1120, 720, 1920, 1440},
      {80, 360, -160, 720},  // on the left bar: left of the room
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windowX << "," << c.windowY);
    int32_t x = 0, y = 0;
    Input_WindowToRoomPosition(c.windowX, c.windowY, &x, &y, true);
    EXPECT_EQ(x, c.roomX);
    EXPECT_EQ(y, c.roomY);
  }
}

TEST_F(WindowToRoomTest, WithoutARoomOnlyTheLetterboxIsTakenOff) {
  SetClient(1280, 720);
  SetSurface(640, 480, true);
  int32_t x = 0, y = 0;
  Input_WindowToRoomPosition(200, 300, &x, &y, true);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 300);
}

TEST_F(WindowToRoomTest, AViewMapsItsPortOntoItsAreaOfTheRoom) {
  SetClient(1280, 720);
  SetSurface(640, 480, true);
  CRoom* room = EnterRoom(1000, 800);
  SetView(room, 0, 100, 50, 320, 240, 0, 0, 640, 480);
  ViewPort_RegisterRoomViews();
  const PointCase cases[] = {
      {160, 0, 100, 50},     // the port's top-left corner is the view's
      {640, 360, 260, 170},  // the centre of the window is the view's centre
      {1119, 719, 420, 290},  // the last pixel
      {1120, 720, 420, 290},  // outside every port: through the lowest qualifying one
      {100, 360, 80, 170},   // on the bar: left of the view
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windowX << "," << c.windowY);
    int32_t x = 0, y = 0;
    Input_WindowToRoomPosition(c.windowX, c.windowY, &x, &y, true);
    EXPECT_EQ(x, c.roomX);
    EXPECT_EQ(y, c.roomY);
  }
}

TEST_F(WindowToRoomTest, OverlappingViewsConvertThroughTheHigherPortContainingThePoint) {
  SetClient(640, 480);
  CRoom* room = EnterRoom(2000, 2000);
  SetView(room, 0, 0, 0, 640, 480, 0, 0, 640, 480);
  SetView(room, 1, 1000, 1000, 200, 200, 0, 0, 200, 200);  // a minimap over the corner
  ViewPort_RegisterRoomViews();
  int32_t x = 0, y = 0;
  Input_WindowToRoomPosition(100, 100, &x, &y, true);
  EXPECT_EQ(x, 1100);
  EXPECT_EQ(y, 1100);
  EXPECT_EQ(ViewPort_IndexAt(100, 100), 1);
  Input_WindowToRoomPosition(300, 300, &x, &y, true);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 300);
  EXPECT_EQ(ViewPort_IndexAt(300, 300), 0);
}

TEST_F(WindowToRoomTest, ViewsDrawingToASurfaceOrHiddenDoNotTakePoints) {
  SetClient(640, 480);
  CRoom* room = EnterRoom(640, 480);
  SetView(room, 0, 500, 500, 640, 480, 0, 0, 640, 480);
  room->views[0].surfaceId = 3;
  ViewPort_RegisterRoomViews();
  int32_t x = 0, y = 0;
  Input_WindowToRoomPosition(10, 20, &x, &y, true);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(ViewPort_IndexAt(10, 20), -1);
  room->viewsEnabled = false;
  ViewPort_RegisterRoomViews();
  EXPECT_EQ(ViewPort_CountInUse(), 0);
}

TEST_F(WindowToRoomTest, PortNumbersOutsideTheTableAreIgnored) {
  ViewPort_Register(32, 0, 0, 10, 10, 0, 0, 10, 10, 0, -1, -1);
  ViewPort_Register(-1, 0, 0, 10, 10, 0, 0, 10, 10, 0, -1, -1);
  EXPECT_EQ(ViewPort_CountInUse(), 0);
  int32_t x = 7, y = 9;
  ViewPort_WindowToRoom(40, 1, 1, &x, &y, true);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
  // A port of no size converts nothing either.
  ViewPort_Register(2, 0, 0, 0, 0, 0, 0, 10, 10, 0, -1, -1);
  ViewPort_WindowToRoom(2, 1, 1, &x, &y, true);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(ViewPort_CountInUse(), 1);
  ViewPort_Unregister(2);
  ViewPort_Unregister(2);
  EXPECT_EQ(ViewPort_CountInUse(), 0);
}

TEST_F(WindowToRoomTest, RoomPointsGoBackToTheirWindowPoints) {
  SetClient(640, 480);
  CRoom* room = EnterRoom(2000, 2000);
  SetView(room, 0, 100, 200, 320, 240, 0, 0, 640, 480);
  ViewPort_RegisterRoomViews();
  int32_t x = 0, y = 0;
  ViewPort_RoomToWindow(0, 260, 320, &x, &y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
}

struct MonitorCase {
  const char* name;
  double x, y, w, h;
  bool nearest;
  int32_t chosen;
};

TEST(MonitorChoice, LargestOverlapWinsAndNearestOnlyWhenAsked) {
  std::vector<MonitorRecord> monitors(2);
  const double left[4] = {0, 0, 1920, 1080}, right[4] = {1920, 0, 3840, 1080};
  std::copy(left, left + 4, monitors[0].monitor);
  std::copy(right, right + 4, monitors[1].monitor);
  const MonitorCase cases[] = {
      {"wholly on the first", 100, 100, 640, 480, false, 0},
      {"mostly on the second", 1800, 100, 640, 480, false, 1},
      {"equal overlap: the first", 1600, 100, 640, 480, false, 0},
      {"on none", 5000, 100, 640, 480, false, -1},
      {"on none, nearest asked", 5000, 100, 640, 480, true, 1},
      {"touching edges only", -640, 0, 640, 480, false, -1},
  };
  for (const MonitorCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Monitor_ChooseForRect(c.x, c.y, c.w, c.h, monitors, c.nearest), c.chosen);
  }
}

}  // namespace
