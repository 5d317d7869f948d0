// The sweep of a pass: the unmarked objects of the swept range, their "@@Dispose@@"
// members, and their release, at once or through the GC Thread.
//
// Objects created during the pass and objects older than the generations collected are
// unmarked too, yet not dead: the sweep skips them.
//
// A budgeted sweep walks the range in slices and the program runs between them. That is
// sound because nothing can reach a dead object: it was unreachable when marking ended,
// and the program can only reach what is reachable, with one exception, a weak reference
// to it, which answers that its target died (GC_IsAwaitingSweep). Objects the program
// makes meanwhile, even in entries the sweep has freed, belong to the pass in progress
// and are skipped. The walk takes each dead object out of the table (weak links cut,
// remembered sets left) as it reaches it, but frees none until the walk ends: dead
// objects point at each other (a struct at the array record its member counts on), so
// they go together, array holders last, or as one batch to the thread.
//
// With "@@Dispose@@" in use, a first walk only runs those members; they may make dead
// objects reachable again, so when one ran nothing is freed and the pass ends there.
#include <algorithm>
#include <bit>
#include <cstring>

#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/gc_internal.h"
#include "runner/value/gc_release_batch.h"
#include "runner/value/memory.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/variables.h"

namespace {

// Dead objects lie scattered in memory and each is touched once per loop: fetch ahead.
constexpr int32_t kPrefetchDistance = 8;
// A slice past its quota looks at the clock after this many table words or dead objects.
constexpr int32_t kWordsBetweenClockChecks = 16;
constexpr int32_t kObjectsBetweenClockChecks = 64;

void AppendTo(BkObjectBase**& items, int32_t& count, int32_t& capacity, BkObjectBase* object) {
  if (count == capacity) {
    capacity = capacity == 0 ? 64 : capacity * 2;
    items = static_cast<BkObjectBase**>(ZV_REALLOC(items, sizeof(BkObjectBase*) * static_cast<size_t>(capacity)));
  }
  items[count++] = object;
}

bool FreedByThisPass(const BkObjectBase* object, int32_t generation) {
  return object->creationPass != g_GCPassNumber && object->generation <= generation;
}

bool MarkedInThisPass(int32_t index) {
  const int32_t word = index / 64;
  return word < g_GCPass.markBitmapWords && (g_GCPass.markBitmap[word] >> (index % 64) & 1) != 0;
}

bool IsArrayHolder(const BkObjectBase* object) { return object->objectKind == OBJECT_KIND_ARRAY_HOLDER; }

// A dead object leaves the remembered sets it sits in.
void LeaveRememberedSets(BkObjectBase* object) {
  if (object->flags & OBJECT_FLAG_REMEMBERED) GC_ForgetObject(object);
}

// A dead object leaves everything of the collector and waits for the walk's end.
void TakeOut(BkObjectBase* object) {
  GCPass& pass = g_GCPass;
  LeaveRememberedSets(object);
  BkObjectBase::CallDetachWeakRefs(object);
  GCObjectTable_Remove(object);
  if (IsArrayHolder(object))
    AppendTo(pass.deadHolders, pass.deadHolderCount, pass.deadHolderCapacity, object);
  else
    AppendTo(pass.dead, pass.deadCount, pass.deadCapacity, object);
  ++pass.freedCount;
}

// Forgets the walk: the pass ends without freeing (dispose members ran or threw).
void DropSweep() {
  GCPass& pass = g_GCPass;
  pass.deadCount = 0;
  pass.deadHolderCount = 0;
  pass.sweptLow = pass.sweptHigh = 0;
}

// One dead object's "@@Dispose@@" member, when it has one that has not run. Answers
// whether it ran.
bool RunDisposeMember(BkObjectBase* object) {
  if (object->flags & OBJECT_FLAG_DISPOSED) return false;
  const BkValue* member = BkObjectBase::CallDisposeMember(object);
  if (!member) return false;
  const BkValue callee = *member;  // the call may rewrite the member
  // Set first: a member that throws must not run again on the next sweep.
  object->flags |= OBJECT_FLAG_DISPOSED;
  BkValue result;
  BkValue_SetUndefined(result);
  try {
    const bool ran = Method_CallValue(object, &result, callee, 0, nullptr) != 1;
    BkValue_Free(result);
    return ran;
  } catch (...) {
    // A script exception leaves the step. The member may have stored dead objects
    // anywhere, so this pass's marks are void: the next step starts a new pass.
    BkValue_Free(result);
    g_GCCollector.state = GC_PASS_IDLE;
    DropSweep();
    throw;
  }
}

struct SliceLimits {
  bool unbudgeted;
  int64_t deadline;
  int64_t quota;
};

// Walks the swept range from the cursor word by word, giving `visit` each occupied,
// unmarked object that this pass frees. Answers true when the walk reached the range's
// end, false when the slice's limits stopped it (the cursor then holds the next word).
// The table may grow under `visit` (a dispose member allocates), so its storage is read
// afresh for every word.
template <typename Visit>
bool Walk(int32_t generation, bool countLive, const SliceLimits& limits, Visit visit) {
  GCPass& pass = g_GCPass;
  const int32_t high = pass.sweptHigh;
  int64_t handled = 0;
  int32_t wordsSinceCheck = 0;
  int64_t handledAtCheck = 0;
  BkObjectBase* found[64];
  while (pass.sweepCursor < high) {
    const int32_t low = pass.sweepCursor;
    const int32_t word = low / 64;
    uint64_t inRange = ~uint64_t{0} << (low % 64);
    if ((word + 1) * 64 > high) inRange &= ~uint64_t{0} >> (64 - high % 64);
    pass.sweepCursor = (word + 1) * 64;
    const uint64_t occupied = GCObjectTable_Occupancy()[word] & inRange;
    if (occupied) {
      const uint64_t marked = word < pass.markBitmapWords ? pass.markBitmap[word] & occupied : 0;
      if (countLive) pass.liveInRange += std::popcount(marked);
      BkObjectBase** entries = GCObjectTable_Entries();
      int32_t count = 0;
      for (uint64_t dead = occupied & ~marked; dead; dead &= dead - 1) {
        const int32_t index = word * 64 + std::countr_zero(dead);
        if (countLive && pass.firstDeadIndex < 0) pass.firstDeadIndex = index;
        found[count++] = entries[index];
      }
      for (int32_t i = 0; i < count; ++i) {
        if (i + kPrefetchDistance < count) __builtin_prefetch(found[i + kPrefetchDistance]);
        if (!FreedByThisPass(found[i], generation)) continue;
        visit(found[i]);
        ++handled;
      }
    }
    if (limits.unbudgeted || handled < limits.quota) continue;
    if (++wordsSinceCheck < kWordsBetweenClockChecks && handled - handledAtCheck < kObjectsBetweenClockChecks) continue;
    wordsSinceCheck = 0;
    handledAtCheck = handled;
    if (GC_Microseconds() > limits.deadline) return pass.sweepCursor >= high;
  }
  return true;
}

// Frees on the main thread in an order that never touches freed memory: every object
// except array holders releases its members while every array record exists, then the
// holders release their elements, and only then are the holders destroyed. Plain
// records keep their small property table for the next struct of their kind. Weak links
// were cut when the walk took them out.
void FreeAtOnce() {
  GCPass& pass = g_GCPass;
  for (int32_t i = 0; i < pass.deadCount; ++i) {
    if (i + kPrefetchDistance < pass.deadCount) __builtin_prefetch(pass.dead[i + kPrefetchDistance]);
    pass.dead[i]->FreeImmediately(true);
  }
  for (int32_t i = 0; i < pass.deadHolderCount; ++i) static_cast<GCArrayThing*>(pass.deadHolders[i])->ReleaseElements();
  for (int32_t i = 0; i < pass.deadHolderCount; ++i) pass.deadHolders[i]->FreeImmediately(false);
}

// The thread destroys them; holders last, as on the main thread.
void HandToThread() {
  GCPass& pass = g_GCPass;
  ReleaseBatch& batch = GC_ReleaseBatch();
  ReleaseBatch_AddDeadObjects(batch, pass.dead, pass.deadCount);
  ReleaseBatch_AddDeadObjects(batch, pass.deadHolders, pass.deadHolderCount);
  GC_HandOverBatch();
}

}  // namespace

