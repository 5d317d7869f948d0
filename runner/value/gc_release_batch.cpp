// The release batch shared by the main thread and the collector thread in turns.
#include "runner/value/gc_release_batch.h"

#include <algorithm>
#include <cstring>

#include "runner/base/console.h"
#include "runner/value/array.h"
#include "runner/value/gc_classes.h"
#include "runner/value/memory.h"

namespace {

template <typename T>
void GrowByDoubling(T*& items, int32_t& capacity) {
  capacity = capacity == 0 ? 1 : capacity * 2;
  items = static_cast<T*>(ZV_REALLOC(items, sizeof(T) * static_cast<size_t>(capacity)));
}

}  // namespace

void ReleaseBatch_AddValue(ReleaseBatch& batch, BkValue* value, bool isSlotValue) {
  if (batch.valueCount == batch.valueCapacity) {
    int32_t flagCapacity = batch.valueCapacity;
    GrowByDoubling(batch.values, batch.valueCapacity);
    GrowByDoubling(batch.valueIsSlot, flagCapacity);
  }
  batch.values[batch.valueCount] = value;
  batch.valueIsSlot[batch.valueCount] = isSlotValue ? 1 : 0;
  ++batch.valueCount;
}

void ReleaseBatch_AddDeadObject(ReleaseBatch& batch, BkObjectBase* object) {
  if (batch.deadCount == batch.deadCapacity) GrowByDoubling(batch.dead, batch.deadCapacity);
  batch.dead[batch.deadCount++] = object;
}

void ReleaseBatch_AddDeadObjects(ReleaseBatch& batch, BkObjectBase* const* objects, int32_t count) {
  if (count <= 0) return;
  if (batch.deadCount + count > batch.deadCapacity) {
    batch.deadCapacity = std::max(batch.deadCount + count, batch.deadCapacity * 2);
    batch.dead = static_cast<BkObjectBase**>(ZV_REALLOC(batch.dead, sizeof(BkObjectBase*) * static_cast<size_t>(batch.deadCapacity)));
  }
  memcpy(batch.dead + batch.deadCount, objects, sizeof(BkObjectBase*) * static_cast<size_t>(count));
  batch.deadCount += count;
}

void ReleaseBatch_PushSlot(ReleaseBatch& batch, BkValue* slot) {
  slot->ptr = batch.slotHead;
  batch.slotHead = slot;
  if (!batch.slotTail) batch.slotTail = slot;
  ++batch.slotCount;
}

void ReleaseBatch_AddArrayHolder(ReleaseBatch& batch, GCArrayThing* holder) {
  if (batch.arrayCount == batch.arrayCapacity) GrowByDoubling(batch.arrays, batch.arrayCapacity);
  batch.arrays[batch.arrayCount++] = holder;
}

void BkObjectBase_ReleaseOnCollectorThread(BkObjectBase* object, bool keepSmallTable, ReleaseBatch& batch) {
  const int32_t kind = object->objectKind;
  if (!object->IsRecyclableRecord()) {
    object->FreeOnCollectorThreadAndRelease(keepSmallTable, &batch);
    return;
  }
  object->FreeOnCollectorThread(keepSmallTable, &batch);
  object->freeListNext = batch.recycleHead[kind];
  object->enclosingScope = nullptr;
  if (!batch.recycleHead[kind]) batch.recycleTail[kind] = object;
  batch.recycleHead[kind] = object;
}

void ReleaseBatch_DestroyArrayHolders(ReleaseBatch& batch) {
  for (int32_t i = batch.arrayCount - 1; i >= 0; --i) {
    if (!batch.arrays[i]) {
      DebugConsole_Printf("NULL array found in free list\n");
      continue;
    }
    delete batch.arrays[i];
  }
  batch.arrayCount = 0;
}

void ReleaseBatch_Finish(ReleaseBatch& batch) {
  for (int32_t kind = 0; kind < OBJECT_KIND_COUNT; ++kind) {
    if (!batch.recycleHead[kind]) continue;
    StructFreeList_Splice(kind, batch.recycleHead[kind], batch.recycleTail[kind]);
    batch.recycleHead[kind] = nullptr;
    batch.recycleTail[kind] = nullptr;
  }
  for (int32_t i = batch.valueCount - 1; i >= 0; --i) {
    BkValue* value = batch.values[i];
    switch (BkValue_Kind(*value)) {
      case KIND_STRING:
        BkValue_ReleaseRef(*value);
        break;
      case KIND_ARRAY:
        if (g_CopyOnWriteEnabled && value->arr) --value->arr->refCount;
        break;
      default:
        DebugConsole_Printf("Invalid rval found in decref list\n");
        break;
    }
    value->kind = KIND_UNSET;
    value->bits = 0;
    value->flags = 0;
    if (batch.valueIsSlot[i]) ReleaseBatch_PushSlot(batch, value);
  }
  SlotQuickList_Splice(batch.slotHead, batch.slotTail, batch.slotCount);
  batch.slotHead = nullptr;
  batch.slotTail = nullptr;
  batch.slotCount = 0;
  batch.valueCount = 0;
  batch.deadCount = 0;
}

void ReleaseBatch_FreeStorage(ReleaseBatch& batch) {
  ZV_FREE(batch.values);
  ZV_FREE(batch.valueIsSlot);
  ZV_FREE(batch.arrays);
  ZV_FREE(batch.dead);
  batch.dead = nullptr;
  batch.deadCount = batch.deadCapacity = batch.handedCount = 0;
  batch.values = nullptr;
  batch.valueIsSlot = nullptr;
  batch.arrays = nullptr;
  batch.valueCount = batch.valueCapacity = 0;
  batch.arrayCount = batch.arrayCapacity = 0;
}
