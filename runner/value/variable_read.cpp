// Reading variables: of a struct or instance, of whatever a value or target number
// designates, and of the global object.
//
// The readers return a success flag; the callers that report failures (the value and
// target readers) tell three causes apart by the process-wide flags the lower readers
// leave: an array index out of range (the pending index error of element access), no
// instance found for a target (g_VariableNotFound), or anything else.
#include <cmath>
#include <cstring>

#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/instance_iterator.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/script/runtime.h"
#include "runner/value/array.h"
#include "runner/value/builtin_table.h"
#include "runner/value/convert.h"
#include "runner/value/gc.h"
#include "runner/value/variables_internal.h"

bool g_VariableNotFound = false;
BkObjectBase* g_CurrentVariableOwner = nullptr;
BkObjectBase* g_InterpreterStaticStruct = nullptr;
BkObjectBase* g_InterpreterSelf = nullptr;

namespace {

// How a number-path read ended: read (whatever the slot read answered), failed and to
// be reported, or failed without a report.
enum class NumberRead { Read, Failed, FailedSilently };

void ClearReadFlags() {
  g_VariableNotFound = false;
  g_PendingIndexError.pending = false;
}

void MakeUnset(BkValue* out) {
  BkValue_Free(*out);
  BkValue_ConstructUnset(*out);
}

// Makes a missing slot an empty array so that an element write can follow the read.
void Slot_MakeEmptyArray(BkValue* slot, BkObjectBase* container) {
  BkValue_Free(*slot);
  ValueArray* array = ValueArray_Create();
  slot->kind = KIND_ARRAY;
  slot->arr = array;
  GC_WriteBarrier(container, reinterpret_cast<BkObjectBase*>(array->holder));
}

// Real targets are truncated; values beyond int32 (and NaN) name nothing.
int32_t TruncateToTarget(double d) {
  if (!(d > -2147483649.0 && d < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(d);
}

// A value read as a target number: int32 and reference payloads as they are, reals
// truncated, other kinds converted.
int32_t Value_ToTargetNumber(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_INT32:
    case KIND_REF:
      return v.i32;
    case KIND_REAL:
      return TruncateToTarget(v.real);
    default:
      return BkValue_ToInt32(v);
  }
}

int32_t NumberKind_ToTarget(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_INT32:
    case KIND_REF:
      return v.i32;
    case KIND_INT64:
      return static_cast<int32_t>(v.i64);
    default:
      return TruncateToTarget(v.real);
  }
}

int32_t ObjectIndexOf(BkObjectBase* object) {
  CObjInstance* instance = Instance_Cast(object);
  return instance ? instance->objectIndex : -1;
}

void ReportIndexError(int32_t target, int32_t id, int32_t arrayIndex) {
  const PendingIndexError& e = g_PendingIndexError;
  ShowRuntimeError("Variable Index [%d] out of range [%d] - %d.%d(%d,%d)", e.index, e.length, target, id, id, arrayIndex);
}

// Reports a failed read of a number target, by the cause the readers flagged.
void ReportNumberReadFailure(int32_t target, int32_t id, int32_t arrayIndex) {
  if (g_PendingIndexError.pending) {
    ReportIndexError(target, id, arrayIndex);
    g_PendingIndexError.pending = false;
  } else if (g_VariableNotFound) {
    ShowRuntimeError("Unable to find any instance for object index '%d' name '%s'", target, Object_GetName(target));
  } else {
    int32_t shown = target;
    if (target == TARGET_SELF && Object_IsInstance(g_InterpreterSelf)) shown = Instance_Cast(g_InterpreterSelf)->instanceId;
    ShowRuntimeError("Variable Get %d (%d, %d)", shown, id, arrayIndex);
  }
}

NumberRead ReadNumberTarget(int32_t number, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow) {
  if (number >= INSTANCE_ID_BASE) {
    CObjInstance* instance = Instance_FindById(number);
    // A missing instance is not a failure: the result stays as the caller set it.
    if (!instance || instance->IsGone()) return NumberRead::Read;
    return Variable_GetOnObject(instance, id, arrayIndex, out, createArray, grow) ? NumberRead::Read : NumberRead::Failed;
  }
  if (number >= 0)
    return Variable_GetOnObjectIndex(number, id, arrayIndex, out, createArray, grow) ? NumberRead::Read : NumberRead::Failed;
  switch (number) {
    case TARGET_GLOBAL:
      if (!g_GlobalObject) return NumberRead::Failed;
      return Variable_GetOnObject(g_GlobalObject, id, arrayIndex, out, createArray, grow) ? NumberRead::Read : NumberRead::Failed;
    case TARGET_NOONE:
      BkValue_AssignUndefined(*out);
      return NumberRead::Read;
    case TARGET_ALL: {
      if (!Room_GetActiveInstances()) return NumberRead::FailedSilently;
      CObjInstance* first = Room_FirstActiveInstance();
      if (!first) return NumberRead::Failed;
      return Variable_GetOnObject(first, id, arrayIndex, out, createArray, grow) ? NumberRead::Read : NumberRead::FailedSilently;
    }
    default:
      return NumberRead::Failed;
  }
}

}  // namespace

