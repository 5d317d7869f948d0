// Writing variables: one variable of a struct or instance (with builtin setters,
// accessors and the rollback guard), every instance a target number designates, and the
// global object.
#include <vector>

#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/script/gc_context.h"
#include "runner/script/runtime.h"
#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/gc.h"
#include "runner/value/rollback_guard.h"
#include "runner/value/variables_internal.h"

namespace {

// The name an unknown object shows in the write reports.
const char* ObjectNameOrNull(int32_t objectIndex) {
  const ObjectRecord* record = Object_GetRecord(objectIndex);
  return record ? record->name : "(null)";
}

// While a rollback session runs, its managed instances refuse writes when the session
// locks them, and never take a reference to an instance the session does not manage.
// Answers true when the write must not happen (it has been reported).
bool RollbackGuard_Refuses(BkObjectBase* object, int32_t id, const BkValue& value) {
  const RollbackManagedWriteLock& lock = Rollback_ManagedWriteLock();
  if (!lock.sessionActive) return false;
  CObjInstance* instance = Instance_Cast(object);
  if (!instance || !instance->object || !instance->object->managed) return false;
  const char* objectName = instance->object->name;
  if (lock.count > 0) {
    ShowRuntimeError("Writing to variable '%s' in managed object '%s' which is read-only. %s", VariableId_GetName(id), objectName,
                     lock.reason);
    return true;
  }
  if (BkValue_Kind(value) == KIND_REF && BkValue_RefType(value) == REFTYPE_INSTANCE) {
    CObjInstance* referenced = Instance_FindById(BkValue_RefIndex(value));
    if (referenced && !referenced->IsRollbackManaged()) {
      ShowRuntimeError("Writing reference to unmanaged object '%s' to variable '%s' in managed object '%s'.",
                       Object_GetName(referenced->objectIndex), VariableId_GetName(id), objectName);
      return true;
    }
  }
  return false;
}

// The direct write of Variable_SetOnValue: own slot, no setters, no guard.
void Instance_WriteOwnSlot(CObjInstance* instance, int32_t id, int32_t arrayIndex, const BkValue& value) {
  GCContextScope scope(instance);
  BkValue* slot = instance->GetOrCreateOwnSlot(id);
  Slot_WriteIndexed(*slot, value, instance, arrayIndex);
}

// The active instances of the current room, taken before writing: a setter may change the list.
std::vector<CObjInstance*> Room_ActiveSnapshot() {
  std::vector<CObjInstance*> result;
  if (RoomInstanceList* room = Room_GetActiveInstances())
    for (CObjInstance* instance : room->instances)
      if (instance->IsActive()) result.push_back(instance);
  return result;
}

// The active instances of an object and its descendants (its list with descendants),
// taken before writing for the same reason.
std::vector<CObjInstance*> Object_ActiveSnapshot(const ObjectRecord* record) {
  std::vector<CObjInstance*> result;
  if (record)
    for (CObjInstance* instance : record->instancesWithDescendants)
      if (instance->IsActive()) result.push_back(instance);
  return result;
}

}  // namespace

bool BkObjectBase::SetVariable(int32_t id, int32_t arrayIndex, const BkValue& value) {
  if (RollbackGuard_Refuses(this, id, value)) return true;

  if (BuiltinVariable_IsInstanceId(id) && Object_IsInstance(this)) {
    const BuiltinVariableRecord* record = BuiltinVariable_Record(id);
    if (record && record->writable && record->setter) return record->setter(this, arrayIndex, const_cast<BkValue*>(&value));
    ShowRuntimeError("unable to set built in variable %s\n", BuiltinVariable_GetName(id));
    return false;
  }

  GCContextScope scope(this);
  BkValue* slot = FindSlot(id);
  if (!slot && prototype) {
    // A "Property" accessor on the prototype receives the write instead of a new member.
    BkValue* inherited = prototype->FindSlot(id);
    if (inherited && BkValue_Kind(*inherited) == KIND_STRUCT && inherited->obj &&
        inherited->obj->objectKind == OBJECT_KIND_PROPERTY)
      slot = inherited;
  }
  if (!slot) slot = OwnSlot(id);
  Slot_WriteIndexed(*slot, value, this, arrayIndex);
  return true;
}

