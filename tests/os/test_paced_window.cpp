// The real frame loop in a window on an X server (the tests' own Xvfb): a virtual display
// has no vertical blank to wait for, so the loop paces itself by sleeping.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "os/xvfb_server.h"
#include "runner/os/os_video.h"
#include "support/idle_room_run.h"

namespace {

namespace fs = std::filesystem;

class PacedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!server_.Start(&error)) {
      if (!XvfbServer::BinaryFound() && XvfbServer::MissingAllowed()) GTEST_SKIP() << error;
      FAIL() << error;
    }
    // The run must really open an X window, not fall back to the offscreen driver.
    OsVideo_ForceOffscreen(false);
    ASSERT_TRUE(OsVideo_Start());
    ASSERT_STREQ(OsVideo_DriverName(), "x11");
    OsVideo_Stop();
    folder_ = fs::temp_directory_path() / ("zv_paced_window_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    server_.Stop();
  }

  XvfbServer server_;
  fs::path folder_;
};

// Guards the fault where an idle game in a window on a virtual display ran unpaced: the
// pacing left the wait to a present that never waits. Generous bounds: at most the room
// speed, and well under half a core while waiting.
TEST_F(PacedWindow, AnIdleRoomInAnXWindowIsHeldToItsSpeedAndSleeps) {
  // Enough frames that the waiting outweighs the start-up the run also counts (the GL
  // context, the built-in shaders, fonts and images cost CPU seconds on a software driver).
  constexpr int kFrames = 240;
  const IdleRoomRun run = IdleRoom_Run(folder_.string(), kFrames);
  ASSERT_EQ(run.exitCode, 0);
  const double slots = static_cast<double>(kFrames - 2) / kIdleRoomSpeed;
  EXPECT_GE(run.wallSeconds, slots) << kFrames << " frames ran faster than " << kIdleRoomSpeed << " a second";
  EXPECT_LT(run.cpuSeconds, 0.5 * run.wallSeconds) << "cpu " << run.cpuSeconds << " s in " << run.wallSeconds << " s";
}

}  // namespace
