// Runner thread: every thread the runner starts (the collector, the job workers, the
// debugger, audio and HTTP threads) is one of these records. The caller owns the record,
// usually as a member of a larger object; it goes from not started to running (Start),
// back to not running when its body returns, and is cleaned up by Join then Release.
//
// Besides the system thread the record owns a wake lock: a re-entrant lock, a condition
// variable and a count of how deep the lock is held, so the thread can sleep until woken
// or until a time-out. A wake that comes while the thread is not waiting is lost, so a
// body checks its own state under the wake lock before it waits:
//
//   thread.Lock();
//   if (!thread.StopRequested() && !HaveWork()) thread.Wait(timeout);  // leaves the lock
//   else thread.Unlock();
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

// Priority kinds of Start; any other value leaves the system default.
enum RunnerThreadPriority : int {
  kThreadPriorityBelowNormal = 0,
  kThreadPriorityNormal = 1,
  kThreadPriorityTimeCritical = 2,
};

// Answers of RunnerThread::Wait.
enum RunnerThreadWaitResult : int {
  kThreadWaitWoken = 0,
  kThreadWaitTimedOut = 1,
  kThreadWaitFailed = -1,
};

using RunnerThreadBody = int64_t (*)(void* argument);

struct RunnerThreadWakeLock;

class RunnerThread {
 public:
  RunnerThread() = default;
  // Releases what Release would; join the thread first.
  ~RunnerThread();
  RunnerThread(const RunnerThread&) = delete;
  RunnerThread& operator=(const RunnerThread&) = delete;

  // Starts a system thread that runs body(argument), or body(this record) when the
  // pass-record flag is set. `name` (up to 15 bytes are kept) shows in debuggers and in
  // /proc; the priority is applied where the system permits and left as it is where not.
  // False when the system refused the thread: LastError() tells why.
  bool Start(RunnerThreadBody body, void* argument, const char* name, int priorityKind);

  // Enters the wake lock and counts up; counts down and leaves.
  void Lock();
  void Unlock();
  // Sleeps until Wake or the time-out (microseconds, truncated to whole milliseconds;
  // negative waits without limit). A wake lock held several levels deep by the caller is
  // reduced to one first, and afterwards it is held at no level.
  int Wait(int timeoutMicroseconds);
  // Wakes the thread when it sleeps in Wait; otherwise nothing.
  void Wake();
  // Waits without limit for the system thread to end.
  void Join();
  // Lets go of the system thread and deletes the wake lock.
  void Release();

  // The stop request a body's loop polls. Set under the wake lock, with a wake, so a body
  // that checked it under the lock before waiting cannot sleep through it.
  void RequestStop();
  bool StopRequested() const { return stop_.load(std::memory_order_acquire); }

  void SetPassRecord(bool passRecord) { passRecord_ = passRecord; }
  bool IsRunning() const { return running_.load(std::memory_order_acquire); }
  bool IsWaiting() const { return waiting_.load(std::memory_order_acquire); }
  // How many levels deep the wake lock is held now (0 before Start).
  uint32_t LockCount() const;
  // The system error of the last failed Start.
  uint32_t LastError() const { return lastError_; }
  // The body's result, once Join returned.
  int64_t Result() const { return result_; }

 private:
  friend void* RunnerThread_Entry(void* record);

  pthread_t handle_{};
  bool hasHandle_ = false;  // the record owns a system thread not yet joined or detached
  uint32_t lastError_ = 0;
  std::atomic<bool> running_{false};
  bool passRecord_ = false;
  void* argument_ = nullptr;
  RunnerThreadBody body_ = nullptr;
  int priorityKind_ = kThreadPriorityNormal;
  std::atomic<bool> waiting_{false};
  std::atomic<bool> stop_{false};
  int64_t result_ = 0;
  RunnerThreadWakeLock* wakeLock_ = nullptr;
};

// The start routine handed to the system: applies the priority, runs the body, clears the
// running flag and ends the thread with the body's result.
void* RunnerThread_Entry(void* record);

// A time-out of Wait in whole milliseconds; -1 for no limit.
int RunnerThread_TimeoutMilliseconds(int timeoutMicroseconds);

// The number of hardware threads the system reports (at least 1).
int Thread_HardwareConcurrency();

// The system call that creates threads. Fault tests replace it to see a refused thread;
// null restores pthread_create.
using RunnerThreadCreateFunction = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
void RunnerThread_SetCreateFunction(RunnerThreadCreateFunction create);
