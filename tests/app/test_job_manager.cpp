// The job manager with real worker threads: the pool size, jobs on pool threads and on
// the main thread, task tokens and dependencies, the job ring, and a worker's thread
// stopping after idling and starting again. Outcomes are decided by condition variables,
// joins and states, never by how long something took.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "runner/base/timing.h"
#include "runner/app/frame_timing.h"
#include "runner/app/job_manager.h"
#include "runner/app/main_thread.h"
#include "runner/base/console.h"
#include "support/error_capture.h"

namespace {

// Counts finished jobs and lets the test wait for a number of them.
struct Finished {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
  std::vector<int> order;

  void Add(int value) {
    std::lock_guard<std::mutex> lock(mutex);
    ++count;
    order.push_back(value);
    changed.notify_all();
  }
  // Waits until `n` jobs finished; false when that never happened in a minute (a hang,
  // reported rather than waited out).
  bool WaitFor(int n) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(60), [&] { return count >= n; });
  }
};

struct CountJob {
  Finished* finished;
  int value;
  bool ranOnMainThread = true;
};

void RunCountJob(void* argument) {
  auto* job = static_cast<CountJob*>(argument);
  job->ranOnMainThread = IsMainThread();
  job->finished->Add(job->value);
}

// A job that waits until the test opens the gate.
struct Gate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  void Open() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    opened.notify_all();
  }
  void Pass() {
    std::unique_lock<std::mutex> lock(mutex);
    opened.wait(lock, [&] { return open; });
  }
};

struct GatedJob {
  Gate* gate;
  Finished* finished;
  int value;
};

void RunGatedJob(void* argument) {
  auto* job = static_cast<GatedJob*>(argument);
  job->gate->Pass();
  job->finished->Add(job->value);
}

template <typename Predicate>
void YieldUntil(Predicate done) {
  while (!done()) std::this_thread::yield();
}

TEST(JobManager, PoolSizeLeavesTwoHardwareThreads) {
  const struct {
    int32_t hardware;
    int32_t workers;
  } cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {16, 14}};
  for (const auto& c : cases) {
    JobManager manager;
    manager.Init(c.hardware);
    EXPECT_EQ(manager.WorkerCount(), c.workers) << c.hardware << " hardware threads";
    EXPECT_EQ(manager.MainThreadWorker()->Index(), -1);
    EXPECT_FALSE(manager.MainThreadWorker()->Threaded());
    // No thread runs before the first job.
    EXPECT_FALSE(manager.Worker(0)->HasThread());
  }
}

TEST(JobManager, PoolJobsRunOnWorkerThreads) {
  StartUp_MarkMainThread();
  JobManager manager;
  manager.Init(6);
  Finished finished;
  std::vector<CountJob> jobs(40);
  for (int i = 0; i < 40; ++i) {
    jobs[i] = CountJob{&finished, i};
    EXPECT_GE(manager.PushJob(RunCountJob, 0, &jobs[i], -1, nullptr, 0, false), 0);
  }
  ASSERT_TRUE(finished.WaitFor(40));
  for (const CountJob& job : jobs) EXPECT_FALSE(job.ranOnMainThread);
  EXPECT_EQ(manager.PushJob(nullptr, 0, nullptr, -1, nullptr, 0, false), -1);
}

