// Runner threads and mutexes: start and stop, names and priorities, the pass-record
// flag, the wake lock's waits and wakes, mutual exclusion, and a thread the system refuses.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runner/base/runner_mutex.h"
#include "runner/app/runner_thread.h"

namespace {

std::vector<std::string> ThreadNamesOfThisProcess() {
  std::vector<std::string> names;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    names.push_back(name);
  }
  return names;
}

bool HasThreadNamed(const std::string& name) {
  for (const std::string& each : ThreadNamesOfThisProcess()) {
    if (each == name) return true;
  }
  return false;
}

template <typename Condition>
void SpinUntil(Condition condition) {
  while (!condition()) std::this_thread::yield();
}

// A body that sleeps on its wake lock until asked to stop, in the documented pattern.
int64_t SleepUntilStopped(void* record) {
  auto* thread = static_cast<RunnerThread*>(record);
  int64_t rounds = 0;
  for (;;) {
    thread->Lock();
    if (thread->StopRequested()) {
      thread->Unlock();
      return rounds;
    }
    thread->Wait(-1);
    ++rounds;
  }
}

int64_t ReturnSeven(void*) { return 7; }

int64_t WaitForRelease(void* argument) {
  auto* release = static_cast<std::atomic<bool>*>(argument);
  SpinUntil([release] { return release->load(); });
  return 0;
}

struct NiceProbe {
  std::atomic<int> nice{-100};
};

int64_t RecordOwnNice(void* argument) {
  static_cast<NiceProbe*>(argument)->nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  return 0;
}

int RefuseThread(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }

class RunnerThreadTest : public ::testing::Test {
 protected:
  RunnerThread thread;
  void TearDown() override {
    RunnerThread_SetCreateFunction(nullptr);
    thread.Join();
    thread.Release();
  }
};

TEST_F(RunnerThreadTest, StartsRunsItsBodyAndStopsOnRequest) {
  thread.SetPassRecord(true);
  ASSERT_TRUE(thread.Start(SleepUntilStopped, nullptr, "Runner Worker", kThreadPriorityNormal));
  EXPECT_TRUE(thread.IsRunning());
  EXPECT_TRUE(HasThreadNamed("Runner Worker"));
  SpinUntil([&] { return thread.IsWaiting(); });
  thread.RequestStop();
  thread.Join();
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(thread.Result(), 1);  // one wait, ended by the stop request's wake
  EXPECT_FALSE(HasThreadNamed("Runner Worker"));
}

// The system keeps 15 bytes of a name; a longer one is cut instead of refused.
TEST_F(RunnerThreadTest, NamesShowInProcAndLongNamesAreCut) {
  struct Case { const char* given; const char* shown; };
  const Case cases[] = {{"GC Thread", "GC Thread"}, {"Debugger Thread Long", "Debugger Thread"}};
  for (const Case& c : cases) {
    std::atomic<bool> release{false};
    RunnerThread named;
    ASSERT_TRUE(named.Start(WaitForRelease, &release, c.given, kThreadPriorityNormal));
    EXPECT_TRUE(HasThreadNamed(c.shown)) << c.given;
    release = true;
    named.Join();
    named.Release();
  }
}

TEST_F(RunnerThreadTest, TheBodyGetsTheArgumentOrTheRecordByThePassRecordFlag) {
  struct Probe { std::atomic<void*> seen{nullptr}; };
  static Probe probe;
  auto recordArgument = [](void* argument) -> int64_t {
    probe.seen = argument;
    return 0;
  };
  int marker = 0;
  for (bool passRecord : {false, true}) {
    RunnerThread record;
    record.SetPassRecord(passRecord);
    ASSERT_TRUE(record.Start(recordArgument, &marker, "", kThreadPriorityNormal));
    record.Join();
    EXPECT_EQ(probe.seen.load(), passRecord ? static_cast<void*>(&record) : static_cast<void*>(&marker));
    record.Release();
  }
}

TEST_F(RunnerThreadTest, ABodyThatReturnsClearsTheRunningFlagAndLeavesItsResult) {
  ASSERT_TRUE(thread.Start(ReturnSeven, nullptr, "Short", kThreadPriorityNormal));
  SpinUntil([&] { return !thread.IsRunning(); });
  thread.Join();
  EXPECT_EQ(thread.Result(), 7);
}

TEST(RunnerThreadTimeout, IsTruncatedToWholeMilliseconds) {
  struct Case { int microseconds; int milliseconds; };
  const Case cases[] = {{1500, 1}, {999, 0}, {0, 0}, {2000000, 2000}, {-1, -1}, {-5000, -1}};
  for (const Case& c : cases) EXPECT_EQ(RunnerThread_TimeoutMilliseconds(c.microseconds), c.milliseconds) << c.microseconds;
}

TEST_F(RunnerThreadTest, AWaitWithNobodyWakingTimesOut) {
  std::atomic<bool> release{false};
  ASSERT_TRUE(thread.Start(WaitForRelease, &release, "", kThreadPriorityNormal));
  EXPECT_EQ(thread.Wait(1500), kThreadWaitTimedOut);
  EXPECT_EQ(thread.Wait(0), kThreadWaitTimedOut);
  EXPECT_EQ(thread.LockCount(), 0u);
  release = true;
  thread.Join();  // the body reads `release`, which ends with this test
}

