// Plain object records and their recycling.
//
// Structs, internal accessors and "Property" accessors (kinds 0, 2 and 4) are made and
// dropped constantly (temporary structs, locals of finished calls), so their records go
// back to a free list of their kind instead of to the memory manager. A record keeps
// its small property table and its largest member count hint across reuses; everything
// else is reset when it is taken again.
//
// Every struct record (kind 0) is made with room for its first member values (see
// object.h), so that any record on the kind's one free list can serve a standard struct.
// Whether the room is used is decided each time a record is taken.
#include <new>

#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/memory.h"
#include "runner/value/object.h"

namespace {

BkObjectBase* g_StructFreeLists[OBJECT_KIND_COUNT] = {};

bool HasFreeList(int32_t kind) { return kind >= 0 && kind < OBJECT_KIND_COUNT; }

// Takes the newest record of the kind. While waiting, enclosingScope is the back link
// from a record to the one pushed after it; the new head has none.
BkObjectBase* PopFreeRecord(int32_t kind) {
  BkObjectBase* record = g_StructFreeLists[kind];
  g_StructFreeLists[kind] = record->freeListNext;
  if (record->freeListNext) record->freeListNext->enclosingScope = nullptr;
  record->freeListNext = nullptr;
  record->enclosingScope = nullptr;
  return record;
}

void ResetRecycledRecord(BkObjectBase* record, int32_t memberCountHint, uint32_t defaultSlotKind) {
  if (memberCountHint > record->largestMemberCountHint) record->largestMemberCountHint = memberCountHint;
  record->memberCountHint = memberCountHint;
  record->prototype = nullptr;
  record->className = nullptr;
  record->getOwnMember = nullptr;
  record->deleteMember = nullptr;
  record->putMember = nullptr;
  record->markStamp = 0;
  record->defaultSlotKind = defaultSlotKind;
}

// A record made afresh; struct records with their room.
BkObjectBase* NewRecord(int32_t objectKind) {
  if (objectKind != OBJECT_KIND_STRUCT) return new BkObjectBase();
  return ::new (MemoryManager_GlobalNew(BkObjectBase::kRecordWithRoomBytes)) BkObjectBase();
}

// The free slots mask of a record whose room is used: every inline member value.
constexpr uint8_t kAllInlineSlotsFree = uint8_t((1u << BkObjectBase::kInlineSlotCount) - 1);

}  // namespace

BkObjectBase* StructObject_Alloc(int32_t memberCountHint, uint32_t defaultSlotKind, int32_t objectKind) {
  BkObjectBase* record;
  if (HasFreeList(objectKind) && g_StructFreeLists[objectKind]) {
    record = PopFreeRecord(objectKind);
    ResetRecycledRecord(record, memberCountHint, defaultSlotKind);
  } else {
    record = NewRecord(objectKind);
    record->memberCountHint = memberCountHint;
    record->largestMemberCountHint = memberCountHint;
    record->defaultSlotKind = defaultSlotKind;
  }
  record->objectKind = objectKind;
  record->inlineSlotsFree = 0;  // members from the property-slot pool
  GC_RegisterNewObject(record);
  record->flags = OBJECT_FLAG_WRITABLE;
  return record;
}

BkObjectBase* StructObject_AllocStandard(int32_t memberCountHint) {
  BkObjectBase* record = StructObject_Alloc(memberCountHint, KIND_UNSET, OBJECT_KIND_STRUCT);
  record->inlineSlotsFree = kAllInlineSlotsFree;
  return record;
}

BkObjectBase* StructFreeList_Head(int32_t objectKind) {
  return HasFreeList(objectKind) ? g_StructFreeLists[objectKind] : nullptr;
}

void StructFreeList_Push(BkObjectBase* object) {
  BkObjectBase*& head = g_StructFreeLists[object->objectKind];
  object->freeListNext = head;
  object->enclosingScope = nullptr;
  if (head) head->enclosingScope = object;
  head = object;
}

void StructFreeList_Splice(int32_t objectKind, BkObjectBase* head, BkObjectBase* tail) {
  if (!head || !HasFreeList(objectKind)) return;
  BkObjectBase*& listHead = g_StructFreeLists[objectKind];
  tail->freeListNext = listHead;
  if (listHead) listHead->enclosingScope = tail;
  listHead = head;
}

void StructObject_DrainFreeLists() {
  for (BkObjectBase*& head : g_StructFreeLists) {
    while (BkObjectBase* record = head) {
      head = record->freeListNext;
      delete record;
    }
  }
}
