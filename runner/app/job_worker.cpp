// JobWorker: one worker's job ring, its thread's life and the running of its jobs (see
// job_manager.h for the locking rules).
#include <chrono>
#include <cstring>
#include <thread>

#include "runner/base/timing.h"
#include "runner/app/job_manager.h"
#include "runner/app/runner_thread.h"
#include "runner/base/console.h"

namespace {

constexpr int32_t kInitialCapacity = 8;
constexpr int64_t kBlockedRetrySleep = 250;  // microseconds, when every queued job waits

std::atomic<int64_t> g_NextJobId{0};

}  // namespace

JobWorker::JobWorker(JobManager* manager, int32_t index, bool threaded)
    : manager_(manager), threaded_(threaded), capacity_(kInitialCapacity), index_(index) {
  ring_ = new Job*[static_cast<size_t>(capacity_)]();
  mutex_.Create("JobWorker");
}

JobWorker::~JobWorker() {
  RunnerThread* thread = nullptr;
  {
    std::lock_guard<std::mutex> wake(wakeLock_);
    MutexLock guard(mutex_);
    thread = thread_;
    thread_ = nullptr;
    if (thread) RequestStop();
  }
  // Joined without the locks: the body may need them to finish its turn.
  if (thread) {
    thread->Join();
    delete thread;
  }
  for (int32_t i = read_, n = 0; n < queued_.load(); i = (i + 1) % capacity_, ++n) {
    delete[] ring_[i]->dependencies;
    delete ring_[i];
  }
  delete[] ring_;
  mutex_.Destroy();
}

bool JobWorker::HasThread() const {
  MutexLock guard(mutex_);
  return thread_ != nullptr;
}

void JobWorker::PushLocked(Job* job) {
  const int32_t queued = queued_.load();
  if (queued >= capacity_ - 1) {
    const int32_t oldCapacity = capacity_;
    capacity_ = oldCapacity == 0 ? 2 : oldCapacity * 2;
    Job** grown = new Job*[static_cast<size_t>(capacity_)]();
    std::memcpy(grown, ring_, sizeof(Job*) * static_cast<size_t>(oldCapacity));
    delete[] ring_;
    ring_ = grown;
    // A wrapped ring: the entries at the start move to just after the old end.
    if (write_ < read_) {
      std::memcpy(ring_ + oldCapacity, ring_, sizeof(Job*) * static_cast<size_t>(write_));
      write_ += oldCapacity;
    }
  }
  ring_[write_] = job;
  write_ = (write_ + 1) % capacity_;
  const int32_t now = queued_.fetch_add(1) + 1;
  if (now > highWater_) highWater_ = now;
}

int64_t JobWorker::AddJob(JobFunction function, intptr_t tag, void* argument, int32_t heldToken,
                          const int32_t* dependencies, int32_t dependencyCount) {
  if (!function) return -1;
  // A missing token is reported (which may throw on the main thread) before anything is
  // made; the job keeps the token all the same.
  if (heldToken >= 0) manager_->AcquireTaskToken(heldToken);
  Job* job = new Job;
  job->id = g_NextJobId.fetch_add(1);
  job->function = function;
  job->tag = tag;
  job->argument = argument;
  job->heldToken = heldToken >= 0 ? heldToken : -1;
  if (dependencies && dependencyCount > 0) {
    job->dependencies = new int32_t[static_cast<size_t>(dependencyCount)];
    std::memcpy(job->dependencies, dependencies, sizeof(int32_t) * static_cast<size_t>(dependencyCount));
    job->dependencyCount = dependencyCount;
  }
  const int64_t id = job->id;  // the job may run and be freed once the locks are released

  std::unique_lock<std::mutex> wake;
  if (threaded_) {
    // A stopping thread is about to exit; it is reaped below once it has. The state is
    // checked again under the locks: the thread may have begun stopping meanwhile.
    for (;;) {
      while (State() == WorkerStopping) std::this_thread::yield();
      wake = std::unique_lock<std::mutex>(wakeLock_);
      if (State() != WorkerStopping) break;
      wake.unlock();
    }
  }
  MutexLock guard(mutex_);
  PushLocked(job);
  if (threaded_) {
    if (State() == WorkerExited) ReapThreadLocked();
    if (State() == WorkerIdle) {
      wake_.notify_one();
    } else if (State() == WorkerStopped) {
      StartThreadLocked();
    }
  }
  return id;
}

