// The sweep of a pass: the unmarked objects of the swept range, their "@@Dispose@@"
// members, and their release, at once or through the GC Thread.
//
// Objects created during the pass and objects older than the generations collected are
// unmarked too, yet not dead: the sweep skips them.
#include <algorithm>
#include <bit>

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

void AppendDead(BkObjectBase* object) {
  GCPass& pass = g_GCPass;
  if (pass.deadCount == pass.deadCapacity) {
    pass.deadCapacity = pass.deadCapacity == 0 ? 1 : pass.deadCapacity * 2;
    pass.dead = static_cast<BkObjectBase**>(ZV_REALLOC(pass.dead, sizeof(BkObjectBase*) * static_cast<size_t>(pass.deadCapacity)));
  }
  pass.dead[pass.deadCount++] = object;
}

// Every occupied entry of the swept range whose mark bit is clear; a word at a time,
// so fully marked and fully empty words cost one test each.
void ScanSweptRange() {
  GCPass& pass = g_GCPass;
  pass.deadCount = 0;
  pass.firstDeadIndex = -1;
  pass.liveInRange = 0;
  const int32_t low = pass.sweptLow;
  const int32_t high = pass.sweptHigh;
  if (low >= high) return;
  const uint64_t* occupancy = GCObjectTable_Occupancy();
  BkObjectBase** entries = GCObjectTable_Entries();
  for (int32_t word = low / 64; word * 64 < high; ++word) {
    uint64_t inRange = ~uint64_t{0};
    if (word == low / 64) inRange &= ~uint64_t{0} << (low % 64);
    if ((word + 1) * 64 > high) inRange &= ~uint64_t{0} >> (64 - high % 64);
    const uint64_t occupied = occupancy[word] & inRange;
    if (!occupied) continue;
    const uint64_t marked = word < pass.markBitmapWords ? pass.markBitmap[word] & occupied : 0;
    pass.liveInRange += std::popcount(marked);
    for (uint64_t dead = occupied & ~marked; dead; dead &= dead - 1) {
      const int32_t index = word * 64 + std::countr_zero(dead);
      if (pass.firstDeadIndex < 0) pass.firstDeadIndex = index;
      AppendDead(entries[index]);
    }
  }
}

bool FreedByThisPass(const BkObjectBase* object, int32_t generation) {
  return object->creationPass != g_GCPassNumber && object->generation <= generation;
}

// A dead object with a "@@Dispose@@" member gets one call of it. Answers false
// when at least one ran: the pass ends there, and the next one, marking afresh, frees
// what is still unreachable (the disposed flag keeps the member from running twice).
bool RunDisposeMembers(int32_t generation) {
  const int32_t id = VariableName_FindId("@@Dispose@@");
  if (id < 0) return true;
  g_GCDisposeSlotId = id;
  bool ran = false;
  for (int32_t i = 0; i < g_GCPass.deadCount; ++i) {
    BkObjectBase* object = g_GCPass.dead[i];
    if (!FreedByThisPass(object, generation) || (object->flags & OBJECT_FLAG_DISPOSED)) continue;
    const BkValue* member = BkObjectBase::CallDisposeMember(object);
    if (!member) continue;
    const BkValue callee = *member;  // the call may rewrite the member
    // Set first: a member that throws must not run again on the next sweep.
    object->flags |= OBJECT_FLAG_DISPOSED;
    BkValue result;
    BkValue_SetUndefined(result);
    try {
      if (Method_CallValue(object, &result, callee, 0, nullptr) != 1) ran = true;
    } catch (...) {
      // A script exception leaves the step. The member may have stored dead objects
      // anywhere, so this pass's marks are void: the next step starts a new pass.
      BkValue_Free(result);
      g_GCCollector.state = GC_PASS_IDLE;
      g_GCPass.deadCount = 0;
      g_GCPass.sweptLow = g_GCPass.sweptHigh = 0;
      throw;
    }
    BkValue_Free(result);
  }
  return !ran;
}