void GCPass_StartSweep() {
  GCPass& pass = g_GCPass;
  pass.sweepCursor = pass.sweptLow;
  pass.sweepingDisposers = false;
  pass.disposeRan = false;
  pass.deadCount = 0;
  pass.deadHolderCount = 0;
  pass.freedCount = 0;
  pass.firstDeadIndex = -1;
  pass.liveInRange = 0;
  pass.scanTime = pass.disposeTime = pass.freeTime = 0;
  const int32_t id = VariableName_FindId("@@Dispose@@");
  if (id >= 0) {
    g_GCDisposeSlotId = id;
    pass.sweepingDisposers = true;
  }
}

GCSweepResult GCPass_SweepSlice(int32_t generation, bool unbudgeted, int64_t deadline, int64_t quota) {
  GCPass& pass = g_GCPass;
  const SliceLimits limits{unbudgeted, deadline, quota};
  if (pass.sweepingDisposers) {
    const int64_t start = GC_Microseconds();
    const bool walked = Walk(generation, false, limits, [&pass](BkObjectBase* object) {
      if (RunDisposeMember(object)) pass.disposeRan = true;
    });
    pass.disposeTime += GC_Microseconds() - start;
    if (!walked) return GC_SWEEP_MORE;
    if (pass.disposeRan) {
      DropSweep();
      return GC_SWEEP_DISPOSED;
    }
    pass.sweepingDisposers = false;
    pass.sweepCursor = pass.sweptLow;
    if (!unbudgeted && GC_Microseconds() > deadline) return GC_SWEEP_MORE;
  }

  int64_t start = GC_Microseconds();
  const bool walked = Walk(generation, true, limits, TakeOut);
  pass.scanTime += GC_Microseconds() - start;
  if (!walked) return GC_SWEEP_MORE;

  start = GC_Microseconds();
  GC_Generation(generation).collected = pass.freedCount;
  if (pass.threadInUse)
    HandToThread();
  else
    FreeAtOnce();
  pass.deadCount = 0;
  pass.deadHolderCount = 0;
  pass.freeTime = GC_Microseconds() - start;
  return GC_SWEEP_DONE;
}

int32_t GCPass_SweptNotFreed() { return g_GCPass.deadCount + g_GCPass.deadHolderCount; }

bool GC_IsAwaitingSweep(const BkObjectBase* object) {
  if (g_GCCollector.state != GC_PASS_SWEEPING || !object) return false;
  const int32_t index = object->tableIndex;
  if (index < g_GCPass.sweptLow || index >= g_GCPass.sweptHigh) return false;
  return FreedByThisPass(object, g_GCPass.generation) && !MarkedInThisPass(index);
}
