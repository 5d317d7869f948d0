// Garbage collector interface.
//
// Every collectable object (BkObjectBase and its classes) sits in an object table and in
// one of five generations, 0 youngest to 4 oldest. New objects enter generation 0 (4
// while the game data loads). A collection pass over generations 0..G marks from the
// roots of generation G, frees what it did not reach in the index range of those
// generations, and promotes survivors: a survivor below G - 1 gains one generation.
//
// Roots. A pass over 0..G starts from generation G's remembered set. The write barrier
// fills the remembered sets: a store of a younger object S into an older holder H puts S
// into its own generation's set and H into the sets of every generation strictly
// between, so a pass over young generations never walks the old ones, yet sees every
// young object an old one points at. The global object sits in generation 4's set and
// holds the root container ("@@ObjectContainer@@"), which holds the instances, shared
// prototypes and cached method values. The containers on the GC context stack and the
// runner's auxiliary instances are queued as roots too.
//
// When collection runs. Native code holds objects in C++ locals (compiled code's
// `zvk::Value` locals, builtins' temporaries, a struct being built) that no root
// reaches. Therefore a collection step runs only between frames (the frame loop calls
// GC_Step(-1) once per frame, outside any script) and from explicit calls
// (GC_CollectAll, GC_Step with a generation, tests). Never call them from inside a
// builtin, a script or a value operation: whatever that code holds in locals would be
// freed under it. A budgeted pass may stop when its time is up and continue in the next
// step; stores made in between pass the barrier, which queues what they store, so the
// paused pass loses nothing. Its sweep may stop and continue the same way: what it found
// dead nobody can reach, except through weak references, which treat it as dead.
//
// Freeing. Dead objects are freed on the main thread at once, or, for a budgeted pass
// while the collector thread is in use, unlinked on the main thread and handed to the
// "GC Thread", which destroys them; a batch the thread leaves untouched for two steps
// the main thread destroys itself, a budgeted slice per step. Strings and arrays their members held are shared
// with live values, so the thread hands those back in the release batch and the main
// thread releases them (GC_FinishReleaseBatch) before the next hand-over.
#pragma once

#include <climits>
#include <cstdint>

#include "runner/value/object.h"

constexpr int32_t GC_GENERATIONS = 5;
// The "collected generation" while no marking runs: marking accepts every generation.
constexpr int32_t GC_EVERY_GENERATION = GC_GENERATIONS;

// The collector's pass number; new objects take it as their creation pass, a mark stamp
// equal to it means "marked in this pass".
extern int32_t g_GCPassNumber;
// The generation new objects enter: 0 normally, 4 while the game data loads.
int32_t GC_GetNewObjectGeneration();
void GC_SetLoadingGameData(bool loading);

// ---- Object table -----------------------------------------------------------------------
void GCObjectTable_Add(BkObjectBase* object);
// Takes the object out of the table; one freed outside a pass also leaves the remembered
// sets and the mark list, so neither keeps a pointer to freed memory.
void GCObjectTable_Remove(BkObjectBase* object);
int32_t GCObjectTable_LiveCount();
int32_t GCObjectTable_Capacity();
// The object registered at a table index, or null.
BkObjectBase* GCObjectTable_Get(int32_t index);
// Frees the table's storage once it is empty (teardown); the next Add starts afresh.
void GCObjectTable_FreeStorage();

