// Frame pacing rules, driven by a clock the test moves by hand: no real time passes.
#include <gtest/gtest.h>

#include <vector>

#include "runner/base/timing.h"
#include "runner/script/game_speed.h"
#include "runner/app/frame_timing.h"
#include "runner/script/runner_globals.h"

namespace {

int64_t g_Now = 0;
int64_t g_TickPerRead = 0;  // how far each clock read moves (a busy wait must see time pass)
std::vector<int64_t> g_Sleeps;
std::vector<int64_t> g_CoarseWaits;
int64_t g_JobsTake = 0;
int32_t g_FramesRun = 0;

int64_t FakeClock() { return g_Now += g_TickPerRead, g_Now; }
void RecordSleep(int64_t us, bool) { g_Sleeps.push_back(us); }
// A timed wait lets its time pass on the test's clock.
void RecordCoarseWait(int64_t us) { g_CoarseWaits.push_back(us), g_Now += us; }
int64_t Jobs(int64_t budget) { return budget - g_JobsTake; }
void RunFrame() { ++g_FramesRun; }

class FramePacing : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Now = 1'000'000;
    g_TickPerRead = 0;
    g_Sleeps.clear();
    g_CoarseWaits.clear();
    g_JobsTake = 0;
    g_FramesRun = 0;
    Timing_SetClock(FakeClock);
    Timing_SetCoarseWait(RecordCoarseWait);
    FramePacing_Reset();
    FramePacing_Hooks() = FramePacingHooks{};
    FramePacing_Hooks().sleep = RecordSleep;
    FramePacing_Hooks().runFrame = RunFrame;
    GameSpeed_Global().fixedRate.store(1);
    GameSpeed_SetFps(GameSpeed_Global(), 60.0);
  }
  void TearDown() override {
    FramePacing_Hooks() = FramePacingHooks{};
    FramePacing_Reset();
    Timing_SetClock(nullptr);
    Timing_SetCoarseWait(nullptr);
    Timing_SetSleepMargin(10);
    GameSpeed_SetFps(GameSpeed_Global(), 60.0);
  }
  // Sleep-paced settings so the budget reaches the sleep.
  static void PaceBySleep() { FramePacing_Settings().verticalSync = false, FramePacing_Settings().timingMethod = 0; }
};

TEST_F(FramePacing, BudgetIsTheSlotLeftClampedToZeroAndOneSecond) {
  struct Case { const char* what; bool fixed; int32_t fps; int64_t taken; int64_t expected; };
  const Case cases[] = {
      {"60 fps, frame took 5 ms", true, 60, 5000, 16666 - 5000},
      {"frame longer than its slot", true, 60, 20000, 0},
      {"no fixed rate never waits", false, 60, 0, 0},
      {"1 fps slot is capped at a second", true, 1, -500000, 1'000'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FramePacing_Budget(c.fixed, c.fps, 100000 + c.taken, 100000), c.expected);
  }
}