bool Variable_SetOnNumber(int32_t number, int32_t id, int32_t arrayIndex, const BkValue& value) {
  bool result = false;
  if (number == TARGET_ALL) {
    if (!Room_GetActiveInstances()) return false;
    const std::vector<CObjInstance*> instances = Room_ActiveSnapshot();
    for (CObjInstance* instance : instances) result = instance->SetVariable(id, arrayIndex, value);
    if (instances.empty()) ShowRuntimeError("Unable to find any instance for object index '%d'", number);
    return result;
  }
  if (number < 0) return false;
  if (number >= INSTANCE_ID_BASE) {
    CObjInstance* instance = Instance_FindById(number);
    if (!instance || instance->IsGone()) {
      ShowRuntimeError("Unable to find any instance for object index '%d'", number);
      return false;
    }
    return instance->SetVariable(id, arrayIndex, value);
  }
  bool found = false;
  for (CObjInstance* instance : Object_ActiveSnapshot(Object_GetRecord(number))) {
    found = true;
    result = instance->SetVariable(id, arrayIndex, value);
  }
  const InstanceCollections& collections = Instance_Collections();
  for (const InstanceList* collection : {&collections.array, &collections.set}) {
    const std::vector<CObjInstance*> members = collection->ToVector();
    for (CObjInstance* instance : members) {
      if (!Object_IsOrDescendsFrom(instance->objectIndex, number)) continue;
      // A matching instance that is not active counts as found but is not written.
      found = true;
      if (instance->IsActive()) result = instance->SetVariable(id, arrayIndex, value);
    }
  }
  if (!found) ShowRuntimeError("Unable to find any instance for object index '%d' name '%s'", number, ObjectNameOrNull(number));
  return result;
}

bool Variable_SetOnTarget(const BkValue& target, int32_t id, int32_t arrayIndex, const BkValue& value) {
  if (BkValue_Kind(target) == KIND_STRUCT) return target.obj && target.obj->SetVariable(id, arrayIndex, value);
  if (!Value_IsNumberKind(target)) return false;
  int32_t number;
  switch (BkValue_Kind(target)) {
    case KIND_INT32:
    case KIND_REF:
      number = target.i32;
      break;
    default:
      number = BkValue_ToInt32(target);
      break;
  }
  return Variable_SetOnNumber(number, id, arrayIndex, value);
}

bool Variable_SetOnNumberDirect(int32_t number, int32_t id, int32_t arrayIndex, const BkValue& value) {
  if (number < 0 && number != TARGET_ALL) return false;
  if (number == TARGET_ALL) {
    for (CObjInstance* instance : Room_ActiveSnapshot()) Instance_WriteOwnSlot(instance, id, arrayIndex, value);
    return true;
  }
  if (number >= INSTANCE_ID_BASE) {
    CObjInstance* instance = Instance_FindById(number);
    if (instance && !instance->IsGone()) Instance_WriteOwnSlot(instance, id, arrayIndex, value);
    return true;
  }
  // The object's list with descendants, then the array collection; the set collection
  // is not searched.
  std::vector<CObjInstance*> targets = Object_ActiveSnapshot(Object_GetRecord(number));
  for (CObjInstance* instance : Instance_Collections().array)
    if (instance->IsActive() && Object_IsOrDescendsFrom(instance->objectIndex, number)) targets.push_back(instance);
  for (CObjInstance* instance : targets) Instance_WriteOwnSlot(instance, id, arrayIndex, value);
  return true;
}

bool Variable_SetOnValue(const BkValue& target, int32_t id, int32_t arrayIndex, const BkValue& value) {
  if (BkValue_Kind(target) == KIND_STRUCT) return target.obj && target.obj->SetVariable(id, arrayIndex, value);
  return Variable_SetOnNumberDirect(BkValue_ToInt32(target), id, arrayIndex, value);
}

void Variable_SetGlobal(int32_t id, int32_t arrayIndex, const BkValue& value) {
  BkObjectBase* global = g_GlobalObject;
  GCContextScope scope(global);
  if (!global || global->memberCountHint == 0) return;
  BkValue* slot = global->OwnSlot(id);
  const bool wasUnset = BkValue_Kind(*slot) == KIND_UNSET;
  const uint32_t flags = slot->flags;
  Slot_WriteIndexed(*slot, value, global, arrayIndex);
  // The slot keeps its member attributes; a new global gets the default ones.
  slot->flags = wasUnset ? 7u : flags;
}

BkObjectBase* Instance_FindByIdOrObject(int32_t number) {
  if (number >= 0 && number < INSTANCE_ID_BASE) {
    if (ObjectRecord* record = Object_GetRecord(number)) {
      CObjInstance* result = nullptr;
      for (CObjInstance* instance : record->instancesWithDescendants) {
        if (instance->IsActive()) {
          result = instance;
          break;
        }
      }
      if (result) {
        const InstanceCollections& collections = Instance_Collections();
        if (CObjInstance* inArray = InstanceCollection_FirstActiveOf(collections.array, number)) result = inArray;
        if (CObjInstance* inSet = InstanceCollection_FirstActiveOf(collections.set, number)) result = inSet;
        return result;
      }
    }
  }
  if (number >= 0)
    if (CObjInstance* instance = Instance_FindById(number)) return instance;
  ShowRuntimeError("Unable to find any instance for object index '%d' name '%s'", number, ObjectNameOrNull(number));
  return nullptr;
}