TEST(JobManager, MainThreadJobsRunOnlyInTheFrameWait) {
  StartUp_MarkMainThread();
  JobManager manager;
  manager.Init(4);
  Finished finished;
  std::vector<CountJob> jobs(3);
  for (int i = 0; i < 3; ++i) {
    jobs[i] = CountJob{&finished, i};
    manager.PushJob(RunCountJob, 0, &jobs[i], -1, nullptr, 0, true);
  }
  EXPECT_EQ(finished.count, 0);
  // With no budget at most one job runs per frame.
  EXPECT_EQ(manager.RunMainThreadJobs(0), 0);
  EXPECT_EQ(finished.count, 1);
  manager.RunMainThreadJobs(0);
  EXPECT_EQ(finished.count, 2);
  // A whole second of budget runs the rest and hands most of it back.
  EXPECT_GT(manager.RunMainThreadJobs(1'000'000), 0);
  EXPECT_EQ(finished.count, 3);
  EXPECT_EQ(finished.order, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(jobs[2].ranOnMainThread);
}

// The texture-group pattern: decode jobs hold a token, a finishing job depends on it and
// runs after every decode job and after the creator's own release.
TEST(JobManager, DependentJobWaitsForEveryHolderOfTheToken) {
  JobManager manager;
  manager.Init(5);
  const int32_t token = manager.CreateTaskToken();
  Gate gate;
  Finished decoded, finishing;
  std::vector<GatedJob> decoders;
  for (int i = 0; i < 3; ++i) decoders.push_back(GatedJob{&gate, &decoded, i});
  for (GatedJob& job : decoders) manager.PushJob(RunGatedJob, 0, &job, token, nullptr, 0, false);
  CountJob finish{&finishing, 99};
  manager.PushJob(RunCountJob, 0, &finish, -1, &token, 1, true);

  manager.RunMainThreadJobs(0);
  EXPECT_EQ(finishing.count, 0) << "decode jobs still hold the token";
  gate.Open();
  ASSERT_TRUE(decoded.WaitFor(3));
  manager.RunMainThreadJobs(0);
  EXPECT_EQ(finishing.count, 0) << "the creator still holds the token";

  manager.ReleaseTaskToken(token);
  YieldUntil([&] {
    manager.RunMainThreadJobs(0);
    return finishing.count == 1;
  });
  EXPECT_FALSE(manager.TokenAlive(token));
}

TEST(JobManager, TokenMisuseIsReported) {
  JobManager manager;
  manager.Init(3);
  ErrorCapture errors;
  const int32_t token = manager.CreateTaskToken();
  EXPECT_EQ(manager.CreateTaskToken(), token + 1);
  manager.ReleaseTaskToken(token);
  // The entry went at count 1, so one release too many finds nothing.
  manager.ReleaseTaskToken(token);
  manager.AcquireTaskToken(12345);
  const std::vector<std::string> expected = {
      "JobManager::ReleaseTaskToken() - token " + std::to_string(token) + " doesn't exist\n",
      "JobManager::AcquireTaskToken() - token 12345 doesn't exist\n"};
  EXPECT_EQ(errors.messages(), expected);
}

// The ring grows by doubling, including when it has wrapped, and keeps the jobs in order.
TEST(JobManager, RingGrowsWhenWrappedAndKeepsOrder) {
  JobManager manager;
  manager.Init(3);
  JobWorker* worker = manager.MainThreadWorker();
  Finished finished;
  std::vector<CountJob> jobs(20);
  for (int i = 0; i < 20; ++i) jobs[i] = CountJob{&finished, i};
  for (int i = 0; i < 6; ++i) manager.PushJob(RunCountJob, 0, &jobs[i], -1, nullptr, 0, true);
  for (int i = 0; i < 4; ++i) manager.RunMainThreadJobs(0);
  EXPECT_EQ(worker->Capacity(), 8);
  for (int i = 6; i < 20; ++i) manager.PushJob(RunCountJob, 0, &jobs[i], -1, nullptr, 0, true);
  EXPECT_EQ(worker->Capacity(), 32);
  EXPECT_EQ(worker->HighWaterMark(), 16);
  manager.RunMainThreadJobs(1'000'000);
  std::vector<int> expected(20);
  for (int i = 0; i < 20; ++i) expected[i] = i;
  EXPECT_EQ(finished.order, expected);
}

std::atomic<int64_t> g_TestNow{0};
int64_t TestClock() { return g_TestNow.load(); }

// A worker whose thread idled 10 seconds (on the test's clock) stops it; the frame wait
// reaps it; the next push starts a new thread, without the "restarted incorrectly" line.
TEST(JobManager, IdleWorkerStopsAndRestartsWithTheNextJob) {
  class Recorder : public tagIConsole {
   public:
    void Write(const char* text) override { text_ += text; }
    std::string text_;
  } console;
  tagIConsole* previous = DebugConsole_Set(&console);
  g_TestNow = 1'000'000;
  Timing_SetClock(TestClock);
  {
    JobManager manager;
    manager.Init(3);  // one pool worker
    JobWorker* worker = manager.Worker(0);
    Finished finished;
    CountJob first{&finished, 1};
    manager.PushJob(RunCountJob, 0, &first, -1, nullptr, 0, false);
    ASSERT_TRUE(finished.WaitFor(1));
    YieldUntil([&] { return worker->State() == WorkerIdle; });

    g_TestNow += kJobWorkerIdleStop;
    worker->Wake();
    YieldUntil([&] { return worker->State() == WorkerExited; });

    FramePacing_State().totalFrames = 0;  // the frame wait looks at worker 0 this frame
    manager.RunMainThreadJobs(0);
    EXPECT_EQ(worker->State(), WorkerStopped);
    EXPECT_FALSE(worker->HasThread());

    CountJob second{&finished, 2};
    manager.PushJob(RunCountJob, 0, &second, -1, nullptr, 0, false);
    ASSERT_TRUE(finished.WaitFor(2));
    EXPECT_EQ(worker->ThreadsStarted(), 2);

    // Stopping again, and this time the push itself reaps the exited thread.
    YieldUntil([&] { return worker->State() == WorkerIdle; });
    g_TestNow += kJobWorkerIdleStop;
    worker->Wake();
    YieldUntil([&] { return worker->State() == WorkerExited; });
    CountJob third{&finished, 3};
    manager.PushJob(RunCountJob, 0, &third, -1, nullptr, 0, false);
    ASSERT_TRUE(finished.WaitFor(3));
    EXPECT_EQ(worker->ThreadsStarted(), 3);
  }
  Timing_SetClock(nullptr);
  DebugConsole_Set(previous);
  EXPECT_EQ(console.text_.find("restarted incorrectly"), std::string::npos);
}

}  // namespace