bool Variable_GetOnObject(BkObjectBase* object, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow) {
  if (BuiltinVariable_IsInstanceId(id) && Object_IsInstance(object)) {
    const BuiltinVariableRecord* record = BuiltinVariable_Record(id);
    return record && record->getter && record->getter(object, arrayIndex, out);
  }
  VariableOwnerScope ownerScope(object);
  BkValue* slot = object->FindSlot(id);
  if (!slot) {
    // The prototype chain; an object without one continues at the running code's statics.
    for (BkObjectBase* link = object->prototype ? object->prototype : g_InterpreterStaticStruct; link; link = link->prototype) {
      slot = link->FindSlot(id);
      if (slot) {
        g_CurrentVariableOwner = link;
        break;
      }
    }
  }
  if (!slot) {
    if (!createArray) {
      MakeUnset(out);
      return false;
    }
    slot = object->OwnSlot(id);
    Slot_MakeEmptyArray(slot, object);
  }
  return Slot_ReadIndexed(*out, *slot, object, arrayIndex, createArray, grow);
}

bool Variable_GetOnObjectIndex(int32_t objectIndex, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow) {
  CObjInstance* found = nullptr;
  // The object's list with descendants: an instance of a child object answers for its
  // parent, without a walk over the other objects.
  if (ObjectRecord* record = Object_GetRecord(objectIndex)) {
    for (CObjInstance* instance : record->instancesWithDescendants) {
      if (instance->IsActive()) {
        found = instance;
        break;
      }
    }
  }
  const InstanceCollections& collections = Instance_Collections();
  if (!found) found = InstanceCollection_FirstActiveOf(collections.array, objectIndex);
  if (!found) found = InstanceCollection_FirstActiveOf(collections.set, objectIndex);
  if (!found) {
    g_VariableNotFound = true;
    return false;
  }
  return Variable_GetOnObject(found, id, arrayIndex, out, createArray, grow);
}

bool Variable_GetOnNumber(int32_t number, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow) {
  return ReadNumberTarget(number, id, arrayIndex, out, createArray, grow) == NumberRead::Read;
}

bool Variable_GetOnValue(const BkValue& target, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow) {
  ClearReadFlags();
  if (BkValue_Kind(target) == KIND_STRUCT) {
    BkObjectBase* object = target.obj;
    if (object && Variable_GetOnObject(object, id, arrayIndex, out, createArray, grow)) return true;
    const int32_t objectIndex = ObjectIndexOf(object);
    if (g_PendingIndexError.pending) {
      ReportIndexError(objectIndex, id, arrayIndex);
      g_PendingIndexError.pending = false;
    } else if (g_VariableNotFound) {
      ShowRuntimeError("Unable to find any instance for object index '%d' name '%s'", objectIndex, Object_GetName(objectIndex));
    } else {
      ShowRuntimeError("Unable to get variable %s from object %p\n", VariableId_GetName(id), static_cast<void*>(object));
    }
    return false;
  }
  const int32_t number = Value_ToTargetNumber(target);
  switch (ReadNumberTarget(number, id, arrayIndex, out, createArray, grow)) {
    case NumberRead::Read:
      return true;
    case NumberRead::FailedSilently:
      return false;
    case NumberRead::Failed:
      break;
  }
  ReportNumberReadFailure(number, id, arrayIndex);
  return false;
}

