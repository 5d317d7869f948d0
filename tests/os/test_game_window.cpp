// The game window on a real X server (the tests' own Xvfb, 1280x1024): it opens at the
// size the game asks, follows the size and full-screen services, reports the display,
// and the mouse over it lands at the room position the views and letterbox give.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "os/xvfb_server.h"
#include "runner/app/display.h"
#include "runner/app/window.h"
#include "runner/os/os_video.h"
#include "runner/os/os_window.h"
#include "runner/room/room.h"
#include "runner/input/input_state.h"
#include "runner/draw/display_state.h"

namespace {

class GameWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new XvfbServer;
    if (!server_->Start(&startError_)) {
      delete server_;
      server_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    if (!server_) {
      if (!XvfbServer::BinaryFound() && XvfbServer::MissingAllowed()) GTEST_SKIP() << startError_;
      FAIL() << startError_;
    }
    OsVideo_ForceOffscreen(false);
    ASSERT_TRUE(OsVideo_Start());
    ASSERT_STREQ(OsVideo_DriverName(), "x11");
  }
  void TearDown() override {
    Room_Current().record = nullptr;
    Window_Destroy();
    OsVideo_Stop();
    Input_State() = InputState{};
    AppSurface_State() = AppSurfaceState{};
  }

  // Pumps the window's events until the condition holds (X applies changes
  // asynchronously); false after a few seconds.
  static bool PumpUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      Window_ProcessEvents();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  static bool ClientIs(int32_t width, int32_t height) {
    return Window_GetClientWidth() == width && Window_GetClientHeight() == height;
  }

  static XvfbServer* server_;
  static std::string startError_;
};

XvfbServer* GameWindowTest::server_ = nullptr;
std::string GameWindowTest::startError_;

TEST_F(GameWindowTest, OpensAtTheGameSizeAndFollowsSizeAndFullScreen) {
  Window_Create(800, 600, kWindowOptionSizeable);
  ASSERT_TRUE(OsWindow_Exists());
  EXPECT_TRUE(PumpUntil([] { return ClientIs(800, 600); }));
  EXPECT_EQ(Window_GetInitialWidth(), 800);
  EXPECT_STREQ(Window_GetCaption(), "Made with Zorvane");
  EXPECT_EQ(Display_GetWidth(), 1280);
  EXPECT_EQ(Display_GetHeight(), 1024);

  Window_SetSize(640, 480);
  EXPECT_TRUE(PumpUntil([] { return ClientIs(640, 480); })) << Window_GetClientWidth() << "x" << Window_GetClientHeight();
  // Sizes of 0 or less are ignored.
  Window_SetSize(0, 100);
  EXPECT_FALSE(DisplayReset_State().programResizePending);

  Window_SetFullscreen(true);
  EXPECT_TRUE(Window_IsFullscreen());
  EXPECT_TRUE(PumpUntil([] { return ClientIs(1280, 1024); })) << Window_GetClientWidth() << "x" << Window_GetClientHeight();
  // In full screen a position is ignored; asking for full screen again changes nothing.
  Window_SetPosition(10, 10);
  Window_SetFullscreen(true);
  EXPECT_FALSE(DisplayReset_State().requested);

  Window_SetFullscreen(false);
  EXPECT_TRUE(PumpUntil([] { return ClientIs(640, 480); })) << Window_GetClientWidth() << "x" << Window_GetClientHeight();
  EXPECT_FALSE(Window_IsFullscreen());
}

TEST_F(GameWindowTest, BorderlessFullScreenCoversTheDisplayAndComesBack) {
  Window_Create(640, 360, 0);
  ASSERT_TRUE(PumpUntil([] { return ClientIs(640, 360); }));
  Window_SetBorderlessFullscreen(true);
  Window_SetFullscreen(true);
  EXPECT_TRUE(PumpUntil([] { return ClientIs(1280, 1024); }));
  Window_SetFullscreen(false);
  EXPECT_TRUE(PumpUntil([] { return ClientIs(640, 360); }));
}

TEST_F(GameWindowTest, ARequestLargerThanTheScreenShrinksKeepingTheAspectWhenAsked) {
  Window_Create(2560, 1280, kWindowOptionKeepAspect);
  EXPECT_TRUE(PumpUntil([] { return ClientIs(1280, 640); })) << Window_GetClientWidth() << "x" << Window_GetClientHeight();
}

TEST_F(GameWindowTest, MouseOverTheWindowLandsAtTheRoomPositionOfTheView) {
  Window_Create(1280, 720, 0);
  ASSERT_TRUE(PumpUntil([] { return ClientIs(1280, 720); }));
  AppSurface_State().width = 640;
  AppSurface_State().height = 480;
  AppSurface_State().keepAspect = true;
  auto room = std::make_unique<CRoom>();
  room->width = 1000;
  room->height = 800;
  room->viewsEnabled = true;
  RoomView& view = room->views[0];
  view.visible = true;
  view.viewX = 100;
  view.viewY = 50;
  view.viewW = 320;
  view.viewH = 240;
  view.portW = 640;
  view.portH = 480;
  Room_Current().record = room.get();

  struct Case {
    int32_t windowX, windowY, roomX, roomY;
  } const cases[] = {{160, 0, 100, 50}, {640, 360, 260, 170}, {1119, 719, 420, 290}, {40, 100, 60, 83}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windowX << "," << c.windowY);
    OsWindow_WarpMouse(c.windowX, c.windowY);
    EXPECT_TRUE(PumpUntil([&] { return Mouse_GetWindowX() == c.windowX && Mouse_GetWindowY() == c.windowY; }));
    EXPECT_EQ(Mouse_GetDeviceRoomX(0), c.roomX);
    EXPECT_EQ(Mouse_GetDeviceRoomY(0), c.roomY);
  }
}

}  // namespace