// A thread holding its wake lock twice must still release it wholly while it sleeps, or
// the waker would block on the lock forever; afterwards it holds it at no level.
TEST_F(RunnerThreadTest, ANestedWakeLockIsReleasedForTheSleepAndNotHeldAfterIt) {
  struct Shared {
    RunnerThread* record;
    std::atomic<int> waitResult{-2};
    std::atomic<uint32_t> countAfter{99};
  } shared{&thread};
  auto body = [](void* argument) -> int64_t {
    auto* s = static_cast<Shared*>(argument);
    s->record->Lock();
    s->record->Lock();
    s->waitResult = s->record->Wait(-1);
    s->countAfter = s->record->LockCount();
    return 0;
  };
  ASSERT_TRUE(thread.Start(body, &shared, "", kThreadPriorityNormal));
  SpinUntil([&] { return thread.IsWaiting(); });
  thread.Wake();
  thread.Join();
  EXPECT_EQ(shared.waitResult.load(), kThreadWaitWoken);
  EXPECT_EQ(shared.countAfter.load(), 0u);
  thread.Lock();  // free: this would block if the body still held it
  EXPECT_EQ(thread.LockCount(), 1u);
  thread.Unlock();
}

// A wake while nobody waits is lost: the later wait runs to its time-out.
TEST_F(RunnerThreadTest, AWakeWhileNotWaitingIsLost) {
  std::atomic<bool> release{false};
  ASSERT_TRUE(thread.Start(WaitForRelease, &release, "", kThreadPriorityNormal));
  EXPECT_FALSE(thread.IsWaiting());
  thread.Wake();
  EXPECT_EQ(thread.Wait(20000), kThreadWaitTimedOut);
  release = true;
  thread.Join();  // the body reads `release`, which ends with this test
}

TEST_F(RunnerThreadTest, ARefusedThreadIsReportedWithTheSystemError) {
  RunnerThread_SetCreateFunction(RefuseThread);
  EXPECT_FALSE(thread.Start(ReturnSeven, nullptr, "Refused", kThreadPriorityNormal));
  EXPECT_EQ(thread.LastError(), uint32_t(EAGAIN));
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(thread.Wait(1000), kThreadWaitFailed);
  thread.Wake();  // no wake lock: nothing to do
  thread.Join();  // no thread: returns at once
  // The record can be started again once the system allows it.
  RunnerThread_SetCreateFunction(nullptr);
  ASSERT_TRUE(thread.Start(ReturnSeven, nullptr, "", kThreadPriorityNormal));
  thread.Join();
  EXPECT_EQ(thread.Result(), 7);
}

// Priorities apply where the system permits; a refusal never fails the start.
TEST_F(RunnerThreadTest, PriorityKindsSetTheThreadsNiceWherePermitted) {
  const int processNice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
  struct Case { int kind; int expectedNice; };  // expectedNice < -20: not checked
  const Case cases[] = {
      {kThreadPriorityBelowNormal, std::min(processNice + 5, 19)},
      {kThreadPriorityNormal, processNice},
      {kThreadPriorityTimeCritical, -100},
      {7, processNice},  // unknown kind: left as inherited
  };
  for (const Case& c : cases) {
    NiceProbe probe;
    RunnerThread record;
    ASSERT_TRUE(record.Start(RecordOwnNice, &probe, "", c.kind)) << c.kind;
    record.Join();
    if (c.expectedNice >= -20) {
      EXPECT_EQ(probe.nice.load(), c.expectedNice) << c.kind;
    }
    record.Release();
  }
}

TEST(ThreadHardwareConcurrency, ReportsAtLeastOneThread) { EXPECT_GE(Thread_HardwareConcurrency(), 1); }

// Several runner threads bump a plain counter under one mutex, taking it twice (it is
// re-entrant); a lost update would show as a short total.
TEST(RunnerMutex, ExcludesOtherThreadsAndIsReentrant) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 20000;
  struct Shared {
    Mutex mutex;
    int64_t counter = 0;
  } shared;
  shared.mutex.Init("DsMutex");
  auto body = [](void* argument) -> int64_t {
    auto* s = static_cast<Shared*>(argument);
    for (int i = 0; i < kRounds; ++i) {
      EXPECT_TRUE(s->mutex.Lock());
      MutexLock nested(s->mutex);
      const int64_t seen = s->counter;
      sched_yield();
      s->counter = seen + 1;
      s->mutex.Unlock();
    }
    return 0;
  };
  std::vector<std::unique_ptr<RunnerThread>> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.push_back(std::make_unique<RunnerThread>());
    ASSERT_TRUE(threads.back()->Start(body, &shared, "JobWorker", kThreadPriorityNormal));
  }
  for (auto& each : threads) {
    each->Join();
    each->Release();
  }
  EXPECT_EQ(shared.counter, int64_t(kThreads) * kRounds);
  shared.mutex.Destroy();
  EXPECT_FALSE(shared.mutex.IsCreated());
}

TEST(RunnerMutex, CreateAnswersTheRecordAndDestroyAllowsAnotherCreate) {
  Mutex mutex;
  EXPECT_FALSE(mutex.IsCreated());
  EXPECT_EQ(mutex.Create("TermMutex"), &mutex);
  EXPECT_TRUE(mutex.Lock());
  mutex.Unlock();
  mutex.Destroy();
  mutex.Init("TermMutex");
  EXPECT_TRUE(mutex.Lock());
  mutex.Unlock();
  mutex.Destroy();
}

}  // namespace
