// Object base: member lookup along the prototype chain, weak-reference registration,
// the release of members and the immediate free of an object.
//
// Members are separate 16-byte slot values that the property table points at, so a
// member's address survives the table's growth; releasing a member therefore means
// releasing its value and giving the slot value back to the quick list.
#include "runner/value/object.h"

#include <bit>
#include <typeinfo>

#include "runner/value/array.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/gc_release_batch.h"
#include "runner/value/memory.h"
#include "runner/value/variables.h"

namespace {

// A table this small is kept, emptied, on a record released with keep small table: the
// interpreter's locals structs come and go with every call and refill the same size.
constexpr int32_t kKeptTableCapacity = 8;
constexpr int32_t kStartingTableCapacity = 8;

bool IsAccessorObjectValue(const BkValue& v) {
  return BkValue_Kind(v) == KIND_STRUCT && v.obj && v.obj->objectKind == OBJECT_KIND_PROPERTY;
}

bool HoldsStringOrArray(const BkValue& v) {
  const uint32_t kind = BkValue_Kind(v);
  return kind == KIND_STRING || kind == KIND_ARRAY;
}

// Releases a member's value and leaves it undefined, ready for the free list.
void ReleaseSlotValue(BkValue* slot) {
  BkValue_Free(*slot);
  BkValue_SetUndefined(*slot);
}

// After the members were taken out: a small table stays (empty) when asked, any other
// is freed with its entry array.
void KeepOrDropTable(PropertyTable*& table, bool keepSmallTable) {
  if (!table) return;
  if (keepSmallTable && table->capacity <= kKeptTableCapacity) {
    PropertyTable_Reset(table);
    return;
  }
  PropertyTable_Delete(table);
  table = nullptr;
}

}  // namespace

// ---- Construction and the record's memory ---------------------------------------------

BkObjectBase::BkObjectBase() : creationPass(g_GCPassNumber) {}

BkObjectBase::~BkObjectBase() { DestructBase(); }

void* BkObjectBase::operator new(size_t size) { return MemoryManager_GlobalNew(size); }

void BkObjectBase::operator delete(void* block) { MemoryManager_GlobalDelete(block); }

void BkObjectBase::DestructBase() {
  // A record destroyed while still registered would leave a dangling table entry.
  if (tableIndex >= 0) GCObjectTable_Remove(this);
  if (properties) {
    for (int32_t i = 0; i < properties->capacity; ++i) {
      PropertyEntry& e = properties->entries[i];
      if (e.hash == 0) continue;
      ReleaseSlotValue(e.value);
      ReleaseSlotStorage(e.value);
    }
    PropertyTable_Delete(properties);
    properties = nullptr;
  }
  // The weak references themselves belong to the collector; only the array goes.
  ZV_FREE(weakRefs);
  weakRefs = nullptr;
  weakRefCount = 0;
  memberCountHint = 0;
  prototype = nullptr;
}

// ---- Member lookup --------------------------------------------------------------------

BkValue* BkObjectBase::TakeSlotStorage() {
  if (inlineSlotsFree) {
    const int index = std::countr_zero(inlineSlotsFree);
    inlineSlotsFree &= uint8_t(inlineSlotsFree - 1);
    return InlineSlots() + index;
  }
  return SlotPool_Alloc();
}

BkValue* BkObjectBase::CreateOwnSlot(int32_t id) {
  if (!properties) properties = PropertyTable_New(kStartingTableCapacity);
  BkValue* slot = TakeSlotStorage();
  slot->bits = 0;
  slot->flags = 0;
  slot->kind = defaultSlotKind;
  PropertyTable_Insert(properties, id, slot);
  return slot;
}

BkValue* BkObjectBase::OwnSlot(int32_t id) {
  if (BkValue* own = FindSlot(id)) return own;
  return CreateOwnSlot(id);
}

namespace {

// The general path of LiteralMemberSlot, kept out of line so that the common one needs no
// saved registers.
[[gnu::noinline]] BkValue* OwnSlotOfPlainRecord(BkObjectBase* object, int32_t id) { return object->BkObjectBase::OwnSlot(id); }

}  // namespace