void JobWorker::StartThreadLocked() {
  if (thread_) {
    DebugConsole_Printf("Job worker thread %d being restarted incorrectly\n", index_);
    RequestStop();
    thread_->Join();
    delete thread_;
    thread_ = nullptr;
  }
  stopRequested_.store(false);
  thread_ = new RunnerThread;
  if (!thread_->Start(&JobWorker::ThreadMain, this, "Job Worker Thread", kThreadPriorityNormal)) {
    // The jobs stay queued; the next push tries again.
    delete thread_;
    thread_ = nullptr;
    return;
  }
  threadsStarted_.fetch_add(1);
  state_.store(WorkerBusy);
}

void JobWorker::ReapThreadLocked() {
  if (thread_) {
    thread_->Join();
    delete thread_;
    thread_ = nullptr;
  }
  state_.store(WorkerStopped);
}

void JobWorker::ReapIfExited() {
  if (!threaded_) return;
  std::unique_lock<std::mutex> wake(wakeLock_);
  MutexLock guard(mutex_);
  if (State() == WorkerExited) ReapThreadLocked();
}

void JobWorker::RequestStop() {
  // The caller holds the wake lock: the flag cannot change between the body's check and
  // its wait.
  stopRequested_.store(true);
  wake_.notify_all();
}

void JobWorker::Wake() {
  std::unique_lock<std::mutex> wake(wakeLock_);
  wake_.notify_all();
}

int64_t JobWorker::ThreadMain(void* argument) {
  auto* worker = static_cast<JobWorker*>(argument);
  while (!worker->stopRequested_.load()) worker->Step();
  worker->state_.store(WorkerExited);
  return 0;
}

void JobWorker::Step() {
  if (Queued() > 0) {
    state_.store(WorkerBusy);
    if (!RunNextJob() && threaded_) Timing_Sleep(kBlockedRetrySleep, false);
    return;
  }
  std::unique_lock<std::mutex> wake;
  if (threaded_) wake = std::unique_lock<std::mutex>(wakeLock_);
  mutex_.Lock();
  if (Queued() > 0 || stopRequested_.load()) {
    mutex_.Unlock();
    return;
  }
  const int64_t now = Timing_Microseconds();
  if (State() != WorkerIdle) {
    idleSince_ = now;
    state_.store(WorkerIdle);
  } else if (threaded_ && now - idleSince_ >= kJobWorkerIdleStop) {
    state_.store(WorkerStopping);
    RequestStop();
    mutex_.Unlock();
    return;
  }
  mutex_.Unlock();
  if (threaded_ && State() == WorkerIdle) wake_.wait_for(wake, std::chrono::microseconds(kJobWorkerIdleStop));
}

bool JobWorker::RunNextJob() {
  if (Queued() == 0) return true;
  mutex_.Lock();
  int32_t slot = -1;
  for (int32_t i = read_; i != write_; i = (i + 1) % capacity_) {
    const Job* job = ring_[i];
    bool runnable = true;
    for (int32_t d = 0; d < job->dependencyCount && runnable; ++d)
      runnable = !manager_->TokenAlive(job->dependencies[d]);
    if (runnable) {
      slot = i;
      break;
    }
  }
  if (slot < 0) {
    mutex_.Unlock();
    return false;
  }
  // The job at the read index takes the runnable job's slot (the order behind it may change).
  Job* job = ring_[slot];
  ring_[slot] = ring_[read_];
  ring_[read_] = nullptr;
  read_ = (read_ + 1) % capacity_;
  queued_.fetch_sub(1);
  mutex_.Unlock();

  currentJob_.store(job->id);
  job->function(job->argument);
  if (job->heldToken >= 0) manager_->ReleaseTaskToken(job->heldToken);
  currentJob_.store(-1);
  delete[] job->dependencies;
  delete job;
  return true;
}
