// The "GC Thread": destroys the dead objects a finished pass hands it.
//
// The main thread and the thread own the release batch in turns, by two counters: the
// main thread fills the batch and advances `requested`; the batch is destroyed and
// `done` advanced. While done < requested the batch (its dead objects, array holders,
// slot list and recycle lists) belongs to whoever destroys it; otherwise it is the main
// thread's, which first finishes it (GC_FinishReleaseBatch: releases the strings and
// arrays the dead objects held) before it hands over the next one.
//
// Who destroys a handed batch is decided by a third counter, `claimed`: the thread
// normally claims it as soon as it wakes. When the main thread must have the batch
// finished (the next sweep needs it) and the thread has not claimed it yet (it was not
// scheduled, or it is held), the main thread claims it and destroys it itself instead of
// waiting for a thread that may not run for a while; a batch the thread has claimed is
// waited for. Either way the main thread stops making garbage until the batch is done,
// which is what keeps memory bounded when the thread falls behind. A budgeted step does
// not wait that long: a batch the thread has left unclaimed since the step before the
// last (it is woken at once when it has a core, so it has none), the step claims and
// destroys a slice of, within its budget, and the next steps go on with it.
//
// Between rounds the thread sleeps an adaptive time that follows 70 % of what is left of
// the frame and never exceeds 40 ms; a new batch or a stop request wakes it early, so the
// main thread never waits a whole sleep for it.
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "runner/value/gc.h"
#include "runner/value/gc_internal.h"
#include "runner/value/gc_release_batch.h"

namespace {

constexpr int64_t kLongestRoundMicroseconds = 40000;
constexpr double kSleepShareOfRemaining = 0.7;
constexpr double kSleepEstimateFactor = 0.02;
// Steps a handed batch may wait for the thread before budgeted steps destroy it.
constexpr int64_t kStepsBeforeTheMainThreadHelps = 2;
// Objects destroyed between two looks at the clock in a main-thread slice.
constexpr int32_t kObjectsBetweenClockChecks = 64;

struct GCThreadRecord {
  std::thread thread;
  std::atomic<bool> stop{false};
  std::mutex termMutex;              // "TermMutex": guards the waits on the counters
  std::condition_variable wake;      // the thread sleeps on it between rounds
  std::condition_variable finished;  // the main thread waits on it for `done`
};

// Made on start and deleted on stop; never a static object, so a thread still running at
// process exit does not outlive the mutex it sleeps on.
GCThreadRecord* g_Thread = nullptr;
std::atomic<uint32_t> g_Requested{0};
std::atomic<uint32_t> g_Claimed{0};
std::atomic<uint32_t> g_Done{0};
// While set the thread claims no batch; one it has claimed already it still finishes.
std::atomic<bool> g_Held{false};
uint32_t g_Finished = 0;  // main thread: batches finished by GC_FinishReleaseBatch
int64_t g_BatchesDestroyedOnMainThread = 0;  // main thread: batches it claimed itself
ReleaseBatch g_Batch;
std::atomic<int64_t> g_CollectionTime{0};
int64_t g_HandedAtStep = 0;  // main thread: the step that handed the outstanding batch
// Main thread: it claimed the outstanding batch and destroys it in slices; the next of
// the batch's dead objects it destroys.
bool g_MainDestroying = false;
int32_t g_MainDestroyNext = 0;

bool HasWork() { return g_Done.load(std::memory_order_acquire) != g_Requested.load(std::memory_order_acquire); }

bool Claimable() { return g_Claimed.load(std::memory_order_acquire) != g_Requested.load(std::memory_order_acquire); }

// One batch is outstanding at a time, so claimed is requested - 1 while it is unclaimed;
// the exchange lets exactly one of the two threads destroy it.
bool ClaimBatch() {
  uint32_t claimed = g_Claimed.load(std::memory_order_acquire);
  if (claimed == g_Requested.load(std::memory_order_acquire)) return false;
  return g_Claimed.compare_exchange_strong(claimed, claimed + 1, std::memory_order_acq_rel);
}

bool ThreadMayClaim() { return !g_Held.load(std::memory_order_acquire) && Claimable(); }

// One handed batch: the array holders of the previous batch first (their deferred
// elements were released by the main thread since), then the dead objects. A plain
// record keeps its small property table: the record goes back to its free list and the
// next struct of its kind reuses both, so neither thread calls the memory manager for it.
void DestroyBatchObjects(int32_t from, int32_t to) {
  constexpr int32_t kPrefetchDistance = 8;
  BkObjectBase** dead = g_Batch.dead;
  for (int32_t i = from; i < to; ++i) {
    if (i + kPrefetchDistance < to) __builtin_prefetch(dead[i + kPrefetchDistance]);
    BkObjectBase_ReleaseOnCollectorThread(dead[i], true, g_Batch);
  }
}

void DestroyHandedBatch() {
  ReleaseBatch_DestroyArrayHolders(g_Batch);
  DestroyBatchObjects(0, g_Batch.handedCount);
}

void MarkBatchDone(GCThreadRecord* record) {
  if (!record) {
    g_Done.fetch_add(1, std::memory_order_release);
    return;
  }
  {
    std::lock_guard lock(record->termMutex);
    g_Done.fetch_add(1, std::memory_order_release);
  }
  record->finished.notify_all();
}

// The round's sleep: from the second round on, the round may last until a deadline one
// frame (or one work interval, at most 40 ms) after its start; the sleep estimate follows
// 70 % of what remains, slowly upward and at once downward.
struct SleepPlanner {
  bool firstRound = true;
  bool haveEstimate = false;
  double estimate = 0.0;
  int64_t previousStart = 0;