BkValue* BkObjectBase::LiteralMemberSlot(int32_t id) {
  PropertyTable* table = properties;
  // Only while the insert needs no growth and the record has room; otherwise, and where a
  // Robin Hood swap would be needed, the general path does it.
  if (!table || table->count > table->growAt || !inlineSlotsFree) return OwnSlotOfPlainRecord(this, id);
  const int32_t hash = (id + 1) & 0x7FFFFFFF;
  const int32_t mask = table->mask;
  PropertyEntry* entries = table->entries;
  int32_t position = hash & mask;
  for (int32_t distance = 0;; ++distance) {
    PropertyEntry& entry = entries[position];
    if (entry.hash == hash) return entry.value;
    if (entry.hash == 0) {
      const int index = std::countr_zero(inlineSlotsFree);
      inlineSlotsFree &= uint8_t(inlineSlotsFree - 1);
      BkValue* slot = InlineSlots() + index;
      slot->bits = 0;
      slot->flags = 0;
      slot->kind = defaultSlotKind;
      entry = PropertyEntry{slot, hash};
      ++table->count;
      return slot;
    }
    if (((mask + 1 + position - (entry.hash & mask)) & mask) < distance) return OwnSlotOfPlainRecord(this, id);
    position = (position + 1) & mask;
  }
}

BkValue* BkObjectBase::ResolveSlot(int32_t id) {
  BkValue* member = FindSlot(id);
  for (BkObjectBase* p = prototype; !member && p; p = p->prototype) member = p->FindSlot(id);
  if (!member) member = CreateOwnSlot(id);
  if (IsAccessorObjectValue(*member)) return AccessorRead(member);
  return member;
}

// An accessor member reads as the getter's result, in scratch memory that lives until
// the next loop turn: callers treat the result like a member they do not own.
BkValue* BkObjectBase::AccessorRead(BkValue* member) {
  auto* result = static_cast<BkValue*>(GCNursery_Alloc(sizeof(BkValue)));
  BkValue_SetUndefined(*result);
  Slot_ReadIndexed(*result, *member, this, ARRAY_INDEX_NONE, false, false);
  return result;
}

BkValue* BkObjectBase::GetSlotByName(const char* name) { return OwnSlot(VariableName_GetOrAddId(name)); }

BkValue* BkObjectBase::FindMemberByName(const char* name) const {
  const int32_t id = VariableName_FindId(name);
  if (id < 0) return nullptr;
  return FindSlot(id);
}

bool BkObjectBase::HasMember(const char* name) const {
  if (!properties) return false;
  const BkValue* member = FindMemberByName(name);
  return member && BkValue_Kind(*member) != KIND_UNSET;
}

// ---- Weak references ------------------------------------------------------------------

void BkObjectBase::AddWeakReference(CWeakRef* weakRef) {
  // Grows by exactly one: an object rarely has more than a weak reference or two.
  weakRefs = static_cast<CWeakRef**>(ZV_REALLOC(weakRefs, sizeof(CWeakRef*) * (weakRefCount + 1)));
  weakRefs[weakRefCount++] = weakRef;
  GC_WriteBarrier(this, weakRef);
}

void BkObjectBase::DetachWeakRefs() {
  for (uint32_t i = 0; i < weakRefCount; ++i) weakRefs[i]->target = nullptr;
  ZV_FREE(weakRefs);
  weakRefs = nullptr;
  weakRefCount = 0;
}

BkValue* BkObjectBase::DisposeMember() {
  if (g_GCDisposeSlotId < 0) return nullptr;
  BkValue* member = FindSlot(g_GCDisposeSlotId);
  if (member && BkValue_Kind(*member) == KIND_STRUCT) return member;
  return nullptr;
}

// ---- Releasing members ----------------------------------------------------------------

void BkObjectBase::ReleaseMembers(bool keepSmallTable) {
  if (!properties) return;
  for (int32_t i = 0; i < properties->capacity; ++i) {
    PropertyEntry& e = properties->entries[i];
    if (e.hash == 0) continue;
    ReleaseSlotValue(e.value);
    ReleaseSlotStorage(e.value);
  }
  KeepOrDropTable(properties, keepSmallTable);
}

void BkObjectBase::Free(bool keepSmallTable) {
  DetachWeakRefs();
  ReleaseMembers(keepSmallTable);
  prototype = nullptr;
}