// ---- Generations --------------------------------------------------------------------------
// One record per generation: its remembered set, the instances a pass adds as roots, the
// index range its objects occupy in the table, and the statistics of the last pass that
// collected up to it, from which the step chooses the next generations to collect.
struct GCGeneration {
  HashMap rememberedSet;  // object pointer -> object
  BkObjectBase** instances = nullptr;
  int32_t instanceCount = 0;
  int32_t instanceCapacity = 0;
  // An instance of this generation joins the instance list without being forced.
  int32_t ownerGeneration = 0;
  int32_t lowestIndex = INT32_MAX;
  int32_t highestIndex = -1;
  int32_t lastCollectedFrame = -1;
  int32_t baselineTouched = 0;
  int32_t baselineCollected = 0;
  int32_t touched = 0;    // objects marked by the last pass up to this generation
  int32_t collected = 0;  // objects freed by it
  float baselineYield = 4096.0f;
  int32_t baselineAge = 0;
  int32_t age = 0;
  int32_t baselineGeneration = 0;
  int64_t traversalTime = -1;          // microseconds of the last such pass, all its steps
  int64_t previousTraversalTime = -1;  // the same for the pass before
};
GCGeneration& GC_Generation(int32_t generation);
void MinMaxRange_Include(GCGeneration& record, int32_t index);
void GCGeneration_Remember(GCGeneration& record, BkObjectBase* object);
// Remembers an older holder of younger objects: flags bits 5 and 6 set, then remembered.
void GCGeneration_RememberHolder(GCGeneration& record, BkObjectBase* object);
// Appends an instance to the record's instance list when forced or when its generation is
// the record's owner generation; null is ignored.
void GCGeneration_AddInstance(GCGeneration& record, BkObjectBase* instance, bool force);
// Empties the instance list, the remembered set (keeping its capacity), the index range
// and the statistics; the traversal times stay.
void GCGeneration_Reset(GCGeneration& record);
bool GC_IsRemembered(int32_t generation, BkObjectBase* object);
// Removes the object from the remembered sets of generations 0 to its own; for objects
// freed at once outside a pass.
void GC_ForgetObject(BkObjectBase* object);
// Teardown: every set, list, range and statistic back to its state at program start,
// the dropped-reference mark and the collector's step state too.
void GC_ResetGenerationRecords();

// ---- Write barrier ----------------------------------------------------------------------
// True while a pass is marking (it may span several steps).
extern bool g_GCMarkingInProgress;
// True while a pass's compaction walk is promoting survivors over several steps: a store
// between objects of one generation may then make an older holder.
extern bool g_GCCompactionInProgress;
void GC_WriteBarrierSlow(BkObjectBase* holder, BkObjectBase* stored);
// Every store of a struct or array reference into a collectable container passes here:
// an older holder remembers the younger object, and while a pass marks, an object
// stored into what the pass already marked is queued so that it survives the pass.
inline void GC_WriteBarrier(BkObjectBase* holder, BkObjectBase* stored) {
  if (!holder || !stored) return;
  if (holder->generation > stored->generation || g_GCMarkingInProgress || g_GCCompactionInProgress)
    GC_WriteBarrierSlow(holder, stored);
}
// An array or struct reference was overwritten by undefined: the next automatic step
// collects at least one generation above the dropped object's (at most up to 3).
void GC_NoteDroppedReference(BkObjectBase* object);
int32_t GC_HighestDroppedGeneration();
// The step that starts a pass consumes the mark: back to -1 (none).
void GC_ClearDroppedReferenceMark();

// ---- Roots ------------------------------------------------------------------------------
// The root container: objects added here live until removed.
void GC_AddRootObject(BkObjectBase* object);
void GC_RemoveRootObject(BkObjectBase* object);
bool GC_IsRoot(BkObjectBase* object);
// Makes the global object and the root container (start-up, while the game data loads),
// gives each generation record its owner generation and starts the "GC Thread".
void GC_InitRoots();
// Teardown (restart, game change, shutdown, tests): waits for the collector thread,
// finishes its batch and stops it, frees every registered object and the objects
// waiting on the free lists, forgets the roots and empties the collector's tables.
// Holders of process-wide objects (shared prototypes, caches) must forget them: native
// class prototype holders are cleared here; other owners register a hook.
void GC_ReleaseRoots();
// `forget` clears the owner's pointers to collectable objects; it must not free them.
void GC_AddReleaseRootsHook(void (*forget)());
// Records a native class's prototype holder, emptied by GC_ReleaseRoots.
void GC_NoteNativePrototypeHolder(BkObjectBase** holder);
// Instance root removal first drops the instance's physics body; the instance subsystem
// installs that step here.
extern void (*g_GCRemoveRootInstanceHook)(BkObjectBase* instance);
// The root container (null before GC_InitRoots and after GC_ReleaseRoots).
class GCObjectContainer;
extern GCObjectContainer* g_RootContainer;

// The global object: global variables are its members.
extern BkObjectBase* g_GlobalObject;

