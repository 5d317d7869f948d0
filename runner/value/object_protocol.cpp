// The script-visible object protocol: the base struct prototype and standard structs,
// function objects, the standard own-member hooks (read, delete, define), callability
// and sameness, and the reference error.
//
// The base struct prototype (class "struct") is shared by every standard struct and by
// the global object; it carries the default "toString". Member lookup along the chain
// and writes are in object_member_access.cpp, conversions in object_to_primitive.cpp,
// the text form of a struct in struct_to_string.cpp.
#include <cstdlib>
#include <cstring>

#include "runner/value/gc_context.h"
#include "runner/base/runtime_error.h"
#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/memory.h"
#include "runner/value/object.h"
#include "runner/value/object_protocol_internal.h"
#include "runner/value/shared_string.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/value_holder.h"
#include "runner/value/variables.h"

using namespace protocol;

namespace {

BkObjectBase* g_BaseStructPrototype = nullptr;
int32_t g_ToStringId = -1;
int32_t g_LengthId = -1;

// GC_ReleaseRoots frees every object; the base prototype is made again on next use.
void ForgetBasePrototype() {
  g_BaseStructPrototype = nullptr;
  g_ToStringId = -1;
  g_LengthId = -1;
}

void InstallStructHooks(BkObjectBase* object) {
  object->getOwnMember = Struct_GetOwnMember;
  object->deleteMember = Struct_DeleteMember;
  object->putMember = Struct_DefineOwnMember;
}

// A counted copy into a member, with the owner on the context stack for the barrier.
void WriteMember(BkObjectBase* object, BkValue* slot, const BkValue& value, uint32_t flags) {
  GCContextScope context(object);
  BkValue_Assign(*slot, value);
  slot->flags = flags;
}

// `new` of a function object made as a constructor: a new standard struct.
void ConstructStandardStruct(BkValue& result, BkObjectBase* /*function*/, BkObjectBase* /*self*/, int /*argc*/,
                             BkValue* /*args*/) {
  BkValue_Free(result);
  StructPrototype_Init(result);
}

}  // namespace

// ---- [SECTION] Base prototype and standard structs --------------------------------------

BkObjectBase* StructPrototype_CreateBase() {
  GC_AddReleaseRootsHook(ForgetBasePrototype);
  g_ToStringId = VariableName_GetOrAddId("toString");
  g_LengthId = VariableName_GetOrAddId("length");
  BkObjectBase* base = StructObject_Alloc(1, KIND_UNSET, OBJECT_KIND_NATIVE_PROTOTYPE);
  base->prototype = nullptr;
  base->flags |= OBJECT_FLAG_WRITABLE;
  base->className = "struct";
  InstallStructHooks(base);
  // Recorded before the toString function is made: making it may ask for the base.
  if (!g_BaseStructPrototype) g_BaseStructPrototype = base;
  base->SetSlotObject(g_ToStringId, FunctionObject_Create(Struct_ToString, 0, false), kHiddenMemberFlags);
  GC_AddRootObject(base);
  return base;
}

BkObjectBase* StructPrototype_GetBase() {
  if (!g_BaseStructPrototype) StructPrototype_CreateBase();
  return g_BaseStructPrototype;
}

int32_t StructPrototype_ToStringId() {
  StructPrototype_GetBase();
  return g_ToStringId;
}

int32_t StructPrototype_LengthId() {
  StructPrototype_GetBase();
  return g_LengthId;
}

void StructPrototype_Init(BkValue& v) {
  BkObjectBase* base = StructPrototype_GetBase();
  // A standard struct keeps its first members in its own record (object.h).
  v.kind = KIND_STRUCT;
  v.obj = StructObject_AllocStandard(0);
  BkObjectBase* object = v.obj;
  object->prototype = base;
  GC_WriteBarrier(object, base);
  object->flags |= OBJECT_FLAG_WRITABLE;
  object->className = "struct";
  InstallStructHooks(object);
}

// ---- [SECTION] Function objects ------------------------------------------------------------

