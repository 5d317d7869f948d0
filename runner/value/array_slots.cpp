// Variable slots with an optional array index: the reads and writes that compiled code
// and the variable routines end in. A slot may hold an accessor object, whose getter
// and setter then stand in for the slot.
#include "runner/value/gc_context.h"
#include "runner/base/runtime_error.h"
#include "runner/value/array_internal.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/variables.h"

namespace {

BkObjectBase* VariableOwnerOrGlobal() { return g_CurrentVariableOwner ? g_CurrentVariableOwner : g_GlobalObject; }

// The destination of a read holds a value of its own, released before it is replaced.
void ReadInto(BkValue& destination, const BkValue& source) { BkValue_Assign(destination, source); }

}  // namespace

void Slot_StoreValue(BkValue& destination, const BkValue& source, BkObjectBase* self, int32_t index) {
  if (BkValue_IsAccessorObject(destination)) {
    Accessor_WriteThroughSetter(destination.obj, source, self, index);
    return;
  }
  BkValue_Assign(destination, source);
}

void Slot_WriteIndexed(BkValue& slot, const BkValue& source, BkObjectBase* self, int32_t index) {
  const bool holdsArray = BkValue_Kind(slot) == KIND_ARRAY;
  if ((index == ARRAY_INDEX_NONE && !holdsArray) || BkValue_IsAccessorObject(slot)) {
    Slot_StoreValue(slot, source, self, index);
    return;
  }
  if (index == ARRAY_INDEX_NONE) {
    BkValue_Assign(slot, source);
    return;
  }
  if (!holdsArray) BkValue_MakeNewArray(slot, GCContextStack_Top());
  BkObjectBase* top = GCContextStack_Top();
  BkValue_MakeArrayWritable(slot, top ? top : g_GlobalObject);
  if (slot.arr->ownerTag == 0) slot.arr->ownerTag = g_CurrentArrayOwner;
  ValueArray_StoreIntoRecord(slot, source, self, index);
}

bool Slot_ReadIndexed(BkValue& destination, BkValue& slot, BkObjectBase* self, int32_t index, bool prepareForWrite, bool grow) {
  if (index == ARRAY_INDEX_NONE) {
    if (BkValue_IsAccessorObject(slot)) {
      Accessor_ReadThroughGetter(destination, slot.obj, self, index);
      return true;
    }
    if (g_CopyOnWriteEnabled && BkValue_Kind(slot) == KIND_ARRAY && slot.arr && slot.arr->ownerTag == 0)
      slot.arr->ownerTag = g_CurrentArrayOwner;
    ReadInto(destination, slot);
    return true;
  }

  if (BkValue_Kind(slot) != KIND_ARRAY) {
    if (!prepareForWrite) {
      // An accessor takes the index itself (an indexed native property).
      if (BkValue_IsAccessorObject(slot)) {
        Accessor_ReadThroughGetter(destination, slot.obj, self, index);
      } else {
        ShowRuntimeError("trying to index a variable which is not an array");
        ReadInto(destination, slot);
      }
      return true;
    }
    BkValue_MakeNewArray(slot, VariableOwnerOrGlobal());
  }

  ValueArray* array = slot.arr;
  if (array && array->ownerTag == 0) array->ownerTag = g_CurrentArrayOwner;

  if (index >= 0 && array && prepareForWrite && grow) {
    if (index >= array->length) ValueArray_GrowLength(array, ValueArray_LengthFor(index), false);
    // A write is coming through another owner: it gets its own copy, shared or not.
    if (g_CopyOnWriteEnabled && array->ownerTag != g_CurrentArrayOwner) {
      array = ValueArray_Clone(array, g_CurrentArrayOwner, 0, INT32_MAX);
      slot.arr = array;
      GC_WriteBarrier(VariableOwnerOrGlobal(), array->holder);
    }
  }

  if (index >= 0 && array && index < array->length) {
    BkValue& element = array->elements[index];
    if (!prepareForWrite) {
      if (BkValue_IsAccessorObject(element))
        Accessor_ReadThroughGetter(destination, element.obj, self, ARRAY_INDEX_NONE);
      else
        ReadInto(destination, element);
      g_RememberedArrayContainer = nullptr;
      return true;
    }
    // The next index writes into this element, so it must be an array already.
    if (BkValue_Kind(element) != KIND_ARRAY || !element.arr) BkValue_MakeNewArray(element, array->holder);
    BkValue_Free(destination);
    destination.kind = KIND_PTR;
    destination.ptr = &element;
    destination.flags = g_ReferenceSequenceNumber;
    g_RememberedArrayContainer = array->holder;
    return true;
  }

  PendingIndexError_Set(index, array ? array->length : 0);
  BkValue_Free(destination);
  destination.kind = KIND_REAL;
  destination.real = 0.0;
  return false;
}
