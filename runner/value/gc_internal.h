// What the collector's own files share: the step's switches, the state of the pass in
// progress, the table access the sweep and the compaction need, the thread handshake.
// Nothing outside runner/value/gc*.cpp includes this.
#pragma once

#include <cstdint>

#include "runner/value/gc.h"

// ---- Step state and switches (main thread) -------------------------------------------
struct GCCollector {
  GCPassState state = GC_PASS_IDLE;
  int32_t target = 0;                // generation the next automatic pass collects up to
  int32_t generationCollected = -1;  // by the last completed pass
  int32_t collectionFrame = 0;       // advanced by every completed pass
  bool enabled = true;
  bool forcedPending = false;
  bool threadWanted = true;
  bool headless = false;
  int64_t budget = 100;  // microseconds of marking per step
  bool lastStepCompleted = false;
  int64_t stepNumber = 0;  // advanced by every step
  // Objects the program registered between the last two steps: a budgeted step does at
  // least a multiple of this much sweeping or destroying, so the collector keeps ahead
  // of the program whatever the budget (see GCPacing_WorkQuota).
  int64_t registeredAtLastStep = 0;
  int64_t registeredSinceLastStep = 0;
};
extern GCCollector g_GCCollector;

// ---- The pass in progress -------------------------------------------------------------
struct GCPass {
  int32_t generation = 0;  // G
  int32_t sweptLow = 0;    // [sweptLow, sweptHigh): the index range the sweep scans
  int32_t sweptHigh = 0;
  int32_t maxAge = 0;
  bool threadInUse = false;  // dead objects of this pass go to the GC Thread
  // Mark bitmap: one bit per table entry, 64 entries a word (the Mark interface's form).
  uint64_t* markBitmap = nullptr;
  int32_t markBitmapWords = 0;
  // Growth estimate: how many objects a step marks before it may look at the clock.
  int32_t previousLiveCount = -1;
  float growthEstimate = 0.0f;
  // The sweep's progress: it may span several steps. Dead objects leave the table as the
  // sweep reaches them and wait in `dead` (array holders in `deadHolders`, which go
  // last) until the sweep ends and frees them or hands them to the thread together.
  int32_t sweepCursor = 0;         // the next table index the sweep looks at
  bool sweepingDisposers = false;  // the first walk: "@@Dispose@@" members only
  bool disposeRan = false;
  int32_t touchedAtSweep = 0;
  int32_t liveBeforeSweep = 0;
  BkObjectBase** dead = nullptr;
  int32_t deadCount = 0;
  int32_t deadCapacity = 0;
  BkObjectBase** deadHolders = nullptr;
  int32_t deadHolderCount = 0;
  int32_t deadHolderCapacity = 0;
  int32_t freedCount = 0;  // objects this pass frees, so far
  int32_t firstDeadIndex = -1;
  int32_t liveInRange = 0;
  // Timings in microseconds, for statistics and a debug overlay.
  int64_t passStart = 0;
  int64_t passStartOffset = 0;
  int64_t lastStepDuration = 0;
  int64_t scanTime = 0;
  int64_t disposeTime = 0;
  int64_t freeTime = 0;
  int64_t rememberedSetTime = 0;
  int64_t compactTime = 0;
  // The compaction walk's progress (it may span several steps): the next table index it
  // looks at, the end of its range, and the last entry it filled.
  int32_t compactNext = 0;
  int32_t compactHigh = 0;
  int32_t compactCursor = -1;
};
extern GCPass g_GCPass;

