// Array helpers shared by the array files (not an interface for other subsystems).
#pragma once

#include <cstdint>

#include "runner/value/array.h"
#include "runner/value/object.h"

// Raises the capacity to at least `capacity`, the new part zero storage.
void ValueArray_Reserve(ValueArray* array, int32_t capacity);
// Raises the length; the storage grows by half again (at least to the length), or to
// exactly the length with `exactCapacity` (a resize to a size the script asked for).
void ValueArray_GrowLength(ValueArray* array, int32_t length, bool exactCapacity);
// The length that makes `index` an element, without signed overflow: the largest index
// gives a negative length, which the growth refuses.
inline int32_t ValueArray_LengthFor(int32_t index) { return static_cast<int32_t>(static_cast<uint32_t>(index) + 1u); }
// Releases `v` and makes it a new empty array, stored into `container` (barrier).
void BkValue_MakeNewArray(BkValue& v, BkObjectBase* container);
// Makes `v` an array this code may write: a new one (owned by the current tag) when it
// holds none, a copy when copy-on-write asks for one.
void BkValue_MakeArrayWritable(BkValue& v, BkObjectBase* container);
// The store of ValueArray_StoreElement into a value known to hold a record.
void ValueArray_StoreIntoRecord(BkValue& arrayValue, const BkValue& source, BkObjectBase* self, int32_t index);
// Calls an accessor object's getter or setter as Slot_ReadIndexed / Slot_StoreValue do.
void Accessor_ReadThroughGetter(BkValue& destination, BkObjectBase* accessor, BkObjectBase* self, int32_t index);
void Accessor_WriteThroughSetter(BkObjectBase* accessor, const BkValue& source, BkObjectBase* self, int32_t index);

inline bool BkValue_IsAccessorObject(const BkValue& v) {
  return BkValue_Kind(v) == KIND_STRUCT && v.obj && v.obj->objectKind == OBJECT_KIND_PROPERTY;
}