bool Variable_GetByTargetNumber(int32_t number, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow) {
  g_VariableNotFound = false;
  CObjInstance* instance = nullptr;
  if (number == TARGET_ALL) {
    instance = Room_FirstActiveInstance();
  } else if (number >= INSTANCE_ID_BASE) {
    instance = Instance_FindById(number);
    if (instance && instance->IsGone()) instance = nullptr;
  } else if (number >= 0) {
    return Variable_GetOnObjectIndex(number, id, arrayIndex, out, createArray, grow);
  }
  if (!instance) {
    g_VariableNotFound = true;
    return false;
  }
  return Variable_GetOnObject(instance, id, arrayIndex, out, createArray, grow);
}

void Variable_GetOnTarget(const BkValue& target, int32_t id, int32_t arrayIndex, BkValue* out, BkObjectBase* self, BkObjectBase* other) {
  if (BkValue_Kind(target) == KIND_STRUCT) {
    if (target.obj) Variable_GetOnObject(target.obj, id, arrayIndex, out, false, false);
    return;
  }
  if (!Value_IsNumberKind(target)) return;
  int32_t number = NumberKind_ToTarget(target);
  if (number == TARGET_OTHER && Object_IsInstance(other)) number = Instance_Cast(other)->instanceId;
  if (number == TARGET_SELF && Object_IsInstance(self)) number = Instance_Cast(self)->instanceId;
  g_PendingIndexError.pending = false;
  if (!Variable_GetByTargetNumber(number, id, arrayIndex, out, false, false)) ReportNumberReadFailure(number, id, arrayIndex);
}

bool Variable_GetGlobal(int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow) {
  BkObjectBase* global = g_GlobalObject;
  if (!global || global->memberCountHint == 0) return false;
  BkValue* slot = global->OwnSlot(id);
  if (createArray && BkValue_Kind(*slot) != KIND_ARRAY) Slot_MakeEmptyArray(slot, global);
  g_CurrentVariableOwner = global;
  bool ok = Slot_ReadIndexed(*out, *slot, global, arrayIndex, createArray, grow);
  g_CurrentVariableOwner = nullptr;
  // A global that was never assigned but names a function reads as that function.
  if (BkValue_Kind(*out) == KIND_UNSET && Variable_MakeFunctionMethod(*out, VariableId_GetName(id))) ok = true;
  return ok;
}

const char* Variable_TargetObjectName(BkObjectBase* self, BkObjectBase* other, int32_t target, int32_t id) {
  if (target == -6 || target == -8) {
    const bool declaredGlobal = id >= VARIABLE_ID_BASE && GlobalVariable_IsDeclared(id) == 1;
    const bool globalBuiltin = id >= BuiltinVariable_FirstGlobalIndex() && id < 10000;
    target = (declaredGlobal || globalBuiltin) ? TARGET_GLOBAL : TARGET_SELF;
  }
  InstanceIterator iterator;
  iterator.Start(target, self, other);
  BkObjectBase* object = iterator.Current();
  const char* name = nullptr;
  if (CObjInstance* instance = Instance_Cast(object)) {
    name = Object_GetName(instance->objectIndex);
  } else if (object && object->objectKind == OBJECT_KIND_INTERNAL_ACCESSOR) {
    name = "accessor";
  } else if (object && object->objectKind == OBJECT_KIND_METHOD) {
    name = "function";
  } else if (object && object->className) {
    name = object->className;
    if (std::strncmp(name, "zvk_Script_", 11) == 0) name += 11;
    else if (std::strncmp(name, "___struct___", 12) == 0) name = "struct";
  }
  if (!name) {
    g_VariableNotFound = true;
    return "<unknown_object>";
  }
  return name;
}
