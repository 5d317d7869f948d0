// JobManager: the pool, the choice of a worker for each job, task tokens and the
// main-thread jobs of the frame wait (see job_manager.h).
#include "runner/app/job_manager.h"

#include <algorithm>
#include <cstdlib>

#include "runner/base/timing.h"
#include "runner/app/frame_timing.h"
#include "runner/app/runner_thread.h"
#include "runner/base/runtime_error.h"

namespace {

constexpr int32_t kReservedHardwareThreads = 2;  // the main thread and the system
constexpr int32_t kMaxProbes = 8;

}  // namespace

JobManager::~JobManager() {
  for (int32_t i = 0; i < workerCount_; ++i) delete workers_[i];
  delete[] workers_;
  delete mainWorker_;
  if (mutex_.IsCreated()) mutex_.Destroy();
}

void JobManager::Init(int32_t hardwareThreads) {
  if (hardwareThreads <= 0) hardwareThreads = Thread_HardwareConcurrency();
  workerCount_ = std::max(hardwareThreads - kReservedHardwareThreads, 1);
  workers_ = new JobWorker*[static_cast<size_t>(workerCount_)];
  for (int32_t i = 0; i < workerCount_; ++i) workers_[i] = new JobWorker(this, i, true);
  mainWorker_ = new JobWorker(this, -1, false);
  tokens_.Clear();
  mutex_.Create("JobManager");
}

JobWorker* JobManager::ChooseWorker() const {
  const int32_t probes = std::min(workerCount_, kMaxProbes);
  const bool random = workerCount_ > kMaxProbes;
  JobWorker* fewest = nullptr;
  for (int32_t p = 0; p < probes; ++p) {
    JobWorker* worker = workers_[random ? std::rand() % workerCount_ : p];
    const int32_t queued = worker->Queued();
    if (queued == 0 && worker->State() == WorkerIdle) return worker;
    if (!fewest || queued < fewest->Queued()) fewest = worker;
  }
  return fewest;
}

int64_t JobManager::PushJob(JobFunction function, intptr_t tag, void* argument, int32_t heldToken,
                            const int32_t* dependencies, int32_t dependencyCount, bool mainThread) {
  if (!function || !mainWorker_) return -1;
  JobWorker* worker = (workerCount_ == 0 || mainThread) ? mainWorker_ : ChooseWorker();
  return worker->AddJob(function, tag, argument, heldToken, dependencies, dependencyCount);
}

int32_t JobManager::CreateTaskToken() {
  MutexLock guard(mutex_);
  const int32_t token = nextToken_.fetch_add(1);
  if (nextToken_.load() < 0) nextToken_.store(0);
  tokens_.Insert(token, reinterpret_cast<void*>(uintptr_t{1}));
  return token;
}

void JobManager::AcquireTaskToken(int32_t token) {
  MutexLock guard(mutex_);
  IntHashMap::Slot* slot = tokens_.Find(token);
  if (!slot) {
    ShowRuntimeError("JobManager::AcquireTaskToken() - token %d doesn't exist\n", token);
    return;
  }
  ++slot->value;
}

void JobManager::ReleaseTaskToken(int32_t token) {
  MutexLock guard(mutex_);
  IntHashMap::Slot* slot = tokens_.Find(token);
  if (!slot) {
    ShowRuntimeError("JobManager::ReleaseTaskToken() - token %d doesn't exist\n", token);
    return;
  }
  const uint32_t count = static_cast<uint32_t>(slot->value);
  if (count == 1) {
    // The token is finished: jobs depending on it may run.
    tokens_.Remove(token);
  } else if (count == 0 || count > 0x80000000u) {
    ShowRuntimeError("JobManager::ReleaseTaskToken() - token %d has invalid refcount %d - have you missed an acquire?\n",
                     token, static_cast<int>(count - 1));
  } else {
    slot->value = count - 1;
  }
}

bool JobManager::TokenAlive(int32_t token) {
  MutexLock guard(mutex_);
  return tokens_.Find(token) != nullptr;
}

int64_t JobManager::RunMainThreadJobs(int64_t budget) {
  const int64_t deadline = Timing_Microseconds() + budget;
  if (!mainWorker_) return std::max<int64_t>(budget, 0);
  while (mainWorker_->Queued() > 0) {
    mainWorker_->Step();
    if (Timing_Microseconds() >= deadline) break;
  }
  // One pool worker per frame is looked at, in turn.
  if (workerCount_ > 0) {
    const int64_t tick = FramePacing_State().totalFrames;
    workers_[static_cast<int32_t>(tick % workerCount_)]->ReapIfExited();
  }
  return std::max<int64_t>(deadline - Timing_Microseconds(), 0);
}

JobManager& JobManager_Global() {
  // Made once and never destroyed: its worker threads may still be waiting at exit.
  static JobManager* manager = new JobManager;
  return *manager;
}

void JobManager_StartGlobal() {
  JobManager& manager = JobManager_Global();
  if (manager.Initialised()) return;
  manager.Init();
  manager.Start();
}

int64_t JobManager_RunMainThreadJobsHook(int64_t budget) { return JobManager_Global().RunMainThreadJobs(budget); }