// Frees the pass's own storage and returns it to the idle state (teardown).
void GCPass_Reset();
// Sweep of the pass, in slices: GCPass_StartSweep once marking ended, then
// GCPass_SweepSlice until it answers done or disposed. A slice stops once it has handled
// `quota` dead objects and the deadline passed (never, unbudgeted). The last slice frees
// the dead objects, or hands them to the GC Thread when the pass uses it (`threadInUse`,
// set when marking ends: budgeted passes only).
enum GCSweepResult { GC_SWEEP_MORE, GC_SWEEP_DONE, GC_SWEEP_DISPOSED };
void GCPass_StartSweep();
GCSweepResult GCPass_SweepSlice(int32_t generation, bool unbudgeted, int64_t deadline, int64_t quota);
// The dead objects the sweep in progress took out of the table and has not freed or
// handed over yet.
int32_t GCPass_SweptNotFreed();
// Promotion of the remembered sets and the compaction of the table that promotes the
// survivors, in slices: GCPass_StartCompaction once the sweep ended, then
// GCPass_CompactSlice until it answers true (a slice stops on its deadline after a
// little work; never, unbudgeted). Then the statistics of record G.
void GCPass_StartCompaction(int32_t generation);
bool GCPass_CompactSlice(int32_t generation, bool unbudgeted, int64_t deadline);
// While a compaction walk is in progress: the generation the object has once the walk is
// over (one more for a survivor it has yet to reach and promote).
int32_t GCPass_GenerationAfterCompaction(const BkObjectBase* object);
// `continued`: the pass spanned several steps (its age is then not known).
void GCPass_UpdateStatistics(int32_t generation, int32_t frameNumber, int32_t touched, bool continued);

// The garbage allowance (gc_pacing.cpp): a pass notes the table's count at its start, a
// budgeted step that finds the allowance overdrawn finishes the pass at once, and the
// sweep records the live set the pass found.
void GCPacing_PassStarted();
bool GCPacing_Overdrawn();
void GCPacing_PassSwept(int32_t liveBeforeSweep);
void GCPacing_Reset();
// Dead objects a budgeted step sweeps or destroys at least, whatever its budget: twice
// what the program registered since the step before, so the collector gains on it.
int64_t GCPacing_WorkQuota();

// Appends the auxiliary instances that exist to the record's instance list, forced.
void GC_AppendAuxiliaryInstances(GCGeneration& record);

// Remembered sets are made on first use: the memory manager is not ready at static
// initialisation. Answers the record's set, made.
HashMap& GC_RememberedSet(GCGeneration& record);

// ---- Table access for the sweep and the compaction -----------------------------------
BkObjectBase** GCObjectTable_Entries();
// Occupancy bitmap, 64 entries a word; (capacity + 63) / 64 words.
const uint64_t* GCObjectTable_Occupancy();
int32_t GCObjectTable_OccupancyWords();
// Moves the object at `from` to the empty entry `to` and updates its index.
void GCObjectTable_Move(int32_t from, int32_t to);
// The free-range stack becomes the single range [first, last] (nothing when empty).
void GCObjectTable_ResetFreeRanges(int32_t first, int32_t last);
// No index below the floor is handed out while it is above 0 (the compaction walk's
// range); indices freed below it are not offered again until the walk's end resets the
// free ranges. When nothing above it is free the table grows.
void GCObjectTable_SetAllocationFloor(int32_t floor);
// Objects ever registered in the table (its allocation clock for the pacing).
int64_t GCObjectTable_RegisteredCount();
// Nulls the object's entries on the mark list (it is being freed while queued).
void GCMarkList_Forget(BkObjectBase* object);

// ---- Clock, frame and thread services -------------------------------------------------
struct GCFrameTiming {
  int64_t frameStart = 0;
  bool valid = false;
  int64_t workOffset = -1;
};
extern GCFrameTiming g_GCFrameTiming;
double GC_GameSpeedFps();
void GC_SleepMicroseconds(int64_t microseconds);
// Prints the thread-safety error with the text when not called on the main thread.
void GC_WarnIfNotMainThread(const char* text);

// Whether a batch was handed to the thread and not yet finished on the main thread.
bool GC_BatchOutstanding();
// Main thread, budgeted step: a batch the thread has left unclaimed since the step
// before the last is claimed and destroyed here, a slice at a time (at least `quota`
// objects, then until the deadline). Answers whether the batch is destroyed.
bool GC_DestroyBatchSlice(int64_t deadline, int64_t quota);
// Main thread: the dead objects collected so far this pass go to the thread (one
// increment of the requested counter). With nothing to hand, the collection time is 0.
void GC_HandOverBatch();
// Destroys the array holders waiting in the batch on the calling thread (thread idle).
void GC_DestroyPendingArrayHolders();
// Microseconds of the thread's last round.
int64_t GC_CollectionTime();
// Teardown, after the last batch was finished: the batch's own lists.
void GC_FreeReleaseBatchStorage();
