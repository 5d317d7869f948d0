// Member lookup along the prototype chain and member writes of the object protocol.
//
// Each object of the chain answers for itself through the first get-own-member hook
// found from it upward, so a native class whose prototype carries the hook still
// answers for its own members. Writes decide first whether the member may be written
// (its writable bit, an accessor's setter, or the object's writable flag for a new
// member), then run an inherited accessor's setter or define the member through the
// first put-member hook.
#include "runner/value/gc_context.h"
#include "runner/base/runtime_error.h"
#include "runner/value/convert.h"
#include "runner/value/object.h"
#include "runner/value/object_protocol.h"
#include "runner/value/object_protocol_internal.h"
#include "runner/value/shared_string.h"
#include "runner/value/value_holder.h"

using namespace protocol;

namespace {

void ClearOut(BkValue* out) {
  BkValue_Free(*out);
  out->flags = 0;
  BkValue_ConstructUnset(*out);
}

// The lookup proper; `out` holds nothing on entry.
void LookupAlongChain(BkObjectBase* start, BkValue* out, const char* name) {
  for (BkObjectBase* p = start; p; p = p->prototype) {
    GetOwnMemberHook hook = FindGetOwnMemberHook(p);
    if (!hook) return;  // none from p upward, so none further up either
    hook(p, out, name);
    if (IsSet(*out)) return;
  }
}

// An accessor may be written when its setter slot (slot 1) holds a function.
bool AccessorHasSetter(const BkValue& accessor) {
  const BkValue* setter = accessor.obj->FindSlot(1);
  if (!setter) return false;
  const uint32_t kind = BkValue_Kind(*setter);
  return kind != KIND_UNDEFINED && kind != KIND_UNSET;
}

// A bitwise copy of the value carrying other member flags (the hooks take their own count).
BkValue WithFlags(const BkValue& value, uint32_t flags) {
  BkValue v = value;
  v.flags = flags;
  return v;
}

}  // namespace

void BkObjectBase_LookupNativeProperty(BkObjectBase* object, BkValue* out, const char* name) {
  ClearOut(out);
  LookupAlongChain(object, out, name);
}

void Struct_GetOwnViaHook(BkObjectBase* object, BkValue* out, const char* name) {
  ClearOut(out);
  if (GetOwnMemberHook hook = FindGetOwnMemberHook(object)) hook(object, out, name);
}

void Struct_GetProperty(BkObjectBase* object, BkValue* out, const char* name) {
  BkObjectBase_LookupNativeProperty(object, out, name);
  if (!IsAccessorValue(*out)) return;
  // The accessor is a struct value (not counted): the getter's result replaces it.
  const BkValue accessor = *out;
  Accessor_CallGetter(object, out, accessor);
}

bool Struct_HasProperty(BkObjectBase* object, const char* name) {
  ValueHolder own;
  ReadOwnViaHook(object, own, name);
  if (IsSet(own.v)) return true;
  if (!object->prototype) return false;
  ValueHolder inherited;
  LookupAlongChain(object->prototype, &inherited.v, name);
  return IsSet(inherited.v);
}

bool Struct_CanPut(BkObjectBase* object, const char* name) {
  ValueHolder own;
  ReadOwnViaHook(object, own, name);
  if (IsSet(own.v)) return IsAccessorValue(own.v) ? AccessorHasSetter(own.v) : (own.v.flags & kMemberWritable) != 0;
  if (object->prototype) {
    ValueHolder inherited;
    LookupAlongChain(object->prototype, &inherited.v, name);
    // An inherited data member decides; an inherited accessor leaves it to the object.
    if (IsSet(inherited.v) && !IsAccessorValue(inherited.v)) return (inherited.v.flags & kMemberWritable) != 0;
  }
  return object->IsWritable();
}

void Struct_Put(BkObjectBase* object, const BkValue& value, const char* name, bool strict) {
  if (!Struct_CanPut(object, name)) {
    if (strict) ShowRuntimeError("NoMessage");
    return;
  }
  ValueHolder own;
  ReadOwnViaHook(object, own, name);
  if (!IsSet(own.v) || IsAccessorValue(own.v)) {
    ValueHolder found;
    LookupAlongChain(object, &found.v, name);
    if (IsAccessorValue(found.v)) {
      Accessor_CallSetter(object, value, found.v);
      return;
    }
    BkValue incoming = WithFlags(value, kPlainMemberFlags);
    Struct_PutViaHooks(object, name, &incoming);
    return;
  }
  // An existing data member keeps its flags.
  BkValue incoming = WithFlags(value, own.v.flags);
  if (HasClassName(object, "Array")) {
    ArrayObject_Put(object, incoming, name);
  } else if (HasClassName(object, "Arguments")) {
    ArgumentsObject_Put(object, incoming, name);
  } else {
    Struct_PutViaHooks(object, name, &incoming);
  }
}

void ArgumentsObject_Put(BkObjectBase* object, const BkValue& value, const char* name) {
  if (IsDigitName(name)) {
    BkObjectBase* container = ElementContainer(object);
    const int32_t index = DigitNameIndex(name);
    if (container && index >= 0) {
      GCContextScope context(container);
      BkValue_Assign(*container->OwnSlot(index), value);
      return;
    }
  }
  BkValue incoming = value;
  Struct_PutViaHooks(object, name, &incoming);
}

void ArrayObject_Put(BkObjectBase* object, const BkValue& value, const char* name) {
  // Elements of an "Array" object are not written through member names.
  if (IsDigitName(name)) return;
  BkValue incoming = value;
  Struct_PutViaHooks(object, name, &incoming);
}

int Struct_PutViaHooks(BkObjectBase* object, const char* name, BkValue* value) {
  if (PutMemberHook hook = FindPutMemberHook(object)) return hook(object, name, value, false);
  return Struct_DefineOwnMember(object, name, value, false);
}

bool ArrayLike_GetByKey(const BkValue& objectValue, const BkValue& key, BkValue* out) {
  if (BkValue_Kind(objectValue) != KIND_STRUCT || !objectValue.obj) return false;
  BkObjectBase* object = objectValue.obj;
  ClearOut(out);
  if (HasClassName(object, "Array")) {
    if (BkValue_Kind(key) != KIND_UNDEFINED) {
      const int32_t index = BkValue_Kind(key) == KIND_REAL ? Real_TruncateToInt32(key.real) : BkValue_ToInt32(key);
      BkObjectBase* container = ElementContainer(object);
      if (container && index >= 0 && index < container->memberCountHint) {
        const BkValue* element = container->FindSlot(index);
        if (element && IsSet(*element)) {
          BkValue_InitCopy(*out, *element);
        } else {
          BkValue_ConstructUndefined(*out);
        }
        return true;
      }
    }
    BkValue_ConstructUndefined(*out);
    return true;
  }
  ValueHolder keyText;
  if (F_JS_ToString(&keyText.v, key) != CONVERT_DONE) return false;
  const BkValue* member = object->FindMemberByName(BkValue_StringText(keyText.v));
  if (!member || !IsSet(*member)) return false;
  BkValue_InitCopy(*out, *member);
  return true;
}