  // Answers the deadline of this round, -1 on the first round.
  int64_t Deadline(int64_t now, bool hasWork) const {
    if (firstRound) return -1;
    const int32_t fps = std::max(1, static_cast<int32_t>(GC_GameSpeedFps()));
    const int64_t frame = 1000000 / fps;
    const int64_t interval = hasWork ? now - previousStart : frame;
    return now + std::min({interval, frame, kLongestRoundMicroseconds});
  }

  int64_t NextSleep(int64_t now, int64_t deadline) {
    const double remaining = static_cast<double>(deadline - now);
    if (!haveEstimate) {
      estimate = 0.0;
      haveEstimate = true;
    } else if (kSleepShareOfRemaining * remaining < estimate) {
      estimate = kSleepShareOfRemaining * remaining;
    } else {
      estimate += kSleepEstimateFactor * (remaining - estimate);
    }
    estimate = std::max(estimate, 0.0);
    return static_cast<int64_t>(estimate);
  }
};

// Main thread: the rest of a batch it claimed and destroys in slices, and the batch done.
void FinishMainThreadDestruction() {
  DestroyBatchObjects(g_MainDestroyNext, g_Batch.handedCount);
  g_MainDestroying = false;
  g_MainDestroyNext = 0;
  MarkBatchDone(g_Thread);
  ++g_BatchesDestroyedOnMainThread;
}

int GC_ThreadMain(GCThreadRecord* record) {
  SleepPlanner planner;
  while (!record->stop.load(std::memory_order_acquire)) {
    const int64_t now = GC_Microseconds();
    const bool hasWork = ThreadMayClaim() && ClaimBatch();
    const int64_t deadline = planner.Deadline(now, hasWork);
    if (hasWork) {
      DestroyHandedBatch();
      MarkBatchDone(record);
    }
    // Rounds without a batch keep the last batch's time: an idle round would report ~0.
    if (hasWork) g_CollectionTime.store(GC_Microseconds() - now, std::memory_order_relaxed);
    if (deadline >= 0) {
      const int64_t sleep = planner.NextSleep(now, deadline);
      std::unique_lock lock(record->termMutex);
      record->wake.wait_for(lock, std::chrono::microseconds(sleep),
                            [record] { return record->stop.load(std::memory_order_acquire) || ThreadMayClaim(); });
    }
    planner.previousStart = now;
    planner.firstRound = false;
  }
  return 0;
}

}  // namespace

void GC_StartThread() {
  if (g_Thread) return;
  g_Held.store(false, std::memory_order_release);
  g_Thread = new GCThreadRecord();
  g_Thread->thread = std::thread(GC_ThreadMain, g_Thread);
  // Named here rather than by the thread itself, so the name is there once Start returns.
  pthread_setname_np(g_Thread->thread.native_handle(), "GC Thread");
  // Normal priority, but a batch thread: waking it for a batch must not take the core
  // from the main thread, which has the rest of its frame to run. Where the scheduler
  // has no such class the thread stays as it is.
  const sched_param normal{};
  pthread_setschedparam(g_Thread->thread.native_handle(), SCHED_BATCH, &normal);
}

