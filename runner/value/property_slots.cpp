// Property slot values: where the members of objects live that have no room of their own
// for them (object.h).
//
// The quick list serves the main thread without a lock; only when it runs dry does an
// allocation reach the pool, which takes the pool's lock. Free slot values are chained
// through their payload word. Its length counts as free bytes in the statistics.
#include "runner/value/memory.h"
#include "runner/value/object.h"

namespace {

// The count is g_SlotQuickListLength (slot_pool.cpp), which the statistics read from any
// thread; only the main thread changes it, so plain loads and stores suffice.
BkValue* g_SlotQuickListHead = nullptr;

int32_t Count() { return g_SlotQuickListLength.load(std::memory_order_relaxed); }
void SetCount(int32_t count) { g_SlotQuickListLength.store(count, std::memory_order_relaxed); }

BkValue* NextFree(const BkValue* slot) { return static_cast<BkValue*>(slot->ptr); }

}  // namespace

BkValue* SlotPool_Alloc() {
  if (BkValue* slot = g_SlotQuickListHead) {
    g_SlotQuickListHead = NextFree(slot);
    SetCount(Count() - 1);
    return slot;
  }
  return static_cast<BkValue*>(SlotPool_AllocFromPool());
}

void SlotFreeList_Push(BkValue* slot) {
  slot->ptr = g_SlotQuickListHead;
  g_SlotQuickListHead = slot;
  SetCount(Count() + 1);
}

void SlotQuickList_Splice(BkValue* head, BkValue* tail, int32_t count) {
  if (!head) return;
  tail->ptr = g_SlotQuickListHead;
  g_SlotQuickListHead = head;
  SetCount(Count() + count);
}

int32_t SlotQuickList_Count() { return Count(); }

void SlotQuickList_Drain() {
  while (BkValue* slot = g_SlotQuickListHead) {
    g_SlotQuickListHead = NextFree(slot);
    SlotPool_FreeToPool(slot);
  }
  SetCount(0);
}