// The runner's auxiliary instances (the layer system's, the camera manager's script
// instance, the debugger's watch instance) are roots of every step while a room is
// current. Their owners register a getter that answers the instance or null.
using GCInstanceSource = BkObjectBase* (*)();
void GC_AddAuxiliaryInstanceSource(GCInstanceSource source);
void GC_RemoveAuxiliaryInstanceSource(GCInstanceSource source);
// Whether a room is current, asked by every step; the instance layer answers it. Until
// it registers, no room is current.
using GCRoomCurrentQuery = bool (*)();
void GC_SetRoomCurrentQuery(GCRoomCurrentQuery query);
bool GC_RoomIsCurrent();

// ---- Collection -------------------------------------------------------------------------
// Pass states.
enum GCPassState : int32_t {
  GC_PASS_IDLE = 0,
  GC_PASS_MARKING = 1,   // a budgeted pass stopped for time; the next step continues it
  GC_PASS_DISPOSED = 2,  // "@@Dispose@@" members ran; the step starts the pass again
  GC_PASS_SWEEPING = 3,  // marking ended; a budgeted sweep stopped for time and the next
                         // step continues it
  GC_PASS_COMPACTING = 4,  // swept; a budgeted compaction walk stopped for time and the
                           // next step continues it
};
GCPassState GC_GetPassState();
// Whether the object is one the sweep in progress has found dead and not reached yet.
// A budgeted sweep spreads over several steps and the program runs between them; the
// only way it could reach such an object is a weak reference, which must answer that
// its target died (weak reference readers ask this).
bool GC_IsAwaitingSweep(const BkObjectBase* object);
// Runs a sweep or a compaction that stopped for time to its end, unbudgeted, and
// completes its pass (nothing when neither is in progress). Whatever frees or resets the
// collector's objects does this first: the sweep holds dead objects that already left the
// table, and a compaction's unwalked objects are in no generation's index range yet.
void GC_FinishSweepInProgress();

// One collection step. `requested` -1: automatic (the frame's step): the generations
// come from the statistics of the last pass, the pass keeps to the marking budget and
// may continue over several steps. 0..4: an unbudgeted pass over 0..requested from its
// start (an unfinished pass is abandoned). Main thread only, between frames (see top).
// A "@@Dispose@@" member that throws: the script exception leaves GC_Step and the pass
// is dropped; the next step starts a new one.
void GC_Step(int32_t requested);
// A full, unbudgeted collection of generations 0 to 4 that also ends the collector
// thread's pending work. Does nothing in headless mode.
void GC_CollectAll();
// Restart and game change: waits for the thread and finishes its batch, then the target
// and collection frame go back to 0 and every generation record is reset; objects that
// survive it count as made at load (generation 4).
void GC_ResetGenerations();
// Runs or continues the pass over generations 0..generation (5 and above: only the
// timing values change). GC_Step calls it; exposed for tests of single passes.
void GC_CollectPass(int32_t generation, int32_t frameNumber, bool unbudgeted);
// Allocation pushes the collector forward: the garbage awaiting the collector (objects
// beyond the live set the last pass found, and dead objects the GC Thread has not yet
// destroyed) may reach half that live set, and this many objects when that is less. A
// budgeted step that finds more marks to the end and has the thread's last batch
// finished before it sweeps, instead of keeping to the budget (gc_pacing.cpp).
constexpr int32_t GC_MINIMUM_ALLOWANCE = 65536;
// Steps that found their pass's allowance overdrawn.
int64_t GC_OverdrawnStepCount();

// ---- Switches and statistics (the gc_* builtins read and set these) ----------------------
void GC_SetEnabled(bool enabled);
bool GC_IsEnabled();
// gc_collect: the next step collects generations 0..3 unbudgeted, even when disabled.
void GC_RequestCollection();
// The marking budget per step in microseconds (100 at start-up); a negative value asks
// for the frame-time based budget: at least |budget|, more when the frame has time left.
void GC_SetTargetFrameTime(int64_t microseconds);
int64_t GC_GetTargetFrameTime();
// "MultithreadGCOn" / "MultithreadGCOff": whether dead objects go to the GC Thread.
void GC_SetThreadWanted(bool wanted);
bool GC_IsThreadWanted();
// Headless runs ("-headless") skip GC_CollectAll.
void GC_SetHeadless(bool headless);

