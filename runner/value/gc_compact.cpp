// The end of a pass: the remembered sets follow the promotion, the object table is
// compacted while survivors are promoted, and the statistics of record G are updated.
//
// Promotion: a survivor below G - 1 gains one generation. Objects made while the pass
// ran are no survivors, the pass did not judge them: promoted, a dead one would wait for
// a deeper pass, which young passes seldom escalate to, while the program made more.
// Every object of generations 0..G-2 lies in those records' index ranges, so the
// compaction walk over those ranges sees each of them; moving the survivors down into the
// holes keeps each generation in a narrow range, which keeps later sweeps short.
//
// A budgeted pass walks in slices, within the step's deadline, and the program runs
// between them ("compacting"); an unbudgeted pass, or one whose allowance is overdrawn,
// walks to the end at once. The remembered sets move up with the promotion when the walk
// starts, and while it runs the write barrier files what the program stores under the
// generations the walk is about to give (GCPass_GenerationAfterCompaction), so the sets
// are right whichever of holder and stored object the walk has reached.
#include <algorithm>
#include <bit>

#include "runner/value/gc.h"
#include "runner/value/gc_internal.h"

namespace {

constexpr double kCompactWhenRangePerLiveAbove = 2.0;
// Units of walking work (table words and objects placed) between two looks at the clock:
// a few microseconds of it, and the least a slice does whatever its deadline.
constexpr int64_t kCompactWorkBetweenClockChecks = 256;

// Objects made while the pass ran stay in their generation (see the promotion above),
// but their remembered entries moved up with the sets. Each is remembered again by its
// own record, so passes over its generation find it; the moved entry stays, standing in
// for the entries of its older holders, which moved up a record too. Both go when it dies.
void RememberUnjudgedAgain(int32_t generation) {
  for (int32_t g = 1; g < generation; ++g) {
    const HashMap& set = GC_RememberedSet(GC_Generation(g));
    for (int32_t i = 0; i < set.capacity; ++i) {
      if (set.entries[i].hash == 0) continue;
      auto* object = reinterpret_cast<BkObjectBase*>(set.entries[i].value);
      if (object->creationPass == g_GCPassNumber && object->generation < g)
        GCGeneration_Remember(GC_Generation(object->generation), object);
    }
  }
}

// Generation G-2's set joins G-1's; the sets of 0..G-3 move up one record with
// their (promoted) objects; record 0 gets G-2's old set, emptied, to reuse its storage.
void PromoteRememberedSets(int32_t generation) {
  if (generation < 2) return;
  GCGeneration& source = GC_Generation(generation - 2);
  GCGeneration& target = GC_Generation(generation - 1);
  const HashMap& set = GC_RememberedSet(source);
  for (int32_t i = 0; i < set.capacity; ++i)
    if (set.entries[i].hash != 0) GCGeneration_Remember(target, reinterpret_cast<BkObjectBase*>(set.entries[i].value));
  const HashMap emptied = source.rememberedSet;
  for (int32_t g = generation - 2; g >= 1; --g) GC_Generation(g).rememberedSet = GC_Generation(g - 1).rememberedSet;
  GCGeneration& youngest = GC_Generation(0);
  youngest.rememberedSet = emptied;
  HashMap_Clear(youngest.rememberedSet);
  RememberUnjudgedAgain(generation);
}

// The records whose range the compaction walks, -1 when the compaction is skipped.
int32_t LastCompactedRecord(int32_t generation) {
  const GCPass& pass = g_GCPass;
  const int32_t rangeLength = pass.sweptHigh - pass.sweptLow;
  const bool sparse = pass.liveInRange > 0 &&
                      static_cast<double>(rangeLength) / static_cast<double>(pass.liveInRange) > kCompactWhenRangePerLiveAbove;
  if (generation >= 2) return generation - 2;
  return sparse ? generation : -1;
}

bool PromotedByThisPass(const BkObjectBase* object, int32_t generation) {
  return object->generation < generation - 1 && object->creationPass != g_GCPassNumber;
}

}  // namespace

// The walk's range is fixed when it starts: the compacted records' ranges are emptied and
// filled again as the walk places their objects, and new objects go above the range (the
// table hands out no index below it), so the walk never meets an object it has not
// judged and each hole it fills stays empty until it gets there.
void GCPass_StartCompaction(int32_t generation) {
  GCPass& pass = g_GCPass;
  const int64_t phaseStart = GC_Microseconds();
  PromoteRememberedSets(generation);
  pass.rememberedSetTime = GC_Microseconds() - phaseStart;
  pass.compactTime = 0;
  pass.compactNext = pass.compactHigh = 0;

  const int32_t lastRecord = LastCompactedRecord(generation);
  if (lastRecord < 0) return;
  int32_t low = INT32_MAX;
  int32_t high = 0;
  for (int32_t g = 0; g <= lastRecord; ++g) {
    GCGeneration& record = GC_Generation(g);
    if (record.highestIndex >= 0) {
      low = std::min(low, record.lowestIndex);
      high = std::max(high, record.highestIndex + 1);
    }
    record.lowestIndex = INT32_MAX;
    record.highestIndex = -1;
  }
  if (pass.firstDeadIndex >= 0 && pass.firstDeadIndex < low) low = pass.firstDeadIndex;
  if (low >= high) return;
  pass.compactNext = low;
  pass.compactHigh = high;
  pass.compactCursor = low - 1;
  GCObjectTable_ResetFreeRanges(high, GCObjectTable_Capacity() - 1);
  GCObjectTable_SetAllocationFloor(high);
  g_GCCompactionInProgress = true;
}

