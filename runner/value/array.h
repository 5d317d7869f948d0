// Arrays.
//
// An array value points to a ValueArray record owned by a collectable GCArrayThing, so
// arrays live and die with the collector. On top of that, copy-on-write: a record
// remembers the owner tag of the code that made it, and a write through a value shared
// by several users, made by code with another tag, first copies the record. The record
// counts its users only while copy-on-write is on; the count steers copying, it never
// frees anything.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

class GCArrayThing;

enum ArrayFlags : uint8_t {
  ARRAY_FLAG_IMMUTABLE = 1 << 0,
  ARRAY_FLAG_GROW_BY_HALF = 1 << 1,  // set by array_push (every append now grows by half again)
};

struct ValueArray {
  GCArrayThing* holder;
  BkValue* elements;
  int64_t ownerTag;  // 0: not yet owned
  int32_t refCount;
  uint8_t flags;
  int32_t length;
  int32_t capacity;
};

// Index meaning "the variable itself, not an element".
constexpr int32_t ARRAY_INDEX_NONE = INT32_MIN;

extern bool g_CopyOnWriteEnabled;
extern int64_t g_CurrentArrayOwner;
// Element references carry this number in their flags word (checked in wallpaper mode).
extern uint32_t g_ReferenceSequenceNumber;
// The holder that the next indexed write through an element reference passes to the barrier.
extern GCArrayThing* g_RememberedArrayContainer;
// The struct or instance whose variable is being read or written is
// g_CurrentVariableOwner (variables.h); a slot that must become an array here passes
// the write barrier with that object (or the global object) as container.

// Set by element access when an index is out of range; the variable reader reports it.
struct PendingIndexError {
  bool pending;
  int32_t index;
  int32_t zero;
  int32_t length;
  int32_t minusOne;
};
extern PendingIndexError g_PendingIndexError;
void PendingIndexError_Set(int32_t index, int32_t length);

ValueArray* ValueArray_Create();
ValueArray* ValueArray_Clone(ValueArray* source, int64_t ownerTag, int32_t start, int32_t count);
inline BkValue* ValueArray_At(ValueArray* array, int32_t index) { return &array->elements[index]; }
inline int32_t ValueArray_Length(const ValueArray* array) { return array->length; }
// Grows the length (the storage by half again, at least to the length); contents kept, new part zero.
void ValueArray_EnsureLength(ValueArray* array, int32_t length);
void ValueArray_StoreElement(BkValue& arrayValue, const BkValue& source, BkObjectBase* self, int32_t index);

// Makes `v` a writable array (created or copied as copy-on-write requires) and returns the element.
BkValue* BkValue_ArrayElementForWrite(BkValue& v, int32_t index);
BkValue* BkValue_ArrayElementForWriteInContext(BkValue& v, int32_t index);
// For reading: the element, or a report ("index out of bounds ...", "trying to index
// variable that is not an array") and null or the value itself. Inline: indexed reads of
// compiled code end here.
BkValue* BkValue_ArrayAtSlow(BkValue& v, int32_t index);
inline BkValue* BkValue_ArrayAt(BkValue& v, int32_t index) {
  if (BkValue_Kind(v) == KIND_ARRAY && v.arr && static_cast<uint32_t>(index) < static_cast<uint32_t>(v.arr->length))
    return &v.arr->elements[index];
  return BkValue_ArrayAtSlow(v, index);
}
BkValue* ValueArray_ElementOrNull(BkValue& v, int32_t index);
void BkValue_ArrayAppend(BkValue& arrayValue, const BkValue& v);
void BkValue_SetRealArray(BkValue& v, int count, ...);
// Makes `result` (fresh storage) a new array of the values, elements stored in ascending order.
void BkValue_NewArrayLiteral(BkValue& result, BkObjectBase* context, int32_t count, const BkValue* const* values);

bool Slot_ReadIndexed(BkValue& destination, BkValue& slot, BkObjectBase* self, int32_t index, bool prepareForWrite, bool grow);
void Slot_WriteIndexed(BkValue& slot, const BkValue& source, BkObjectBase* self, int32_t index);
void Slot_StoreValue(BkValue& destination, const BkValue& source, BkObjectBase* self, int32_t index);

// An accessor object ("Property"): slot 0 the store, slot 1 the getter, slot 2 the setter,
// each a ptr value. Getter and setter are builtins: the getter receives the index as an
// int64 argument, the setter the value and then the index.
BkObjectBase* PropertyObject_Create(void* store, BuiltinFunction getter, BuiltinFunction setter);

// A compiled function's own copy of its arguments: every parameter a writable value,
// missing ones undefined.
struct ArgumentArray {
  int32_t count;
  BkValue** pointers;  // one block: count pointers followed by count values
};
void ArgumentArray_Init(ArgumentArray& arguments, int32_t count, int32_t minimum, BkValue* const* values);
void ArgumentArray_Free(ArgumentArray& arguments);