struct GCStats {
  int32_t objectsTouched;    // of the generation collected last (0 before any pass)
  int32_t objectsCollected;
  int64_t traversalTime;     // microseconds
  int64_t collectionTime;    // microseconds of the GC Thread's last cycle
  int32_t gcFrame;           // the collection frame counter
  int32_t generationCollected;  // -1 before the first completed pass
  bool lastStepCompleted;    // the last step ran a pass to its end
  int64_t lastStepDuration;  // microseconds of the last step's pass work
};
GCStats GC_GetStats();
// Objects of the object table per generation.
void GC_CountObjectsPerGeneration(int32_t counts[GC_GENERATIONS]);
// The target generation the next automatic pass starts with.
int32_t GC_GetTargetGeneration();

// ---- What the frame loop tells the collector ------------------------------------------
// The frame's start (GC_Microseconds scale), whether that timing is valid, and the offset
// within the previous frame at which its work ended (-1 until known). A negative budget
// gives marking the time left in the frame.
void GC_SetFrameTiming(int64_t frameStart, bool valid, int64_t frameWorkOffset);
// The game speed in frames per second that the GC Thread paces its rounds by; the game
// speed owner installs it (default: 30).
void GC_SetGameSpeedSource(double (*framesPerSecond)());
// Microseconds since the collector's clock started.
int64_t GC_Microseconds();

// ---- GC Thread ----------------------------------------------------------------------------
// Starts the "GC Thread" once; later calls do nothing while it runs.
void GC_StartThread();
// Stops and joins it after its current round; a batch it had not finished is finished on
// the calling thread. Teardown only.
void GC_StopThread();
bool GC_IsThreadRunning();
// Whether every batch handed to the thread has been destroyed (done >= requested).
bool GC_ThreadIdle();
// Returns once every batch handed to the thread is destroyed: a batch the thread has not
// claimed yet is destroyed on the calling (main) thread, one it has claimed is waited for.
void GC_WaitForCollectorThread();
// While held, the thread takes no new batch, as when it gets no core for a long time; the
// main thread then destroys each batch itself when it needs it finished. For tests and
// benchmarks of a thread that falls behind. A thread starts unheld.
void GC_HoldThread(bool held);
// Batches the main thread destroyed itself because the thread had not claimed them.
int64_t GC_BatchesDestroyedOnMainThread();
// Main thread: the main-thread end of a batch, once the thread is done with it (it waits
// for that): recycle lists onto the free lists, deferred strings and arrays released,
// slot values recycled.
void GC_FinishReleaseBatch();
struct ReleaseBatch;
// The batch shared with the thread (tests look into it while the thread is idle).
ReleaseBatch& GC_ReleaseBatch();

// ---- Marking support ------------------------------------------------------------------
// The state a pass sets before it asks objects to mark themselves: the highest generation
// it collects, the one-shot "mark regardless of generation" flag for forced roots, and
// the count of objects marked. The mark list holds the objects found and not yet
// scanned; the pass scans it from `resume` on while it grows.
struct GCMarkEntry {
  BkObjectBase* object;  // null once the object was freed while queued
  bool force;
  // Above 0: the rest of a long array, from this element on, whose holder is marked
  // already (see GCMarkList_PushElements).
  int32_t firstElement;
};
struct GCMarkState {
  int32_t collectGeneration = GC_EVERY_GENERATION;
  bool markRegardlessOfGeneration = false;
  int32_t markedCount = 0;
  GCMarkEntry* list = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  int32_t resume = 0;
  // Array elements looked at so far: with the list's entries, the work the pass's clock
  // checks are paced by (an entry may stand for a thousand elements).
  int64_t elementsScanned = 0;
};
extern GCMarkState g_GCMark;
// Queues the elements of a marked array holder from `firstElement` on, to be scanned
// after what is queued already; the holder counts as queued until they are.
void GCMarkList_PushElements(BkObjectBase* holder, int32_t firstElement);
// Takes the newest entry off the mark list (clearing its queued flag); false when empty.
bool GCMarkList_Pop(GCMarkEntry* out);
// Array values queue their holder, struct and accessor values their object.
void BkValue_MarkReferenced(const BkValue& value, BkObjectBase* holder);
// Slot id of "@@Dispose@@", -1 until the collection pass looks it up.
extern int32_t g_GCDisposeSlotId;
