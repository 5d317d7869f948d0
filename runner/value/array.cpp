// Arrays: creation, cloning, growth and copy-on-write element access.
//
// Copy-on-write in one rule: a write made by code whose owner tag differs from the
// record's, into a record that more than one value uses, first gives the written value
// its own copy. Reads never copy.
#include "runner/value/array.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <functional>
#include <new>

#include "runner/value/gc_context.h"
#include "runner/base/runtime_error.h"
#include "runner/value/array_internal.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/memory.h"

bool g_CopyOnWriteEnabled = true;
int64_t g_CurrentArrayOwner = 0;
uint32_t g_ReferenceSequenceNumber = 0;
GCArrayThing* g_RememberedArrayContainer = nullptr;
PendingIndexError g_PendingIndexError = {};

void PendingIndexError_Set(int32_t index, int32_t length) {
  g_PendingIndexError = PendingIndexError{true, index, 0, length, -1};
}

// ---- Records --------------------------------------------------------------------------

ValueArray* ValueArray_Create() {
  auto* holder = new GCArrayThing();
  ValueArray* array = &holder->array;
  array->ownerTag = 0;
  array->refCount = g_CopyOnWriteEnabled ? 1 : 0;
  return array;
}

void ValueArray_Reserve(ValueArray* array, int32_t capacity) {
  if (capacity <= array->capacity) return;
  const int32_t old = array->capacity;
  auto* elements = static_cast<BkValue*>(ZV_REALLOC(array->elements, sizeof(BkValue) * static_cast<size_t>(capacity)));
  // The memory manager has reported the failure (a script asked for an absurd index);
  // the array keeps its storage and the write that wanted the room does not happen.
  if (!elements) throw std::bad_alloc();
  array->elements = elements;
  // Exposed elements are zero storage, which reads as the number 0.
  memset(static_cast<void*>(array->elements + old), 0, sizeof(BkValue) * static_cast<size_t>(capacity - old));
  array->capacity = capacity;
}

void ValueArray_GrowLength(ValueArray* array, int32_t length, bool exactCapacity) {
  if (length <= array->length) return;
  // Callers pass index + 1: the largest index wraps to a negative length.
  if (length < 0) throw std::bad_alloc();
  if (length > array->capacity) {
    // Every growth that is not a resize to a size asked for takes half again, so that
    // an array filled one element at a time (`a[array_length(a)] = v`, appends, pushes)
    // is copied a logarithmic number of times, not once per element.
    int32_t capacity = length;
    if (!exactCapacity)
      capacity = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, std::max<int64_t>(length, static_cast<int64_t>(array->capacity) * 3 / 2)));
    ValueArray_Reserve(array, capacity);
  }
  array->length = length;
}

void ValueArray_EnsureLength(ValueArray* array, int32_t length) { ValueArray_GrowLength(array, length, false); }

ValueArray* ValueArray_Clone(ValueArray* source, int64_t ownerTag, int32_t start, int32_t count) {
  if (!source) return nullptr;
  if (count == INT32_MAX) count = source->length;
  ValueArray* clone = ValueArray_Create();
  clone->ownerTag = ownerTag;
  ValueArray_Reserve(clone, count);
  clone->length = count;
  {
    GCContextScope context(clone->holder);
    for (int32_t i = 0; i < count; ++i) BkValue_InitCopy(clone->elements[i], source->elements[start + i]);
  }
  // The clone replaces one of the source's users.
  if (g_CopyOnWriteEnabled) --source->refCount;
  return clone;
}

// ---- Making a value a writable array ----------------------------------------------------

void BkValue_MakeNewArray(BkValue& v, BkObjectBase* container) {
  BkValue_Free(v);
  v.kind = KIND_ARRAY;
  v.arr = ValueArray_Create();
  GC_WriteBarrier(container, v.arr->holder);
}

void BkValue_MakeArrayWritable(BkValue& v, BkObjectBase* container) {
  if (BkValue_Kind(v) != KIND_ARRAY || !v.arr) {
    BkValue_MakeNewArray(v, container);
    v.arr->ownerTag = g_CurrentArrayOwner;
    return;
  }
  ValueArray* array = v.arr;
  if (g_CopyOnWriteEnabled && g_CurrentArrayOwner != array->ownerTag && array->refCount != 1) {
    v.arr = ValueArray_Clone(array, g_CurrentArrayOwner, 0, INT32_MAX);
    GC_WriteBarrier(container, v.arr->holder);
  }
}

static BkObjectBase* TopContainerOrGlobal() {
  BkObjectBase* top = GCContextStack_Top();
  return top ? top : g_GlobalObject;
}

