#include "runner/app/runner_thread.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

// The wake lock is re-entrant, so that a body can hold it around its own checks and
// still call Wait; the condition variable only releases one level of it, hence Wait's
// reduction to one level before it sleeps. The condition variable runs on the monotonic
// clock so that a change of the wall clock does not stretch a time-out.
struct RunnerThreadWakeLock {
  pthread_mutex_t section;
  pthread_cond_t condition;
  std::atomic<uint32_t> count{0};

  RunnerThreadWakeLock() {
    pthread_mutexattr_t mutexAttributes;
    pthread_mutexattr_init(&mutexAttributes);
    pthread_mutexattr_settype(&mutexAttributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&section, &mutexAttributes);
    pthread_mutexattr_destroy(&mutexAttributes);
    pthread_condattr_t conditionAttributes;
    pthread_condattr_init(&conditionAttributes);
    pthread_condattr_setclock(&conditionAttributes, CLOCK_MONOTONIC);
    pthread_cond_init(&condition, &conditionAttributes);
    pthread_condattr_destroy(&conditionAttributes);
  }
  ~RunnerThreadWakeLock() {
    pthread_cond_destroy(&condition);
    pthread_mutex_destroy(&section);
  }
};

namespace {

constexpr size_t kLongestThreadName = 15;  // the system keeps 16 bytes with the terminator
// Below normal is a few nice steps under the process; time critical is the lowest
// real-time priority, above every normal thread without starving the system's own.
constexpr int kBelowNormalNiceSteps = 5;
constexpr int kTimeCriticalNiceSteps = -10;
constexpr int kNicest = 19;

RunnerThreadCreateFunction g_CreateThread = pthread_create;

int ProcessNice() { return getpriority(PRIO_PROCESS, static_cast<id_t>(getpid())); }

// Changes the nice value of the calling thread (Linux keeps it per thread). Refusals
// (raising priority needs privilege) leave the thread as it is.
void SetOwnNice(int nice) { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), std::min(nice, kNicest)); }

void ApplyOwnPriority(int kind) {
  switch (kind) {
    case kThreadPriorityBelowNormal: SetOwnNice(ProcessNice() + kBelowNormalNiceSteps); break;
    case kThreadPriorityNormal: SetOwnNice(ProcessNice()); break;
    case kThreadPriorityTimeCritical: {
      sched_param parameters{};
      parameters.sched_priority = sched_get_priority_min(SCHED_RR);
      if (pthread_setschedparam(pthread_self(), SCHED_RR, &parameters) != 0) SetOwnNice(ProcessNice() + kTimeCriticalNiceSteps);
      break;
    }
    default: break;
  }
}

void NameThread(pthread_t handle, const char* name) {
  if (name == nullptr || name[0] == '\0') return;
  char shortName[kLongestThreadName + 1] = {};
  std::strncpy(shortName, name, kLongestThreadName);
  pthread_setname_np(handle, shortName);
}

timespec DeadlineAfter(int milliseconds) {
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += milliseconds / 1000;
  deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  return deadline;
}

}  // namespace

void* RunnerThread_Entry(void* record) {
  auto* thread = static_cast<RunnerThread*>(record);
  ApplyOwnPriority(thread->priorityKind_);
  const int64_t result = thread->body_(thread->passRecord_ ? thread : thread->argument_);
  thread->result_ = result;
  thread->running_.store(false, std::memory_order_release);
  return reinterpret_cast<void*>(static_cast<intptr_t>(result));
}

RunnerThread::~RunnerThread() { Release(); }

bool RunnerThread::Start(RunnerThreadBody body, void* argument, const char* name, int priorityKind) {
  argument_ = argument;
  body_ = body;
  priorityKind_ = priorityKind;
  stop_.store(false, std::memory_order_relaxed);
  running_.store(true, std::memory_order_relaxed);
  // Made before the thread, not after: its body may wait or be woken at once.
  if (wakeLock_ == nullptr) wakeLock_ = new RunnerThreadWakeLock();
  const int error = g_CreateThread(&handle_, nullptr, RunnerThread_Entry, this);
  if (error != 0) {
    lastError_ = static_cast<uint32_t>(error);
    running_.store(false, std::memory_order_relaxed);
    delete wakeLock_;
    wakeLock_ = nullptr;
    return false;
  }
  hasHandle_ = true;
  // Named here rather than by the thread itself, so the name is there once Start returns.
  NameThread(handle_, name);
  return true;
}

void RunnerThread::Lock() {
  if (wakeLock_ == nullptr) return;
  pthread_mutex_lock(&wakeLock_->section);
  wakeLock_->count.fetch_add(1, std::memory_order_relaxed);
}

void RunnerThread::Unlock() {
  if (wakeLock_ == nullptr) return;
  wakeLock_->count.fetch_sub(1, std::memory_order_relaxed);
  pthread_mutex_unlock(&wakeLock_->section);
}

uint32_t RunnerThread::LockCount() const {
  return wakeLock_ ? wakeLock_->count.load(std::memory_order_relaxed) : 0;
}

int RunnerThread_TimeoutMilliseconds(int timeoutMicroseconds) {
  return timeoutMicroseconds < 0 ? -1 : timeoutMicroseconds / 1000;
}

int RunnerThread::Wait(int timeoutMicroseconds) {
  if (wakeLock_ == nullptr) return kThreadWaitFailed;
  const int milliseconds = RunnerThread_TimeoutMilliseconds(timeoutMicroseconds);
  const timespec deadline = DeadlineAfter(std::max(milliseconds, 0));
  Lock();
  while (wakeLock_->count.load(std::memory_order_relaxed) > 1) Unlock();
  waiting_.store(true, std::memory_order_release);
  int result = kThreadWaitWoken;
  // Wake clears the waiting flag, so a return of the condition variable with the flag
  // still set is spurious and the sleep goes on to the same deadline.
  while (waiting_.load(std::memory_order_acquire)) {
    const int error = milliseconds < 0 ? pthread_cond_wait(&wakeLock_->condition, &wakeLock_->section)
                                       : pthread_cond_timedwait(&wakeLock_->condition, &wakeLock_->section, &deadline);
    if (error == 0) continue;
    if (error == ETIMEDOUT) {
      // A wake that came after the time-out passed but before the lock was back counts.
      result = waiting_.load(std::memory_order_acquire) ? kThreadWaitTimedOut : kThreadWaitWoken;
    } else {
      result = kThreadWaitFailed;
    }
    break;
  }
  waiting_.store(false, std::memory_order_release);
  Unlock();
  return result;
}

void RunnerThread::Wake() {
  if (wakeLock_ == nullptr) return;
  Lock();
  if (waiting_.exchange(false, std::memory_order_acq_rel)) pthread_cond_signal(&wakeLock_->condition);
  Unlock();
}

void RunnerThread::RequestStop() {
  if (wakeLock_ == nullptr) {
    stop_.store(true, std::memory_order_release);
    return;
  }
  Lock();
  stop_.store(true, std::memory_order_release);
  Wake();
  Unlock();
}

void RunnerThread::Join() {
  if (!hasHandle_) return;
  void* exitValue = nullptr;
  if (pthread_join(handle_, &exitValue) == 0) hasHandle_ = false;
}

void RunnerThread::Release() {
  if (hasHandle_) {
    pthread_detach(handle_);
    hasHandle_ = false;
  }
  delete wakeLock_;
  wakeLock_ = nullptr;
}

int Thread_HardwareConcurrency() {
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<int>(count) : 1;
}

void RunnerThread_SetCreateFunction(RunnerThreadCreateFunction create) {
  g_CreateThread = create != nullptr ? create : pthread_create;
}