BkObjectBase* FunctionObject_Create(BuiltinFunction function, int32_t argumentCount, bool isConstructor) {
  BkValue v;
  v.flags = 0;
  // The method's constructor gives it the method prototype when that exists.
  BkValue_ConstructNewMethod(v);
  auto* method = static_cast<CScriptRef*>(v.obj);
  method->flags |= OBJECT_FLAG_WRITABLE;
  method->className = "Function";
  InstallStructHooks(method);
  method->builtin = function;
  method->hasInstance = FunctionObject_HasInstance;
  if (isConstructor) method->constructorHook = ConstructStandardStruct;
  const int32_t lengthId = g_LengthId >= 0 ? g_LengthId : VariableName_GetOrAddId("length");
  method->SetSlotReal(lengthId, argumentCount, 0);
  return method;
}

int FunctionObject_HasInstance(BkObjectBase* function, const BkValue& value) {
  if (BkValue_Kind(value) != KIND_STRUCT) return 0;
  const BkValue* prototypeSlot = function ? function->FindSlot(0) : nullptr;
  if (!prototypeSlot || BkValue_Kind(*prototypeSlot) != KIND_STRUCT || !prototypeSlot->obj) return 2;
  BkObjectBase* object = value.obj;
  if (!object) return 0;
  for (BkObjectBase* p = object->prototype; p; p = p->prototype) {
    GC_WriteBarrier(object, p);
    if (p == prototypeSlot->obj) return 1;
  }
  return 0;
}

// ---- [SECTION] Member hooks ------------------------------------------------------------------

void Struct_GetOwnMember(BkObjectBase* object, BkValue* out, const char* name) {
  out->flags = 0;
  BkValue_ConstructUnset(*out);
  if (!object || !object->properties) return;
  // Lookup by name adds the name to the variable table (it may become a member later).
  const BkValue* member = object->FindSlot(VariableName_GetOrAddId(name));
  if (member) BkValue_InitCopy(*out, *member);
}

void ArgumentsObject_GetOwnMember(BkObjectBase* object, BkValue* out, const char* name) {
  if (IsDigitName(name)) {
    BkObjectBase* container = ElementContainer(object);
    const int32_t index = DigitNameIndex(name);
    if (container && index >= 0 && index < container->memberCountHint) {
      out->flags = 0;
      BkValue_ConstructUnset(*out);
      if (const BkValue* element = container->FindSlot(index)) BkValue_InitCopy(*out, *element);
      return;
    }
  }
  Struct_GetOwnMember(object, out, name);
}

void Struct_DeleteMember(BkObjectBase* object, BkValue* out, const char* name, bool strict) {
  out->flags = 0;
  if (!object) {
    BkValue_ConstructBool(*out, true);
    return;
  }
  if (IsDigitName(name) && (HasClassName(object, "Array") || HasClassName(object, "Arguments"))) {
    BkObjectBase* container = ElementContainer(object);
    const int32_t index = DigitNameIndex(name);
    const bool inRange = container && index >= 0 && index < container->memberCountHint;
    if (inRange) {
      if (BkValue* element = container->FindSlot(index)) {
        BkValue_Free(*element);
        BkValue_SetUndefined(*element);
      }
    }
    BkValue_ConstructBool(*out, inRange);
    return;
  }
  const int32_t id = VariableName_FindId(name);
  BkValue* member = id >= 0 ? object->FindSlot(id) : nullptr;
  if (!member || BkValue_Kind(*member) == KIND_UNSET) {
    BkValue_ConstructBool(*out, true);
    return;
  }
  if (member->flags & kMemberConfigurable) {
    BkValue_Free(*member);
    member->flags = 0;
    BkValue_ConstructUnset(*member);
    BkValue_ConstructBool(*out, true);
    return;
  }
  BkValue_ConstructBool(*out, false);
  if (strict) ShowRuntimeError("Trying to delete a non-configurable variable in a strict mode script.");
}

