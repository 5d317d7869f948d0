// Property slot values: where object members live.
//
// The quick list serves the main thread without a lock; only when it runs dry does an
// allocation reach the pool, which takes the pool's lock. Free slot values are chained
// through their payload word.
#include "runner/value/memory.h"
#include "runner/value/object.h"

namespace {

struct SlotQuickList {
  BkValue* head = nullptr;
  int32_t count = 0;
};
SlotQuickList g_SlotQuickList;

BkValue* NextFree(const BkValue* slot) { return static_cast<BkValue*>(slot->ptr); }

}  // namespace

BkValue* SlotPool_Alloc() {
  if (BkValue* slot = g_SlotQuickList.head) {
    g_SlotQuickList.head = NextFree(slot);
    --g_SlotQuickList.count;
    return slot;
  }
  return static_cast<BkValue*>(SlotPool_AllocFromPool());
}

void SlotFreeList_Push(BkValue* slot) {
  slot->ptr = g_SlotQuickList.head;
  g_SlotQuickList.head = slot;
  ++g_SlotQuickList.count;
}

void SlotQuickList_Splice(BkValue* head, BkValue* tail, int32_t count) {
  if (!head) return;
  tail->ptr = g_SlotQuickList.head;
  g_SlotQuickList.head = head;
  g_SlotQuickList.count += count;
}

int32_t SlotQuickList_Count() { return g_SlotQuickList.count; }

void SlotQuickList_Drain() {
  while (BkValue* slot = g_SlotQuickList.head) {
    g_SlotQuickList.head = NextFree(slot);
    SlotPool_FreeToPool(slot);
  }
  g_SlotQuickList.count = 0;
}