// The walk keeps [low, cursor] full and (cursor, next) empty, so each object moves at
// most once, into the first hole. A slice ends on a word boundary once it has done its
// share of work and the deadline passed; the next slice reads the table afresh (it may
// have grown, and objects freed at once meanwhile left their entries).
bool GCPass_CompactSlice(int32_t generation, bool unbudgeted, int64_t deadline) {
  GCPass& pass = g_GCPass;
  const int64_t sliceStart = GC_Microseconds();
  const int32_t high = pass.compactHigh;
  const uint64_t* occupancy = GCObjectTable_Occupancy();
  BkObjectBase** entries = GCObjectTable_Entries();
  int32_t cursor = pass.compactCursor;
  int64_t work = 0;
  int64_t nextClockCheck = kCompactWorkBetweenClockChecks;
  bool finished = true;
  while (pass.compactNext < high) {
    const int32_t next = pass.compactNext;
    const int32_t word = next / 64;
    uint64_t inRange = ~uint64_t{0} << (next % 64);
    if ((word + 1) * 64 > high) inRange &= ~uint64_t{0} >> (64 - high % 64);
    pass.compactNext = (word + 1) * 64;
    // A snapshot: moves only fill entries below the one being walked.
    for (uint64_t occupied = occupancy[word] & inRange; occupied; occupied &= occupied - 1) {
      const int32_t index = word * 64 + std::countr_zero(occupied);
      BkObjectBase* object = entries[index];
      if (PromotedByThisPass(object, generation)) ++object->generation;
      const int32_t hole = cursor + 1;
      if (hole < index) GCObjectTable_Move(index, hole);
      cursor = hole;
      MinMaxRange_Include(GC_Generation(object->generation), cursor);
      ++work;
    }
    ++work;
    if (unbudgeted || work < nextClockCheck) continue;
    nextClockCheck = work + kCompactWorkBetweenClockChecks;
    if (pass.compactNext < high && GC_Microseconds() > deadline) {
      finished = false;
      break;
    }
  }
  pass.compactCursor = cursor;
  if (finished && high > 0) {
    // The allocator skips occupied entries, so one range from the cursor up will do.
    GCObjectTable_ResetFreeRanges(std::max(cursor, 0), GCObjectTable_Capacity() - 1);
    GCObjectTable_SetAllocationFloor(0);
    pass.compactHigh = pass.compactNext = 0;
    g_GCCompactionInProgress = false;
  }
  pass.compactTime += GC_Microseconds() - sliceStart;
  return finished;
}

int32_t GCPass_GenerationAfterCompaction(const BkObjectBase* object) {
  const GCPass& pass = g_GCPass;
  const bool ahead = object->tableIndex >= pass.compactNext && object->tableIndex < pass.compactHigh;
  return ahead && PromotedByThisPass(object, pass.generation) ? object->generation + 1 : object->generation;
}

// The base the step compares the next passes with. A record collected
// for the first time is its own base; when deeper collections ran since this record was
// last collected, the deepest of them becomes the base.
void GCPass_UpdateStatistics(int32_t generation, int32_t frameNumber, int32_t touched, bool continued) {
  GCGeneration& record = GC_Generation(generation);
  if (record.lastCollectedFrame == -1) {
    record.baselineTouched = touched;
    record.baselineCollected = record.collected;
    record.baselineGeneration = generation;
  } else if (frameNumber > record.lastCollectedFrame + 1) {
    record.baselineGeneration = generation;
    for (int32_t k = generation + 1; k < GC_GENERATIONS; ++k) {
      const GCGeneration& deeper = GC_Generation(k);
      if (deeper.lastCollectedFrame <= record.lastCollectedFrame) continue;
      record.baselineTouched = deeper.touched;
      record.baselineYield = deeper.touched == 0 ? 4096.0f : static_cast<float>(deeper.collected) / static_cast<float>(deeper.touched);
      record.baselineAge = deeper.age;
      record.baselineGeneration = k;
    }
  }
  record.age = continued ? 0 : g_GCPass.maxAge;
  record.lastCollectedFrame = frameNumber;
  record.touched = touched;
}