int Struct_DefineOwnMember(BkObjectBase* object, const char* name, BkValue* value, bool throwOnRefusal) {
  const int refused = throwOnRefusal ? 2 : 0;
  GCContextScope context(object);
  ValueHolder current;
  ReadOwnViaHook(object, current, name);
  uint32_t flags = value->flags;

  if (BkValue_Kind(current.v) == KIND_UNSET) {
    if (!object->IsWritable()) return refused;
    BkValue* slot = object->OwnSlot(VariableName_GetOrAddId(name));
    WriteMember(object, slot, *value, flags);
    return 1;
  }

  const bool valueIsSet = BkValue_Kind(*value) != KIND_UNSET;
  if (!valueIsSet || (Value_SameValue(*value, current.v) && flags == current.v.flags)) return 1;

  const uint32_t currentFlags = current.v.flags;
  const bool configurable = (currentFlags & kMemberConfigurable) != 0;
  if (!configurable) {
    if (flags & kMemberConfigurable) return refused;
    if ((flags & kMemberEnumerable) && (currentFlags & kMemberEnumerable) != (flags & kMemberEnumerable)) return refused;
  }
  const bool currentIsAccessor = IsAccessorValue(current.v);
  const bool valueIsAccessor = IsAccessorValue(*value);
  if (currentIsAccessor != valueIsAccessor) {
    if (!configurable) return refused;
    flags = (flags & ~kAttributeBits) | (flags & currentFlags & kAttributeBits);
  } else if (currentIsAccessor) {
    ShowRuntimeError("these are both accessors i guess??");
  } else if (!configurable && !(currentFlags & kMemberWritable) &&
             ((flags & kMemberWritable) || !Value_SameValue(*value, current.v))) {
    return refused;
  }

  const int32_t id = VariableName_FindId(name);
  if (id < 0) {
    object->SetMemberValue(name, *value, flags);
  } else {
    WriteMember(object, object->OwnSlot(id), *value, flags);
  }
  return 1;
}

// ---- [SECTION] Callability and sameness ----------------------------------------------------

bool JS_IsCallable(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_REAL:
    case KIND_STRING:
    case KIND_UNDEFINED:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_NULL:
    case KIND_BOOL:
    case KIND_REF:
    case KIND_UNSET:
      return false;
    case KIND_STRUCT:
      return Object_IsMethod(v.obj);
    default:
      ShowRuntimeError("unhandled type for JS_IsCallable %d", static_cast<int>(BkValue_Kind(v)));
      return false;
  }
}

bool Value_SameValue(const BkValue& a, const BkValue& b) {
  const uint32_t kind = BkValue_Kind(a);
  if (kind != BkValue_Kind(b) || kind > KIND_REF) return false;
  switch (kind) {
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_REF:
      // The whole 8-byte payload read as a real, whatever the kind.
      return a.real == b.real;
    case KIND_STRING:
      return strcmp(SharedString_Text(a.str), SharedString_Text(b.str)) == 0;
    case KIND_UNDEFINED:
    case KIND_NULL:
      return true;
    case KIND_STRUCT:
      return a.obj == b.obj;
    default:
      return false;
  }
}

// ---- [SECTION] Reference errors --------------------------------------------------------------

void ThrowScriptReferenceError(const char* message) {
  BkValue error;
  error.flags = 0;
  StructPrototype_Init(error);
  BkObjectBase* object = error.obj;
  object->className = "Error";
  object->SetMemberString("message", message ? message : "", kPlainMemberFlags);
  object->SetMemberString("name", "ReferenceError", kPlainMemberFlags);
  object->SetMemberString("callstack", "", kPlainMemberFlags);

  // Own slot 0 holds the error's prototype object, whose "constructor" leads back.
  BkObjectBase* prototypeObject = StructObject_Alloc(1, KIND_UNSET, OBJECT_KIND_STRUCT);
  prototypeObject->prototype = StructPrototype_GetBase();
  GC_WriteBarrier(prototypeObject, prototypeObject->prototype);
  prototypeObject->SetMemberObject("constructor", object, kHiddenMemberFlags);
  object->SetSlotObject(0, prototypeObject, kHiddenMemberFlags);
  // A reference error has no prototype: its "toString" is not inherited.
  object->prototype = nullptr;

  // Structs hold no count, so the error value needs no release after the throw.
  ThrownValue_Replace(error);
  g_ExceptionPending = true;
  ScriptThrow_Dispatch();
}