// A dead object leaves the remembered sets it sits in: every generation up to its own
// when it was remembered between generations, else its own.
void LeaveRememberedSets(BkObjectBase* object) {
  if (!(object->flags & OBJECT_FLAG_REMEMBERED)) return;
  const auto key = reinterpret_cast<uintptr_t>(object);
  const int32_t own = object->generation;
  const int32_t first = (object->flags & OBJECT_FLAG_REMEMBERED_BETWEEN) ? 0 : own;
  for (int32_t g = first; g <= own; ++g) {
    HashMap& set = GC_Generation(g).rememberedSet;
    if (set.entries) HashMap_Remove(set, key);
  }
  object->flags &= ~(OBJECT_FLAG_REMEMBERED | OBJECT_FLAG_REMEMBERED_BETWEEN);
}

bool IsArrayHolder(const BkObjectBase* object) { return object->objectKind == OBJECT_KIND_ARRAY_HOLDER; }

// Freeing on the main thread, in an order that never touches freed memory: dead objects
// point at each other (a weak reference and its target, a struct and the array record
// its member counts on, nested arrays), so every weak link is cut first, then every
// object except array holders releases its members while every array record exists,
// then the holders release their elements, and only then are the holders destroyed.
// Plain records keep their small property table for the next struct of their kind.
void FreeAtOnce(BkObjectBase** objects, int32_t count) {
  for (int32_t i = 0; i < count; ++i) BkObjectBase::CallDetachWeakRefs(objects[i]);
  // Holders last; the kind is read before anything is freed.
  BkObjectBase** holders = std::stable_partition(objects, objects + count, [](BkObjectBase* o) { return !IsArrayHolder(o); });
  BkObjectBase** end = objects + count;
  for (BkObjectBase** o = objects; o != holders; ++o) (*o)->FreeImmediately(true);
  for (BkObjectBase** o = holders; o != end; ++o) static_cast<GCArrayThing*>(*o)->ReleaseElements();
  for (BkObjectBase** o = holders; o != end; ++o) (*o)->FreeImmediately(false);
}

// Handing over: the main thread only unlinks (weak links, table entry); the thread
// destroys, and gives the strings and arrays back in the batch.
void HandToThread(BkObjectBase** objects, int32_t count) {
  ReleaseBatch& batch = GC_ReleaseBatch();
  for (int32_t i = 0; i < count; ++i) {
    if (i + kPrefetchDistance < count) __builtin_prefetch(objects[i + kPrefetchDistance]);
    BkObjectBase::CallDetachWeakRefs(objects[i]);
    GCObjectTable_Remove(objects[i]);
    ReleaseBatch_AddDeadObject(batch, objects[i]);
  }
}

}  // namespace

bool GCPass_Sweep(int32_t generation, bool unbudgeted) {
  GCPass& pass = g_GCPass;
  int64_t phaseStart = GC_Microseconds();
  ScanSweptRange();
  pass.scanTime = GC_Microseconds() - phaseStart;

  phaseStart = GC_Microseconds();
  const bool noDisposeRan = RunDisposeMembers(generation);
  pass.disposeTime = GC_Microseconds() - phaseStart;
  if (!noDisposeRan) {
    pass.deadCount = 0;
    return false;
  }

  // The dead list is filtered in place down to the objects this pass frees.
  phaseStart = GC_Microseconds();
  GCGeneration& record = GC_Generation(generation);
  int32_t freeing = 0;
  for (int32_t i = 0; i < pass.deadCount; ++i) {
    if (i + kPrefetchDistance < pass.deadCount) __builtin_prefetch(pass.dead[i + kPrefetchDistance]);
    BkObjectBase* object = pass.dead[i];
    if (!FreedByThisPass(object, generation)) continue;
    LeaveRememberedSets(object);
    pass.dead[freeing++] = object;
  }
  record.collected = freeing;
  const bool handOver = pass.threadInUse && !unbudgeted;
  if (handOver) {
    HandToThread(pass.dead, freeing);
    GC_HandOverBatch();
  } else {
    FreeAtOnce(pass.dead, freeing);
  }
  pass.deadCount = 0;
  pass.freeTime = GC_Microseconds() - phaseStart;
  return true;
}