BkValue* BkValue_ArrayElementForWrite(BkValue& v, int32_t index) {
  BkValue_MakeArrayWritable(v, TopContainerOrGlobal());
  ValueArray* array = v.arr;
  if (array->flags & ARRAY_FLAG_IMMUTABLE) ShowRuntimeError("Unable to write to immutable array");
  if (index >= array->length) ValueArray_GrowLength(array, ValueArray_LengthFor(index), false);
  if (index < 0) return nullptr;
  return &array->elements[index];
}

BkValue* BkValue_ArrayElementForWriteInContext(BkValue& v, int32_t index) {
  BkValue* element = BkValue_ArrayElementForWrite(v, index);
  GCContextStack_Push(v.arr->holder);
  return element;
}

// ---- Storing an element ---------------------------------------------------------------

void ValueArray_StoreIntoRecord(BkValue& arrayValue, const BkValue& source, BkObjectBase* self, int32_t index) {
  ValueArray* array = arrayValue.arr;
  if (array->flags & ARRAY_FLAG_IMMUTABLE) ShowRuntimeError("Unable to write to immutable array");
  const BkValue* from = &source;
  if (index >= array->length) {
    // The source may be an element of this very array: find it again after the move.
    const std::less<const BkValue*> before;
    const bool inside = array->elements && !before(from, array->elements) && before(from, array->elements + array->capacity);
    const ptrdiff_t offset = inside ? from - array->elements : 0;
    ValueArray_GrowLength(array, ValueArray_LengthFor(index), false);
    if (inside) from = array->elements + offset;
  }
  if (index < 0) {
    PendingIndexError_Set(index, array->length);
    return;
  }
  GCContextScope context(array->holder);
  // The index chose the element; the element itself is written whole.
  Slot_StoreValue(array->elements[index], *from, self, ARRAY_INDEX_NONE);
}

void ValueArray_StoreElement(BkValue& arrayValue, const BkValue& source, BkObjectBase* self, int32_t index) {
  if (BkValue_Kind(arrayValue) != KIND_ARRAY || !arrayValue.arr) return;
  ValueArray_StoreIntoRecord(arrayValue, source, self, index);
}

// ---- Reading --------------------------------------------------------------------------

BkValue* BkValue_ArrayAtSlow(BkValue& v, int32_t index) {
  if (BkValue_Kind(v) != KIND_ARRAY || !v.arr) {
    ShowRuntimeError("trying to index variable that is not an array");
    return &v;
  }
  if (index < 0 || index >= v.arr->length) {
    ShowRuntimeError("index out of bounds request %d maximum size is %d", index, v.arr->length);
    return nullptr;
  }
  return &v.arr->elements[index];
}

BkValue* ValueArray_ElementOrNull(BkValue& v, int32_t index) {
  const uint32_t kind = BkValue_Kind(v);
  if (kind == KIND_ARRAY && v.arr && index >= 0 && index < v.arr->length) return &v.arr->elements[index];
  if (kind == KIND_UNSET) ShowRuntimeError("ARRAY argument is unset");
  return nullptr;
}

// ---- Building -------------------------------------------------------------------------

void BkValue_ArrayAppend(BkValue& arrayValue, const BkValue& v) {
  if (BkValue_Kind(arrayValue) != KIND_ARRAY || !arrayValue.arr) return;
  ValueArray* array = arrayValue.arr;
  // Taken aside: the value may be an element that the growth moves.
  const BkValue aside = v;
  ValueArray_GrowLength(array, array->length + 1, false);
  GCContextScope context(array->holder);
  BkValue_InitCopy(array->elements[array->length - 1], aside);
}

void BkValue_SetRealArray(BkValue& v, int count, ...) {
  BkValue_MakeNewArray(v, TopContainerOrGlobal());
  ValueArray* array = v.arr;
  if (count <= 0) return;
  ValueArray_Reserve(array, count);
  array->length = count;
  va_list args;
  va_start(args, count);
  for (int i = 0; i < count; ++i) BkValue_ConstructReal(array->elements[i], va_arg(args, double));
  va_end(args);
}

namespace {

// The array literal is built with no owner, so the first code that writes it owns it.
struct ArrayOwnerCleared {
  int64_t saved = g_CurrentArrayOwner;
  ArrayOwnerCleared() { g_CurrentArrayOwner = 0; }
  ~ArrayOwnerCleared() { g_CurrentArrayOwner = saved; }
};

}  // namespace

void BkValue_NewArrayLiteral(BkValue& result, BkObjectBase* context, int32_t count, const BkValue* const* values) {
  result.kind = KIND_ARRAY;
  result.arr = ValueArray_Create();
  ArrayOwnerCleared owner;
  GCContextScope scope(context);
  ValueArray_Reserve(result.arr, count);
  for (int32_t i = 0; i < count; ++i) ValueArray_StoreIntoRecord(result, *values[i], context, i);
}
