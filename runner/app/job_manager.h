// The job manager: short background jobs (image decoding, file loads, unzipping) on a
// pool of worker threads, and jobs that must run on the main thread in the time left at
// the end of a frame.
//
// The pool has max(hardware threads - 2, 1) workers. A worker's thread starts with the
// first job pushed to it, waits while it has nothing to do and stops by itself after 10
// seconds without work; the main thread (the frame wait) or the next push to it reaps
// the stopped thread, and a later push starts a new one. So an idle game keeps no pool
// threads. One more worker has no thread at all: its jobs run only inside
// RunMainThreadJobs.
//
// Task tokens group jobs: a token lives while anything holds a reference to it (its
// creator, and every job pushed holding it), and a job may name tokens it depends on, so
// that it runs only once every one of them is gone.
//
// Locks, always taken in this order when more than one is held: a worker's wake lock,
// then its "JobWorker" mutex, then the manager's "JobManager" mutex (briefly, for token
// lookups). The wake lock belongs to the worker rather than to its thread record, so it
// outlives thread restarts: a pusher holds it while it queues the job and wakes the
// worker, and the worker holds it from its empty-queue check until its wait begins, so
// no wake-up is lost. Job functions run with no job-manager lock held and may push jobs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "runner/value/int_hash_map.h"
#include "runner/base/runner_mutex.h"

class RunnerThread;
class JobManager;

using JobFunction = void (*)(void* argument);

// Made per push, freed after it has run.
struct Job {
  int64_t id = -1;
  JobFunction function = nullptr;
  intptr_t tag = 0;  // stored, never read
  void* argument = nullptr;
  int32_t heldToken = -1;
  int32_t* dependencies = nullptr;
  int32_t dependencyCount = 0;
};

enum JobWorkerState : int32_t {
  WorkerStopped = 0,   // no thread running
  WorkerBusy = 1,
  WorkerIdle = 2,      // the thread waits for work
  WorkerStopping = 3,  // idle too long; its thread was told to stop
  WorkerExited = 4,    // the thread body has returned; to be reaped
};

// A worker stops its thread after this long without work (microseconds).
constexpr int64_t kJobWorkerIdleStop = 10'000'000;

class JobWorker {
 public:
  // Index 0 to count - 1 for pool workers; -1 (and not threaded) for the main-thread one.
  JobWorker(JobManager* manager, int32_t index, bool threaded);
  // Stops and joins the thread; queued jobs are dropped without running.
  ~JobWorker();
  JobWorker(const JobWorker&) = delete;
  JobWorker& operator=(const JobWorker&) = delete;

  // Queues a job; its id, or -1 for a null function. Starts the thread when it is stopped.
  int64_t AddJob(JobFunction function, intptr_t tag, void* argument, int32_t heldToken, const int32_t* dependencies,
                 int32_t dependencyCount);
  // One turn of the worker: a job when one can run, otherwise the idle bookkeeping and,
  // on a thread, a wait for work.
  void Step();
  // Runs the first runnable job; true when a job ran or none was queued, false when every
  // queued job waits on a dependency.
  bool RunNextJob();
  // The body of each pool thread.
  static int64_t ThreadMain(void* worker);
  // Joins an exited thread and marks the worker stopped (the main thread's reaping).
  void ReapIfExited();
  // Wakes a waiting thread so that it looks at its queue and its idle time again.
  void Wake();

  int32_t Index() const { return index_; }
  bool Threaded() const { return threaded_; }
  int32_t Queued() const { return queued_.load(std::memory_order_acquire); }
  JobWorkerState State() const { return static_cast<JobWorkerState>(state_.load(std::memory_order_acquire)); }
  int64_t CurrentJob() const { return currentJob_.load(std::memory_order_acquire); }
  int32_t Capacity() const { return capacity_; }
  int32_t HighWaterMark() const { return highWater_; }
  // Whether a thread record exists (started and not yet reaped).
  bool HasThread() const;
  // How many threads this worker has started.
  int32_t ThreadsStarted() const { return threadsStarted_.load(std::memory_order_acquire); }

 private:
  void PushLocked(Job* job);
  void StartThreadLocked();
  void ReapThreadLocked();
  void RequestStop();

  JobManager* manager_;
  bool threaded_;
  RunnerThread* thread_ = nullptr;
  Job** ring_ = nullptr;
  int32_t read_ = 0;
  int32_t write_ = 0;
  std::atomic<int32_t> queued_{0};
  int32_t capacity_ = 8;
  int32_t highWater_ = 0;
  int32_t index_;
  std::atomic<int32_t> state_{WorkerStopped};
  std::atomic<int64_t> currentJob_{-1};
  mutable Mutex mutex_;  // "JobWorker": the ring and the thread record
  int64_t idleSince_ = -1;
  std::mutex wakeLock_;
  std::condition_variable wake_;
  std::atomic<bool> stopRequested_{false};
  std::atomic<int32_t> threadsStarted_{0};
};

class JobManager {
 public:
  JobManager() = default;
  // Stops every worker (test-owned managers; the runner's own lives for the process).
  ~JobManager();
  JobManager(const JobManager&) = delete;
  JobManager& operator=(const JobManager&) = delete;

  // Makes max(hardware threads - 2, 1) pool workers and the main-thread worker, resets
  // the token map and makes the mutex. `hardwareThreads` 0 asks the system.
  void Init(int32_t hardwareThreads = 0);
  // Follows Init; the workers start with their first jobs, so there is nothing to do.
  void Start() {}
  bool Initialised() const { return mainWorker_ != nullptr; }

  // Chooses a worker (the main-thread one when `mainThread` is set or there is no pool)
  // and queues the job; its id, or -1 when the function is null.
  int64_t PushJob(JobFunction function, intptr_t tag, void* argument, int32_t heldToken, const int32_t* dependencies,
                  int32_t dependencyCount, bool mainThread);

  // A new token with one reference.
  int32_t CreateTaskToken();
  void AcquireTaskToken(int32_t token);
  void ReleaseTaskToken(int32_t token);
  // Whether the token still has references (a job depending on it must wait).
  bool TokenAlive(int32_t token);

  // Runs main-thread jobs until the budget (microseconds) is spent, then reaps one pool
  // worker whose thread has exited; returns what is left of the budget (never negative).
  int64_t RunMainThreadJobs(int64_t budget);

  int32_t WorkerCount() const { return workerCount_; }
  JobWorker* Worker(int32_t index) const { return index >= 0 && index < workerCount_ ? workers_[index] : nullptr; }
  JobWorker* MainThreadWorker() const { return mainWorker_; }

 private:
  JobWorker* ChooseWorker() const;

  JobWorker** workers_ = nullptr;
  int32_t workerCount_ = 0;
  JobWorker* mainWorker_ = nullptr;
  std::atomic<int32_t> nextToken_{0};
  IntHashMap tokens_{8};  // token -> reference count
  Mutex mutex_;           // "JobManager": the token map
};

// The runner's one job manager, made (and its workers started) by the start-up step
// "Create Error Form" the first time; it lives until the process ends.
JobManager& JobManager_Global();
void JobManager_StartGlobal();
// The frame wait's hook: the global manager's main-thread jobs within the budget.
int64_t JobManager_RunMainThreadJobsHook(int64_t budget);
