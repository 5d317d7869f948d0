// Garbage-collected classes of the object model: method values, weak references, array
// holders and object containers.
//
// Every constructor builds the base part, fixes its object kind and registers the
// object with the collector. Every Free override releases the members and then
// destroys the object: unlike plain structs, these records are never recycled.
#include "runner/value/gc_classes.h"

#include "runner/value/struct_setup.h"
#include "runner/base/runtime_error.h"
#include "runner/value/convert.h"
#include "runner/value/gc.h"
#include "runner/value/gc_release_batch.h"
#include "runner/value/memory.h"
#include "runner/value/variables.h"

namespace {

constexpr int32_t kContainerStartingCapacity = 8;
// Elements an array holder scans before the rest of it waits on the mark list.
constexpr int32_t kElementsPerMarkSlice = 512;

bool HoldsStringOrArray(const BkValue& v) {
  const uint32_t kind = BkValue_Kind(v);
  return kind == KIND_STRING || kind == KIND_ARRAY;
}

// Takes a weak reference out of its target's list: the entry is replaced by the last.
void RemoveFromTargetList(BkObjectBase* target, CWeakRef* weakRef) {
  for (uint32_t i = 0; i < target->weakRefCount; ++i) {
    if (target->weakRefs[i] != weakRef) continue;
    target->weakRefs[i] = target->weakRefs[target->weakRefCount - 1];
    --target->weakRefCount;
    return;
  }
}

// Making the method prototype makes method values of its own (its "toString"); those
// must not ask for the prototype again while it is being made.
bool g_LookingUpMethodPrototype = false;

struct MethodPrototypeLookup {
  MethodPrototypeLookup() { g_LookingUpMethodPrototype = true; }
  ~MethodPrototypeLookup() { g_LookingUpMethodPrototype = false; }
};

}  // namespace

// ---- CScriptRef -----------------------------------------------------------------------

CScriptRef::CScriptRef(int32_t memberCountHint, uint32_t defaultSlotKind) {
  this->memberCountHint = memberCountHint;
  largestMemberCountHint = memberCountHint;
  this->defaultSlotKind = defaultSlotKind;
  objectKind = OBJECT_KIND_METHOD;
  BkValue_ConstructUnset(scopeValue);
  scopeValue.flags = 0;
  BkValue_ConstructUnset(boundSelf);
  boundSelf.flags = 0;
  GC_RegisterNewObject(this);
  if (!g_LookingUpMethodPrototype) {
    MethodPrototypeLookup lookup;
    prototype = MethodPrototype_Get();
    GC_WriteBarrier(this, prototype);
  }
}

CScriptRef::~CScriptRef() = default;

bool CScriptRef::Mark(uint64_t* liveBitmap, int32_t bitmapLength) {
  if (!BkObjectBase::Mark(liveBitmap, bitmapLength)) return false;
  BkValue_MarkReferenced(scopeValue, this);
  BkValue_MarkReferenced(boundSelf, this);
  PushToMarkList(staticObject, false);
  return true;
}

void CScriptRef::Free(bool keepSmallTable) {
  BkObjectBase::Free(keepSmallTable);
  delete this;
}

void CScriptRef::FreeOnCollectorThread(bool keepSmallTable, ReleaseBatch* batch) {
  FreePropertiesDeferred(keepSmallTable, batch);
  delete this;
}

// ---- CWeakRef -------------------------------------------------------------------------

CWeakRef::CWeakRef() {
  objectKind = OBJECT_KIND_WEAK_REF;
  GC_RegisterNewObject(this);
  BkValue self;
  BkValue_ConstructStruct(self, this);
  self.flags = 0;
  Struct_InitPlainObject(self);
  className = "WeakRef";
  BkObjectBase* accessor = PropertyObject_Create(this, WeakRef_GetTarget, nullptr);
  BkValue* ref = OwnSlot(VariableName_GetOrAddId("ref"));
  ref->kind = KIND_STRUCT;
  ref->obj = accessor;
  ref->flags = 0;
  GC_WriteBarrier(this, accessor);
}

void CWeakRef::SetTarget(BkObjectBase* object) {
  if (target && target != object) RemoveFromTargetList(target, this);
  target = object;
}

// Slot 8: the weak reference leaves its target's list, and whatever points weakly at the
// weak reference itself lets go of it.
void CWeakRef::DetachWeakRefs() {
  if (target) {
    RemoveFromTargetList(target, this);
    target = nullptr;
  }
  BkObjectBase::DetachWeakRefs();
}

void CWeakRef::Free(bool keepSmallTable) {
  BkObjectBase::Free(keepSmallTable);
  delete this;
}

void CWeakRef::FreeOnCollectorThread(bool keepSmallTable, ReleaseBatch* batch) {
  FreePropertiesDeferred(keepSmallTable, batch);
  delete this;
}