TEST_F(FramePacing, VsyncPacesTheGameWhileTheDisplayIsUnderFiveFramesPerGameFrame) {
  struct Case { const char* what; float refresh; int32_t fps; int32_t interval; bool budgetKept; };
  const Case cases[] = {
      {"60 Hz at 60 fps", 60.0f, 60, 1, false},
      {"60 Hz at 30 fps", 60.0f, 30, 2, false},
      {"60 Hz at 7 fps: ratio 9, sleep paces", 60.0f, 7, 1, true},
      {"exactly half rounds down: 60 Hz at 24 fps is 2", 60.0f, 24, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramePacingSettings settings;
    settings.refreshRate = c.refresh;
    int64_t budget = 1234;
    EXPECT_EQ(FramePacing_ChooseSync(settings, true, c.fps, budget), c.interval);
    EXPECT_EQ(budget, c.budgetKept ? 1234 : 0);
  }
  EXPECT_EQ(FramePacing_RefreshRatio(60.0f, 7), 9);
}

TEST_F(FramePacing, SleepBasedTimingWaitsTheRestOfTheSlot) {
  PaceBySleep();
  FramePacing_State().frameStart = g_Now - 5000;  // the frame took 5 ms
  EXPECT_EQ(TimingWait(), 60);
  ASSERT_EQ(g_Sleeps.size(), 1u);
  EXPECT_EQ(g_Sleeps[0], 1'000'000 / 60 - 5000);
  EXPECT_EQ(g_FramesRun, 1);
}

TEST_F(FramePacing, JobsSpendTheBudgetBeforeTheSleep) {
  PaceBySleep();
  FramePacing_Hooks().runMainThreadJobs = Jobs;
  g_JobsTake = 6000;
  TimingWait();
  ASSERT_EQ(g_Sleeps.size(), 1u);
  EXPECT_EQ(g_Sleeps[0], 1'000'000 / 60 - 6000);
}

TEST_F(FramePacing, NoWaitWithTimingMethodTwoOrTheSleepSwitchOff) {
  FramePacing_Settings().timingMethod = 2;
  TimingWait();
  FramePacing_Settings().timingMethod = 0;
  FramePacing_Settings().sleepEnabled = false;
  TimingWait();
  EXPECT_TRUE(g_Sleeps.empty());
  EXPECT_EQ(g_FramesRun, 2);
}

TEST_F(FramePacing, VsyncAtTheDisplayRateSleepsNothing) {
  FramePacing_Hooks().presentWaitsForVblank = [] { return true; };
  TimingWait();  // defaults: method 1, vsync on, 60 Hz, 60 fps
  EXPECT_EQ(FramePacing_State().syncInterval, 1);
  ASSERT_EQ(g_Sleeps.size(), 1u);
  EXPECT_EQ(g_Sleeps[0], 0);
}

// Guards the fault where the pacing left the wait to a present that returns at once (no
// renderer, the offscreen driver, a virtual display): an idle game ran flat out.
TEST_F(FramePacing, APresentThatDoesNotWaitForTheVblankLeavesThePacingToTheSleep) {
  struct Case { const char* what; bool (*waits)(); int64_t sleep; };
  const Case cases[] = {
      {"nothing says the present waits", nullptr, 1'000'000 / 60 - 5000},
      {"the present returns at once", [] { return false; }, 1'000'000 / 60 - 5000},
      {"the present waits for the vblank", [] { return true; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_Sleeps.clear();
    FramePacing_Hooks().presentWaitsForVblank = c.waits;
    FramePacing_State().frameStart = g_Now - 5000;  // defaults: vsync timing at 60 Hz and 60 fps
    TimingWait();
    ASSERT_EQ(g_Sleeps.size(), 1u);
    EXPECT_EQ(g_Sleeps[0], c.sleep);
    EXPECT_EQ(FramePacing_State().syncInterval, 1) << "the present still asks for vsync";
  }
}

TEST_F(FramePacing, FpsChangesOncePerWholeSecondOfTheClock) {
  PaceBySleep();
  g_Now = 5'000'000;
  FramePacing_Reset();
  PaceBySleep();
  for (int frame = 0; frame < 59; ++frame) {
    g_Now += 16000;
    TimingWait();
  }
  EXPECT_EQ(FramePacing_State().fps, 0) << "no whole second has passed yet";
  g_Now += 60000;  // crosses into the next second
  TimingWait();
  EXPECT_EQ(FramePacing_State().fps, 59);
  EXPECT_EQ(FramePacing_State().totalFrames, 60);
}

TEST_F(FramePacing, DeltaTimeIsOneSlotFirstThenTheClockBetweenFrames) {
  PaceBySleep();
  TimingWait();
  EXPECT_EQ(FramePacing_State().deltaTime, 1'000'000 / 60);
  g_Now += 20000;
  TimingWait();
  EXPECT_EQ(FramePacing_State().deltaTime, 20000);
}

// Regression: no layer wrote fps_real, so it read 0 in every frame and whatever a game
// smoothed from it decayed to 0.
TEST_F(FramePacing, FpsRealIsTheRateTheFramesOwnWorkAllows) {
  PaceBySleep();
  static int64_t work = 0;  // microseconds the frame's run takes on the test's clock
  FramePacing_Hooks().runFrame = [] { g_Now += work; };
  const struct {
    int64_t work;
    float fpsReal;
  } cases[] = {{4000, 250.0f}, {20000, 50.0f}, {0, 1'000'000.0f}};
  for (const auto& c : cases) {
    work = c.work;
    g_Now += 16000;
    TimingWait();
    EXPECT_FLOAT_EQ(Frame_Counters().fpsReal, c.fpsReal) << c.work << " us of work";
  }
}

TEST_F(FramePacing, AStoppedRunOrAnEndedGameReturnsSixty) {
  GameSpeed_SetFps(GameSpeed_Global(), 30.0);
  FramePacing_Hooks().isRunning = [] { return false; };
  EXPECT_EQ(TimingWait(), 60);
  EXPECT_EQ(g_FramesRun, 0);
  FramePacing_Hooks().isRunning = nullptr;
  FramePacing_Hooks().dispatchRoomChange = [] { return true; };
  EXPECT_EQ(TimingWait(), 60);
  FramePacing_Hooks().dispatchRoomChange = nullptr;
  EXPECT_EQ(TimingWait(), 30);
}

TEST_F(FramePacing, GameSpeedTicksInExactStepsAtAFixedRate) {
  GameSpeed& speed = GameSpeed_Global();
  GameSpeed_SetFps(speed, 50.0);
  EXPECT_EQ(GameSpeed_Tick(speed), 0);
  g_Now += 123456;  // real time is ignored at a fixed rate
  EXPECT_EQ(GameSpeed_Tick(speed), 20000);
  EXPECT_EQ(speed.accumulated.load(), 40000);
  speed.paused.store(1);
  GameSpeed_Tick(speed);
  EXPECT_EQ(speed.accumulated.load(), 40000) << "paused game time stands still";
}

TEST_F(FramePacing, GameSpeedWithoutTargetFollowsTheMeasuredTick) {
  GameSpeed& speed = GameSpeed_Global();
  GameSpeed_SetFps(speed, 0.0);
  EXPECT_EQ(GameSpeed_GetFps(speed), 30.0) << "nothing measured yet";
  GameSpeed_Tick(speed);
  g_Now += 25000;
  GameSpeed_Tick(speed);
  EXPECT_EQ(GameSpeed_GetFps(speed), 40.0);
  GameSpeed_SetFps(speed, 60.0);
  speed.fixedRate.store(0);
  EXPECT_EQ(GameSpeed_GetFps(speed), 30.0) << "a target counts only at a fixed rate";
  speed.fixedRate.store(1);
}

TEST_F(FramePacing, SleepIsCappedAtThreeSecondsAndPreciseEndsInAShortBusyWait) {
  Timing_Sleep(5'000'000, false);
  Timing_Sleep(0, false);
  Timing_Sleep(-5, true);
  ASSERT_EQ(g_CoarseWaits.size(), 1u);
  EXPECT_EQ(g_CoarseWaits[0], 3'000'000);

  g_CoarseWaits.clear();
  g_TickPerRead = 100;  // the busy wait sees time pass
  const int64_t start = g_Now;
  Timing_Sleep(16'500, true);  // margin 10 ms: the timed wait stops one spin window early
  ASSERT_EQ(g_CoarseWaits.size(), 1u);
  EXPECT_EQ(g_CoarseWaits[0], 16'500 - kTimingSpinWindow);
  EXPECT_GE(g_Now - start, 16'500);

  g_CoarseWaits.clear();
  Timing_Sleep(150, true);  // inside the spin window: busy wait only
  EXPECT_TRUE(g_CoarseWaits.empty());
}

// Guards the fault where the precise sleep spun on the clock for the whole sleep margin
// (10 ms of every 16.7 ms frame), keeping an idle game at more than half a core.
TEST_F(FramePacing, PreciseSleepSpinsOnlyTheLastMomentBeforeItsEnd) {
  struct Case { const char* what; int32_t marginMs; int64_t sleep; int64_t mostSpun; };
  const Case cases[] = {
      {"a frame's slot with the default margin", 10, 16'500, kTimingSpinWindow},
      {"shorter than the margin", 10, 9'000, kTimingSpinWindow},
      {"a one millisecond margin", 1, 16'500, kTimingSpinWindow},
      {"no margin only sleeps", 0, 16'500, 0},
      {"a negative margin never oversleeps", -3, 16'500, 0},
      {"just over the spin window", 10, kTimingSpinWindow + 300, kTimingSpinWindow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Timing_SetSleepMargin(c.marginMs);
    g_TickPerRead = 10;
    g_CoarseWaits.clear();
    const int64_t start = g_Now;
    Timing_Sleep(c.sleep, true);
    int64_t waited = 0;
    for (int64_t wait : g_CoarseWaits) waited += wait;
    const int64_t spun = (g_Now - start) - waited;
    EXPECT_GE(g_Now - start, c.sleep) << "the sleep ends on time, not early";
    EXPECT_LE(g_Now - start, c.sleep + 3 * g_TickPerRead) << "nor late";
    EXPECT_LE(spun, c.mostSpun + 3 * g_TickPerRead) << "only the window before the end is spent spinning";
  }
}

}  // namespace
