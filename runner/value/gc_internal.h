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
  // Dead list, filled by the sweep and consumed in the same step.
  BkObjectBase** dead = nullptr;
  int32_t deadCount = 0;
  int32_t deadCapacity = 0;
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
};
extern GCPass g_GCPass;

// Frees the pass's own storage and returns it to the idle state (teardown).
void GCPass_Reset();
// Sweep of the pass: steps from the scan of the swept range to the hand-over of the dead
// objects. Answers false when "@@Dispose@@" members ran (the pass stops there).
bool GCPass_Sweep(int32_t generation, bool unbudgeted);
// Promotion of the remembered sets and the compaction of the table that promotes the
// survivors; then the statistics of record G.
void GCPass_PromoteAndCompact(int32_t generation);
// `continued`: the pass spanned several steps (its age is then not known).
void GCPass_UpdateStatistics(int32_t generation, int32_t frameNumber, int32_t touched, bool continued);

// The garbage allowance (gc_pacing.cpp): a pass notes the table's count at its start, a
// budgeted step that finds the allowance overdrawn finishes the pass at once, and the
// sweep records the live set the pass found.
void GCPacing_PassStarted();
bool GCPacing_Overdrawn();
void GCPacing_PassSwept(int32_t liveBeforeSweep);
void GCPacing_Reset();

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
// Main thread: the dead objects collected so far this pass go to the thread (one
// increment of the requested counter). With nothing to hand, the collection time is 0.
void GC_HandOverBatch();
// Destroys the array holders waiting in the batch on the calling thread (thread idle).
void GC_DestroyPendingArrayHolders();
// Microseconds of the thread's last round.
int64_t GC_CollectionTime();
// Teardown, after the last batch was finished: the batch's own lists.
void GC_FreeReleaseBatchStorage();