// On the collector thread strings and arrays are shared with live values on the main
// thread, so their slot values go to the batch and are released there.
//
// An inline member value stays in the record: a recycled record waits on the batch's
// recycle list until the main thread has finished the batch, so its value is released
// there in time and the record is not reused before. A record the thread destroys takes
// its room with it, so such a value moves to a slot value of the pool first.
void BkObjectBase::FreePropertiesDeferred(bool keepSmallTable, ReleaseBatch* batch) {
  if (properties && FreeInlineMembersDeferred(keepSmallTable, batch)) {
    prototype = nullptr;
    return;
  }
  if (properties) {
    for (int32_t i = 0; i < properties->capacity; ++i) {
      PropertyEntry& e = properties->entries[i];
      if (e.hash == 0) continue;
      BkValue* slot = e.value;
      const bool inlineSlot = IsInlineSlot(slot);
      if (batch && HoldsStringOrArray(*slot)) {
        if (!inlineSlot) {
          ReleaseBatch_AddValue(*batch, slot, true);
        } else if (IsRecyclableRecord()) {
          ReleaseBatch_AddValue(*batch, slot, false);
          ReleaseSlotStorage(slot);
        } else if (auto* moved = static_cast<BkValue*>(SlotPool_AllocFromPool())) {
          *moved = *slot;
          ReleaseBatch_AddValue(*batch, moved, true);
          BkValue_SetUndefined(*slot);
          ReleaseSlotStorage(slot);
        }  // else no slot value can be made: the reference stays counted rather than be
           // released on this thread
        continue;
      }
      ReleaseSlotValue(slot);
      if (inlineSlot)
        ReleaseSlotStorage(slot);
      else if (batch)
        ReleaseBatch_PushSlot(*batch, slot);
      else
        SlotFreeList_Push(slot);
    }
    KeepOrDropTable(properties, keepSmallTable);
  }
  prototype = nullptr;
}

// The common case of the above, a recycled struct whose members all live in its room:
// the members are found from the room's free mask instead of by walking the table, and
// the table is emptied at once. False, doing nothing, for any other record.
bool BkObjectBase::FreeInlineMembersDeferred(bool keepSmallTable, ReleaseBatch* batch) {
  const auto used = uint8_t(~inlineSlotsFree);
  if (!keepSmallTable || properties->capacity > kKeptTableCapacity || std::popcount(used) != properties->count) return false;
  if (!IsRecyclableRecord()) return false;
  BkValue* room = InlineSlots();
  for (uint32_t left = used; left != 0; left &= left - 1) {
    BkValue* slot = room + std::countr_zero(left);
    // Strings and arrays are shared with the main thread's values: the batch releases
    // them there, before the record can be taken again.
    if (batch && HoldsStringOrArray(*slot)) {
      ReleaseBatch_AddValue(*batch, slot, false);
      continue;
    }
    ReleaseSlotValue(slot);
  }
  inlineSlotsFree = uint8_t(~0u);
  PropertyTable_Reset(properties);
  return true;
}

void BkObjectBase::FreeOnCollectorThread(bool keepSmallTable, ReleaseBatch* batch) {
  FreePropertiesDeferred(keepSmallTable, batch);
}

void BkObjectBase::FreeAndRelease(bool keepSmallTable) {
  const bool baseRecord = typeid(*this) == typeid(BkObjectBase);
  Free(keepSmallTable);
  if (baseRecord) delete this;
}

void BkObjectBase::FreeOnCollectorThreadAndRelease(bool keepSmallTable, ReleaseBatch* batch) {
  const bool baseRecord = typeid(*this) == typeid(BkObjectBase);
  FreeOnCollectorThread(keepSmallTable, batch);
  if (baseRecord) delete this;
}

// Only plain records are recycled; a subclass that uses one of those kinds is not.
bool BkObjectBase::IsRecyclableRecord() const {
  const bool recycledKind =
      objectKind == OBJECT_KIND_STRUCT || objectKind == OBJECT_KIND_INTERNAL_ACCESSOR || objectKind == OBJECT_KIND_PROPERTY;
  return recycledKind && typeid(*this) == typeid(BkObjectBase);
}

void BkObjectBase::FreeImmediately(bool keepSmallTable) {
  if (objectKind == OBJECT_KIND_METHOD) {
    if (tableIndex >= 0) GCObjectTable_Remove(this);
    DetachWeakRefs();
    delete this;
    return;
  }
  if (tableIndex >= 0) {
    GCObjectTable_Remove(this);
    generation = 0;
  }
  className = nullptr;
  prototype = nullptr;
  flags = OBJECT_FLAG_WRITABLE;
  if (!IsRecyclableRecord()) {
    FreeAndRelease(keepSmallTable);
    return;
  }
  Free(keepSmallTable);
  StructFreeList_Push(this);
}
