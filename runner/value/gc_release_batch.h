// The release batch: what the collector thread hands back to the main thread.
//
// Dead objects are freed on the collector thread, but strings and arrays that their
// members and elements hold are shared with live values, so they are not released
// there: their values are listed here and released by the main thread when it finishes
// the batch. Array holders whose elements are listed must outlive that, so they are
// listed too and destroyed by the collector thread at the start of its next cycle.
// Plain records (kinds 0, 2, 4) go to per-kind recycle lists that the main thread
// splices onto the struct free lists, which the collector thread never touches.
#pragma once

#include <cstdint>

#include "runner/value/object.h"

class GCArrayThing;

struct ReleaseBatch {
  // Dead objects handed to the collector thread, and how many the last request handed.
  BkObjectBase** dead = nullptr;
  int32_t deadCount = 0;
  int32_t deadCapacity = 0;
  int32_t handedCount = 0;
  // Values whose string or array reference the main thread releases; a flag per value
  // tells whether it is a property slot value (recycled after its release).
  BkValue** values = nullptr;
  uint8_t* valueIsSlot = nullptr;
  int32_t valueCount = 0;
  int32_t valueCapacity = 0;
  // Slot values freed on the collector thread, linked through their payload.
  BkValue* slotHead = nullptr;
  BkValue* slotTail = nullptr;
  int32_t slotCount = 0;
  // Array holders to destroy at the start of the collector thread's next cycle.
  GCArrayThing** arrays = nullptr;
  int32_t arrayCount = 0;
  int32_t arrayCapacity = 0;
  // Plain records per object kind, linked through freeListNext, newest first.
  BkObjectBase* recycleHead[OBJECT_KIND_COUNT] = {};
  BkObjectBase* recycleTail[OBJECT_KIND_COUNT] = {};
};

// Main thread, while the collector thread is idle: a dead object for its next cycle.
void ReleaseBatch_AddDeadObject(ReleaseBatch& batch, BkObjectBase* object);
void ReleaseBatch_AddDeadObjects(ReleaseBatch& batch, BkObjectBase* const* objects, int32_t count);
void ReleaseBatch_AddValue(ReleaseBatch& batch, BkValue* value, bool isSlotValue);
void ReleaseBatch_PushSlot(ReleaseBatch& batch, BkValue* slot);
void ReleaseBatch_AddArrayHolder(ReleaseBatch& batch, GCArrayThing* holder);
// Collector thread: frees a dead object (slot 7) and recycles a plain record into the
// batch's list of its kind.
void BkObjectBase_ReleaseOnCollectorThread(BkObjectBase* object, bool keepSmallTable, ReleaseBatch& batch);
// Collector thread, start of a cycle: destroys the listed array holders, last first.
void ReleaseBatch_DestroyArrayHolders(ReleaseBatch& batch);
// Main thread, while the collector thread is idle: recycle lists onto the free lists,
// listed values released (and made unset), slot values back on the quick list.
// The dead-object list is emptied too.
void ReleaseBatch_Finish(ReleaseBatch& batch);
// Frees the batch's own lists (teardown).
void ReleaseBatch_FreeStorage(ReleaseBatch& batch);
