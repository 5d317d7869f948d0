// Helpers shared by the files of the object protocol (member hooks, member access,
// conversions, text and JSON forms). Not for use outside them.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runner/value/object.h"
#include "runner/value/value_holder.h"

namespace protocol {

// Member attribute bits in the flags word of a member's value.
constexpr uint32_t kMemberEnumerable = 1u << 0;
constexpr uint32_t kMemberConfigurable = 1u << 1;
constexpr uint32_t kMemberWritable = 1u << 2;
constexpr uint32_t kAttributeBits = kMemberEnumerable | kMemberConfigurable;
// "length", "callee", "constructor" and "toString": configurable and writable, hidden.
constexpr uint32_t kHiddenMemberFlags = kMemberConfigurable | kMemberWritable;
constexpr uint32_t kPlainMemberFlags = kMemberEnumerable | kMemberConfigurable | kMemberWritable;

// A hook is looked for on the object and then up its prototype chain.
inline GetOwnMemberHook FindGetOwnMemberHook(BkObjectBase* object) {
  for (BkObjectBase* o = object; o; o = o->prototype)
    if (o->getOwnMember) return o->getOwnMember;
  return nullptr;
}

inline PutMemberHook FindPutMemberHook(BkObjectBase* object) {
  for (BkObjectBase* o = object; o; o = o->prototype)
    if (o->putMember) return o->putMember;
  return nullptr;
}

// The own member through the first get-own-member hook; left unset when there is none.
inline void ReadOwnViaHook(BkObjectBase* object, ValueHolder& out, const char* name) {
  if (GetOwnMemberHook hook = FindGetOwnMemberHook(object)) hook(object, &out.v, name);
}

inline bool IsSet(const BkValue& v) { return BkValue_Kind(v) != KIND_UNSET; }

// An accessor member: a struct value whose object has object kind 2.
inline bool IsAccessorValue(const BkValue& v) {
  return BkValue_Kind(v) == KIND_STRUCT && v.obj && v.obj->objectKind == OBJECT_KIND_INTERNAL_ACCESSOR;
}

inline bool IsDigitName(const char* name) {
  if (!name || !*name) return false;
  for (const char* p = name; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

inline bool HasClassName(const BkObjectBase* object, const char* name) {
  return object->className && strcmp(object->className, name) == 0;
}

// The element container of an "Array" or "Arguments" object: a struct in own slot 1,
// whose member-count hint is its slot count.
inline BkObjectBase* ElementContainer(BkObjectBase* object) {
  BkValue* slot = object->FindSlot(1);
  return (slot && BkValue_Kind(*slot) == KIND_STRUCT) ? slot->obj : nullptr;
}

// Element index of a digit name, or -1 when it is too large for any container.
inline int32_t DigitNameIndex(const char* name) {
  const long long index = strtoll(name, nullptr, 10);
  return index > INT32_MAX ? -1 : static_cast<int32_t>(index);
}

}  // namespace protocol
