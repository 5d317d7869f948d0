// The collector's object table: every registered object at a stable index.
//
// The sweep walks index ranges and the mark bitmap is indexed the same way, so indices
// are handed out densely: freed indices are pushed as ranges on a stack and reused
// first; when the stack runs dry a linear scan from the hint finds a hole. The table
// grows by half again (plus a little) when every entry is live. The occupancy bitmap has
// the mark bitmap's 64-entry words, so the sweep compares the two word by word.
//
// While a compaction walk spans steps, the table hands out no index below an allocation
// floor (the walk's range): the walk moves survivors into the holes below its position,
// which must stay empty until it gets there. It grows instead when nothing above is free.
#include <cstring>

#include "runner/value/gc.h"
#include "runner/value/gc_internal.h"
#include "runner/value/memory.h"

namespace {

constexpr int32_t kInitialCapacity = 128;
constexpr char kAddOffMainThread[] =
    "You are allocating a struct/array on a thread - this can also be caused by putting an object/array into a data "
    "structure (i.e. a ds_map) on a thread";

struct FreeRange {
  int32_t next;  // next free index of the range
  int32_t last;  // last index of the range
};

struct GCObjectTable {
  BkObjectBase** entries = nullptr;
  int32_t capacity = 0;
  int32_t liveCount = 0;
  int32_t scanHint = 0;
  FreeRange* ranges = nullptr;
  int32_t rangeCount = 0;
  int32_t rangeCapacity = 0;
  uint64_t* occupancy = nullptr;  // one bit per entry
  int32_t floor = 0;              // no index below it is handed out (see SetAllocationFloor)
  int64_t registered = 0;         // every Add so far
};

GCObjectTable g_Table;

void PushRange(int32_t first, int32_t last) {
  if (g_Table.rangeCount == g_Table.rangeCapacity) {
    g_Table.rangeCapacity = g_Table.rangeCapacity == 0 ? 16 : g_Table.rangeCapacity * 2;
    g_Table.ranges = static_cast<FreeRange*>(ZV_REALLOC(g_Table.ranges, sizeof(FreeRange) * static_cast<size_t>(g_Table.rangeCapacity)));
  }
  g_Table.ranges[g_Table.rangeCount++] = FreeRange{first, last};
}

int32_t BitmapWords(int32_t capacity) { return (capacity + 63) / 64; }

void GrowTo(int32_t capacity) {
  const int32_t old = g_Table.capacity;
  g_Table.entries = static_cast<BkObjectBase**>(ZV_REALLOC(g_Table.entries, sizeof(BkObjectBase*) * static_cast<size_t>(capacity)));
  memset(g_Table.entries + old, 0, sizeof(BkObjectBase*) * static_cast<size_t>(capacity - old));
  const int32_t oldWords = BitmapWords(old);
  const int32_t words = BitmapWords(capacity);
  g_Table.occupancy = static_cast<uint64_t*>(ZV_REALLOC(g_Table.occupancy, sizeof(uint64_t) * static_cast<size_t>(words)));
  memset(g_Table.occupancy + oldWords, 0, sizeof(uint64_t) * static_cast<size_t>(words - oldWords));
  g_Table.capacity = capacity;
  PushRange(old, capacity - 1);
}

int32_t TakeFreeIndex() {
  while (g_Table.rangeCount > 0) {
    FreeRange& top = g_Table.ranges[g_Table.rangeCount - 1];
    const int32_t index = top.next;
    if (top.next == top.last)
      --g_Table.rangeCount;
    else
      ++top.next;
    if (!g_Table.entries[index]) return index;
  }
  // Under a floor every free index above it is on the stack: it was reset to the range
  // above the floor, and only indices above it are pushed since.
  if (g_Table.floor > 0) return -1;
  for (int32_t n = 0; n < g_Table.capacity; ++n) {
    const int32_t index = (g_Table.scanHint + n) % g_Table.capacity;
    if (!g_Table.entries[index]) return index;
  }
  return -1;  // unreachable: the table grows before it is full
}

int32_t GrownCapacity() { return (g_Table.capacity * 3 + 3) / 2; }

void SetOccupied(int32_t index, bool occupied) {
  const uint64_t bit = uint64_t{1} << (index % 64);
  if (occupied)
    g_Table.occupancy[index / 64] |= bit;
  else
    g_Table.occupancy[index / 64] &= ~bit;
}

}  // namespace

void GCObjectTable_Add(BkObjectBase* object) {
  GC_WarnIfNotMainThread(kAddOffMainThread);
  if (g_Table.capacity == 0) GrowTo(kInitialCapacity);
  if (g_Table.liveCount == g_Table.capacity) GrowTo(GrownCapacity());
  int32_t index = TakeFreeIndex();
  if (index < 0) {  // nothing free above the floor
    GrowTo(GrownCapacity());
    index = TakeFreeIndex();
  }
  g_Table.entries[index] = object;
  g_Table.scanHint = index;
  SetOccupied(index, true);
  ++g_Table.liveCount;
  ++g_Table.registered;
  object->tableIndex = index;
}

void GCObjectTable_Remove(BkObjectBase* object) {
  const int32_t index = object->tableIndex;
  if (index < 0 || index >= g_Table.capacity || g_Table.entries[index] != object) return;
  // Freed outside the sweep (at once, or by its owner): nothing of the collector may keep
  // pointing at it. The sweep clears these flags itself before it gets here.
  if (object->flags & OBJECT_FLAG_REMEMBERED) GC_ForgetObject(object);
  if (object->flags & OBJECT_FLAG_ON_MARK_LIST) GCMarkList_Forget(object);
  g_Table.entries[index] = nullptr;
  if (index >= g_Table.floor) PushRange(index, index);
  if (index < g_Table.scanHint) g_Table.scanHint = index;
  SetOccupied(index, false);
  --g_Table.liveCount;
  object->tableIndex = -1;
}

int32_t GCObjectTable_LiveCount() { return g_Table.liveCount; }

int64_t GCObjectTable_RegisteredCount() { return g_Table.registered; }

int32_t GCObjectTable_Capacity() { return g_Table.capacity; }

BkObjectBase* GCObjectTable_Get(int32_t index) {
  if (index < 0 || index >= g_Table.capacity) return nullptr;
  return g_Table.entries[index];
}

BkObjectBase** GCObjectTable_Entries() { return g_Table.entries; }

const uint64_t* GCObjectTable_Occupancy() { return g_Table.occupancy; }

int32_t GCObjectTable_OccupancyWords() { return BitmapWords(g_Table.capacity); }

void GCObjectTable_Move(int32_t from, int32_t to) {
  BkObjectBase* object = g_Table.entries[from];
  g_Table.entries[to] = object;
  g_Table.entries[from] = nullptr;
  SetOccupied(to, true);
  SetOccupied(from, false);
  object->tableIndex = to;
}

void GCObjectTable_ResetFreeRanges(int32_t first, int32_t last) {
  g_Table.rangeCount = 0;
  if (first <= last) PushRange(first, last);
}

void GCObjectTable_SetAllocationFloor(int32_t floor) { g_Table.floor = floor; }

// Teardown: the table must be empty; its storage goes and the next Add starts afresh.
void GCObjectTable_FreeStorage() {
  ZV_FREE(g_Table.entries);
  ZV_FREE(g_Table.ranges);
  ZV_FREE(g_Table.occupancy);
  const int64_t registered = g_Table.registered;  // a clock: it never goes back
  g_Table = GCObjectTable{};
  g_Table.registered = registered;
}