void GC_StopThread() {
  if (!g_Thread) return;
  {
    std::lock_guard lock(g_Thread->termMutex);
    g_Thread->stop.store(true, std::memory_order_release);
  }
  g_Thread->wake.notify_all();
  g_Thread->thread.join();
  delete g_Thread;
  g_Thread = nullptr;
  // A batch handed just before the stop is destroyed here instead (the thread finishes
  // one it claimed before it looks at the stop flag).
  if (g_MainDestroying) {
    FinishMainThreadDestruction();
  } else if (ClaimBatch()) {
    DestroyHandedBatch();
    MarkBatchDone(nullptr);
  }
}

void GC_HoldThread(bool held) {
  g_Held.store(held, std::memory_order_release);
  if (held || !g_Thread) return;
  { std::lock_guard lock(g_Thread->termMutex); }  // no lost wake-up between its test and its wait
  g_Thread->wake.notify_all();
}

bool GC_IsThreadRunning() { return g_Thread != nullptr; }

bool GC_ThreadIdle() { return !HasWork(); }

bool GC_BatchOutstanding() { return g_Finished != g_Requested.load(std::memory_order_relaxed); }

void GC_WaitForCollectorThread() {
  if (!HasWork()) return;
  if (g_MainDestroying) {
    FinishMainThreadDestruction();
    return;
  }
  // Not claimed yet: destroying it here is never slower than waking a thread that may
  // not get a core soon.
  if (ClaimBatch()) {
    DestroyHandedBatch();
    MarkBatchDone(g_Thread);
    ++g_BatchesDestroyedOnMainThread;
    return;
  }
  std::unique_lock lock(g_Thread->termMutex);
  g_Thread->finished.wait(lock, [] { return !HasWork(); });
}

int64_t GC_BatchesDestroyedOnMainThread() { return g_BatchesDestroyedOnMainThread; }

bool GC_DestroyBatchSlice(int64_t deadline, int64_t quota) {
  if (!HasWork()) return true;
  if (!g_MainDestroying) {
    if (g_GCCollector.stepNumber - g_HandedAtStep < kStepsBeforeTheMainThreadHelps) return false;
    if (!ClaimBatch()) return false;  // the thread has it after all: it is waited for
    g_MainDestroying = true;
    g_MainDestroyNext = 0;
    ReleaseBatch_DestroyArrayHolders(g_Batch);
  }
  int64_t destroyed = 0;
  while (g_MainDestroyNext < g_Batch.handedCount) {
    const int32_t end = std::min(g_Batch.handedCount, g_MainDestroyNext + kObjectsBetweenClockChecks);
    DestroyBatchObjects(g_MainDestroyNext, end);
    destroyed += end - g_MainDestroyNext;
    g_MainDestroyNext = end;
    if (destroyed >= quota && g_MainDestroyNext < g_Batch.handedCount && GC_Microseconds() > deadline) return false;
  }
  FinishMainThreadDestruction();
  return true;
}

void GC_HandOverBatch() {
  if (g_Batch.deadCount == 0 && g_Batch.arrayCount == 0) {
    g_CollectionTime.store(0, std::memory_order_relaxed);
    return;
  }
  g_Batch.handedCount = g_Batch.deadCount;
  g_HandedAtStep = g_GCCollector.stepNumber;
  if (!g_Thread) {
    g_Requested.fetch_add(1, std::memory_order_release);
    return;
  }
  // Without the thread's mutex: a thread preempted while it holds it would stall the
  // main thread here. A wake-up that slips between the thread's test and its wait is
  // lost; the thread then takes the batch after its sleep, and a step that needs the
  // batch before that destroys it itself (GC_DestroyBatchSlice, GC_WaitForCollectorThread).
  g_Requested.fetch_add(1, std::memory_order_seq_cst);
  g_Thread->wake.notify_all();
}

void GC_FinishReleaseBatch() {
  GC_WaitForCollectorThread();
  ReleaseBatch_Finish(g_Batch);
  g_Batch.handedCount = 0;
  g_Finished = g_Requested.load(std::memory_order_relaxed);
}

void GC_DestroyPendingArrayHolders() {
  GC_WaitForCollectorThread();
  ReleaseBatch_DestroyArrayHolders(g_Batch);
}

ReleaseBatch& GC_ReleaseBatch() { return g_Batch; }

int64_t GC_CollectionTime() { return g_CollectionTime.load(std::memory_order_relaxed); }

// Teardown: nothing is pending (the caller finished the batch); only the lists' storage.
void GC_FreeReleaseBatchStorage() { ReleaseBatch_FreeStorage(g_Batch); }
