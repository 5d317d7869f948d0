// Native member setters: how builtins fill the structs they return. Compiled game code
// writes members through the variable routines instead.
//
// Every setter refuses (null, nothing written) when the object is not writable, and
// otherwise releases the counted reference the member held before storing.
#include "runner/value/gc_context.h"
#include "runner/value/gc.h"
#include "runner/value/object.h"
#include "runner/value/variables.h"

namespace {

// The own member, emptied of its counted reference, or null when writes are refused.
BkValue* ReleasedOwnMember(BkObjectBase* object, int32_t id) {
  if (!object->IsWritable()) return nullptr;
  BkValue* member = object->OwnSlot(id);
  BkValue_Free(*member);
  return member;
}

}  // namespace

BkValue* BkObjectBase::SetSlotValue(int32_t id, const BkValue& value, uint32_t valueFlags) {
  if (!IsWritable()) return nullptr;
  GCContextScope context(this);
  // Take the new reference before the old one goes: the value may be this very member.
  BkValue incoming;
  incoming.kind = value.kind;
  incoming.flags = valueFlags;
  if (BkValue_HoldsReference(value))
    BkValue_CopyRefWithBarrier(incoming, value);
  else
    incoming.bits = value.bits;
  BkValue* member = OwnSlot(id);
  const uint32_t oldKind = BkValue_Kind(*member);
  BkValue_Free(*member);
  // Releasing keeps array and struct payloads, so the dropped object is still known.
  if (BkValue_Kind(incoming) == KIND_UNDEFINED &&
      (oldKind == KIND_ARRAY || oldKind == KIND_STRUCT || oldKind == KIND_ACCESSOR))
    BkValue_NoteDropped(oldKind, member->bits);
  member->kind = incoming.kind;
  member->bits = incoming.bits;
  member->flags = valueFlags;
  return member;
}

BkValue* BkObjectBase::SetSlotInt(int32_t id, int32_t value, uint32_t valueFlags) {
  return SetSlotReal(id, static_cast<double>(value), valueFlags);
}

BkValue* BkObjectBase::SetSlotReal(int32_t id, double value, uint32_t valueFlags) {
  BkValue* member = ReleasedOwnMember(this, id);
  if (!member) return nullptr;
  member->kind = KIND_REAL;
  member->real = value;
  member->flags = valueFlags;
  return member;
}

BkValue* BkObjectBase::SetSlotInt64(int32_t id, int64_t value, uint32_t valueFlags) {
  BkValue* member = ReleasedOwnMember(this, id);
  if (!member) return nullptr;
  member->kind = KIND_INT64;
  member->i64 = value;
  member->flags = valueFlags;
  return member;
}

BkValue* BkObjectBase::SetSlotBool(int32_t id, bool value, uint32_t valueFlags) {
  BkValue* member = ReleasedOwnMember(this, id);
  if (!member) return nullptr;
  member->kind = KIND_BOOL;
  member->real = value ? 1.0 : 0.0;
  member->flags = valueFlags;
  return member;
}

BkValue* BkObjectBase::SetSlotString(int32_t id, const char* text, uint32_t valueFlags) {
  BkValue* member = ReleasedOwnMember(this, id);
  if (!member) return nullptr;
  BkValue_ConstructCString(*member, text);
  member->flags = valueFlags;
  return member;
}

BkValue* BkObjectBase::SetSlotObject(int32_t id, BkObjectBase* object, uint32_t valueFlags) {
  BkValue* member = ReleasedOwnMember(this, id);
  if (!member) return nullptr;
  member->kind = KIND_STRUCT;
  member->obj = object;
  member->flags = valueFlags;
  GC_WriteBarrier(this, object);
  return member;
}

BkValue* BkObjectBase::SetSlotRef(int32_t id, int64_t ref, uint32_t valueFlags) {
  BkValue* member = ReleasedOwnMember(this, id);
  if (!member) return nullptr;
  member->kind = KIND_REF;
  member->i64 = ref;
  member->flags = valueFlags;
  return member;
}

// ---- By name: the slot id of the name, made when the name is new -----------------------

BkValue* BkObjectBase::SetMemberValue(const char* name, const BkValue& value, uint32_t valueFlags) {
  if (!IsWritable()) return nullptr;
  return SetSlotValue(VariableName_GetOrAddId(name), value, valueFlags);
}

BkValue* BkObjectBase::SetMemberInt(const char* name, int32_t value, uint32_t valueFlags) {
  if (!IsWritable()) return nullptr;
  return SetSlotInt(VariableName_GetOrAddId(name), value, valueFlags);
}

BkValue* BkObjectBase::SetMemberReal(const char* name, double value, uint32_t valueFlags) {
  if (!IsWritable()) return nullptr;
  return SetSlotReal(VariableName_GetOrAddId(name), value, valueFlags);
}

BkValue* BkObjectBase::SetMemberInt64(const char* name, int64_t value, uint32_t valueFlags) {
  if (!IsWritable()) return nullptr;
  return SetSlotInt64(VariableName_GetOrAddId(name), value, valueFlags);
}

BkValue* BkObjectBase::SetMemberBool(const char* name, bool value, uint32_t valueFlags) {
  if (!IsWritable()) return nullptr;
  return SetSlotBool(VariableName_GetOrAddId(name), value, valueFlags);
}

BkValue* BkObjectBase::SetMemberString(const char* name, const char* text, uint32_t valueFlags) {
  if (!IsWritable()) return nullptr;
  return SetSlotString(VariableName_GetOrAddId(name), text, valueFlags);
}

BkValue* BkObjectBase::SetMemberObject(const char* name, BkObjectBase* object, uint32_t valueFlags) {
  if (!IsWritable()) return nullptr;
  return SetSlotObject(VariableName_GetOrAddId(name), object, valueFlags);
}

BkValue* BkObjectBase::SetMemberRef(const char* name, int64_t ref, uint32_t valueFlags) {
  if (!IsWritable()) return nullptr;
  return SetSlotRef(VariableName_GetOrAddId(name), ref, valueFlags);
}

BkValue* BkObjectBase::SetMemberPointer(const char* name, void* pointer, uint32_t valueFlags) {
  if (!IsWritable()) return nullptr;
  BkValue* member = ReleasedOwnMember(this, VariableName_GetOrAddId(name));
  if (!member) return nullptr;
  member->kind = KIND_PTR;
  member->ptr = pointer;
  member->flags = valueFlags;
  return member;
}