void WeakRef_GetTarget(BkValue& result, BkObjectBase* self, BkObjectBase* /*other*/, int argc, BkValue* args) {
  if (argc >= 1 && args && BkValue_ToInt64(args[0]) != ARRAY_INDEX_NONE) {
    ShowRuntimeError("trying to index a property which is not an array");
    return;
  }
  BkObjectBase* target = nullptr;
  if (self && self->objectKind == OBJECT_KIND_WEAK_REF) target = static_cast<CWeakRef*>(self)->LiveTarget();
  BkValue_Free(result);
  if (target) {
    BkValue_ConstructStruct(result, target);
    result.flags = 0;
  } else {
    BkValue_SetUndefined(result);
  }
}

// ---- GCArrayThing ---------------------------------------------------------------------

GCArrayThing::GCArrayThing() {
  objectKind = OBJECT_KIND_ARRAY_HOLDER;
  array.holder = this;
  GC_RegisterNewObject(this);
}

GCArrayThing::~GCArrayThing() { ReleaseElements(); }

void GCArrayThing::ReleaseElements() {
  for (int32_t i = 0; i < array.length; ++i) {
    BkValue_Free(array.elements[i]);
    BkValue_SetUndefined(array.elements[i]);
  }
  ZV_FREE(array.elements);
  array.elements = nullptr;
  array.length = 0;
  array.capacity = 0;
}

bool GCArrayThing::Mark(uint64_t* liveBitmap, int32_t bitmapLength) {
  if (!BkObjectBase::Mark(liveBitmap, bitmapLength)) return false;
  MarkElementsFrom(0);
  return true;
}

// The length is read afresh for every slice: the program may shrink the array between
// two steps of a pass. Elements stored meanwhile pass the write barrier, which queues
// them since the holder is marked.
void GCArrayThing::MarkElementsFrom(int32_t from) {
  const int32_t end = array.length - from > kElementsPerMarkSlice ? from + kElementsPerMarkSlice : array.length;
  for (int32_t i = from; i < end; ++i) BkValue_MarkReferenced(array.elements[i], this);
  if (end > from) g_GCMark.elementsScanned += end - from;
  if (end < array.length) GCMarkList_PushElements(this, end);
}

void GCArrayThing::Free(bool keepSmallTable) {
  BkObjectBase::Free(keepSmallTable);
  delete this;
}

// Elements that hold strings or arrays are shared with live values on the main thread:
// they go to the batch, and the holder (their storage) waits in the batch until the main
// thread has released them.
void GCArrayThing::FreeOnCollectorThread(bool keepSmallTable, ReleaseBatch* batch) {
  FreePropertiesDeferred(keepSmallTable, batch);
  for (int32_t i = 0; i < array.length; ++i) {
    BkValue& element = array.elements[i];
    if (batch && HoldsStringOrArray(element)) {
      ReleaseBatch_AddValue(*batch, &element, false);
      continue;
    }
    BkValue_Free(element);
    BkValue_SetUndefined(element);
  }
  array.length = 0;
  if (batch)
    ReleaseBatch_AddArrayHolder(*batch, this);
  else
    delete this;
}

// ---- GCObjectContainer ----------------------------------------------------------------

GCObjectContainer::GCObjectContainer() {
  objectKind = OBJECT_KIND_CONTAINER;
  HashMap_Create(objects, kContainerStartingCapacity, HashKeyKind::Pointer);
  GC_RegisterNewObject(this);
}

GCObjectContainer::~GCObjectContainer() { HashMap_Destroy(objects); }

bool GCObjectContainer::Mark(uint64_t* liveBitmap, int32_t bitmapLength) {
  if (!BkObjectBase::Mark(liveBitmap, bitmapLength)) return false;
  for (int32_t i = 0; i < objects.capacity; ++i) {
    const HashMapEntry& e = objects.entries[i];
    if (e.hash != 0) PushToMarkList(reinterpret_cast<BkObjectBase*>(e.value), false);
  }
  return true;
}

void GCObjectContainer::Free(bool keepSmallTable) {
  BkObjectBase::Free(keepSmallTable);
  delete this;
}

void GCObjectContainer::FreeOnCollectorThread(bool keepSmallTable, ReleaseBatch* batch) {
  FreePropertiesDeferred(keepSmallTable, batch);
  delete this;
}

CScriptRef* ScriptRef_CopyUnbound(const CScriptRef* from) {
  auto* to = new CScriptRef(0, KIND_UNSET);
  to->scriptRecord = from->scriptRecord;
  to->builtin = from->builtin;
  to->compiled = from->compiled;
  BkValue_InitCopy(to->scopeValue, from->scopeValue);
  to->staticObject = from->staticObject;
  GC_WriteBarrier(to, to->staticObject);
  to->reserved[0] = from->reserved[0];
  to->reserved[1] = from->reserved[1];
  to->functionName = from->functionName;
  to->extensionCallIndex = from->extensionCallIndex;
  to->constructorHook = from->constructorHook;
  to->hasInstance = from->hasInstance;
  to->getOwnMember = from->getOwnMember;
  to->deleteMember = from->deleteMember;
  to->putMember = from->putMember;
  return to;
}
