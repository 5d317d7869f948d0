// What the instance layer lends the layers below it: variable access through target
// numbers and instances (runner/value/variable_targets.h): reads and writes of every
// instance an object index, an instance id or "all" designates, and the rollback lock on
// writes; whether a room is current; the walk over the room's instances; the targets of
// with-blocks.
#include "runner/instance/instance_services.h"

#include <algorithm>
#include <vector>

#include "runner/base/runtime_error.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/instance_iterator.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/script/runner_globals.h"
#include "runner/script/with_block.h"
#include "runner/value/array.h"
#include "runner/value/gc.h"
#include "runner/value/gc_context.h"
#include "runner/value/rollback_guard.h"
#include "runner/value/variable_targets.h"
#include "runner/value/variables.h"

namespace {

// ---- Reading ----------------------------------------------------------------------------
bool GetOnObjectIndex(int32_t objectIndex, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow) {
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

VariableNumberRead ReadNumberTarget(int32_t number, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow) {
  if (number >= INSTANCE_ID_BASE) {
    CObjInstance* instance = Instance_FindById(number);
    // A missing instance is not a failure: the result stays as the caller set it.
    if (!instance || instance->IsGone()) return VariableNumberRead::Read;
    return Variable_GetOnObject(instance, id, arrayIndex, out, createArray, grow) ? VariableNumberRead::Read : VariableNumberRead::Failed;
  }
  if (number >= 0)
    return GetOnObjectIndex(number, id, arrayIndex, out, createArray, grow) ? VariableNumberRead::Read : VariableNumberRead::Failed;
  switch (number) {
    case TARGET_GLOBAL:
      if (!g_GlobalObject) return VariableNumberRead::Failed;
      return Variable_GetOnObject(g_GlobalObject, id, arrayIndex, out, createArray, grow) ? VariableNumberRead::Read : VariableNumberRead::Failed;
    case TARGET_NOONE:
      BkValue_AssignUndefined(*out);
      return VariableNumberRead::Read;
    case TARGET_ALL: {
      if (!Room_GetActiveInstances()) return VariableNumberRead::FailedSilently;
      CObjInstance* first = Room_FirstActiveInstance();
      if (!first) return VariableNumberRead::Failed;
      return Variable_GetOnObject(first, id, arrayIndex, out, createArray, grow) ? VariableNumberRead::Read : VariableNumberRead::FailedSilently;
    }
    default:
      return VariableNumberRead::Failed;
  }
}

bool GetByTargetNumber(int32_t number, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow) {
  g_VariableNotFound = false;
  CObjInstance* instance = nullptr;
  if (number == TARGET_ALL) {
    instance = Room_FirstActiveInstance();
  } else if (number >= INSTANCE_ID_BASE) {
    instance = Instance_FindById(number);
    if (instance && instance->IsGone()) instance = nullptr;
  } else if (number >= 0) {
    return GetOnObjectIndex(number, id, arrayIndex, out, createArray, grow);
  }
  if (!instance) {
    g_VariableNotFound = true;
    return false;
  }
  return Variable_GetOnObject(instance, id, arrayIndex, out, createArray, grow);
}

// ---- Writing ----------------------------------------------------------------------------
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

bool SetOnNumber(int32_t number, int32_t id, int32_t arrayIndex, const BkValue& value) {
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

bool SetOnNumberDirect(int32_t number, int32_t id, int32_t arrayIndex, const BkValue& value) {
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

BkObjectBase* FindByIdOrObject(int32_t number) {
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

// ---- With-block targets ----------------------------------------------------------------
// Live: set up, and neither destroyed, deactivated nor waiting for deferred destruction.
bool IsLive(const CObjInstance* instance) {
  return (instance->instanceFlags & INSTANCE_FLAG_LIVE) != 0 && (instance->instanceFlags & INSTANCE_INACTIVE_MASK) == 0;
}

void AppendLive(std::vector<BkObjectBase*>& gathered, const InstanceList& instances) {
  for (CObjInstance* instance : instances)
    if (IsLive(instance)) gathered.push_back(instance);
}

// Appends, moving an instance that is already gathered to the end. The collections are
// short, so a linear search costs less than keeping a set.
void AppendOrMoveToEnd(std::vector<BkObjectBase*>& gathered, CObjInstance* instance) {
  auto it = std::find(gathered.begin(), gathered.end(), static_cast<BkObjectBase*>(instance));
  if (it != gathered.end()) gathered.erase(it);
  gathered.push_back(instance);
}

void AppendMatchingFromCollection(std::vector<BkObjectBase*>& gathered, const InstanceList& collection,
                                  int32_t objectIndex) {
  for (CObjInstance* instance : collection)
    if (IsLive(instance) && Object_IsOrDescendsFrom(instance->objectIndex, objectIndex))
      AppendOrMoveToEnd(gathered, instance);
}

// The live instances of an object and of the objects derived from it, in the order of the
// object's list with descendants (the order they were linked), then the matching ones of
// the pending object changes and the activation changes. The object's own list with
// descendants holds exactly its family: no other object is looked at.
void GatherObject(std::vector<BkObjectBase*>& gathered, const ObjectRecord& object) {
  AppendLive(gathered, object.instancesWithDescendants);
  const InstanceCollections& collections = Instance_Collections();
  AppendMatchingFromCollection(gathered, collections.array, object.index);
  AppendMatchingFromCollection(gathered, collections.set, object.index);
}


bool GatherAll(std::vector<BkObjectBase*>& gathered) {
  const RoomInstanceList* room = Room_GetActiveInstances();
  if (!room) return false;
  AppendLive(gathered, room->instances);
  return true;
}

bool GatherObjectIndex(int32_t objectIndex, std::vector<BkObjectBase*>& gathered) {
  const ObjectRecord* object = Object_GetRecord(objectIndex);
  if (!object) return false;
  GatherObject(gathered, *object);
  return true;
}

BkObjectBase* LiveInstance(int32_t id) {
  CObjInstance* instance = Instance_FindById(id);
  return instance && IsLive(instance) ? instance : nullptr;
}

// ---- What only an instance knows ----------------------------------------------------------
BkObjectBase* FirstInstance(BkObjectBase* self, BkObjectBase* other, int32_t target) {
  InstanceIterator iterator;
  iterator.Start(target, self, other);
  return iterator.Current();
}

int32_t InstanceIdOf(BkObjectBase* instance) { return Instance_Cast(instance)->instanceId; }

int32_t ObjectIndexOf(BkObjectBase* object) {
  CObjInstance* instance = Instance_Cast(object);
  return instance ? instance->objectIndex : -1;
}

bool RoomIsCurrent() { return Room_GetActiveInstances() != nullptr; }

void PerformOnActiveInstances(int32_t type, int32_t number, RoomEventHandler handler) {
  RoomInstanceList* room = Room_GetActiveInstances();
  if (!room) return;
  // A handler may create or destroy instances: walk a copy.
  const std::vector<CObjInstance*> instances = room->instances.ToVector();
  for (CObjInstance* instance : instances)
    if (instance->IsActive()) handler(instance, type, number);
}

}  // namespace

void InstanceServices_Install() {
  VariableTargetServices services;
  services.readNumber = ReadNumberTarget;
  services.getOnObjectIndex = GetOnObjectIndex;
  services.getByTargetNumber = GetByTargetNumber;
  services.setOnNumber = SetOnNumber;
  services.setOnNumberDirect = SetOnNumberDirect;
  services.findByIdOrObject = FindByIdOrObject;
  services.firstInstance = FirstInstance;
  services.instanceId = InstanceIdOf;
  services.objectIndexOf = ObjectIndexOf;
  services.objectName = Object_GetName;
  services.refusesWrite = RollbackGuard_Refuses;
  VariableTargets_Install(services);
  GC_SetRoomCurrentQuery(RoomIsCurrent);
  Room_SetInstanceWalk(PerformOnActiveInstances);
  WithTargetServices withTargets;
  withTargets.gatherAll = GatherAll;
  withTargets.gatherObject = GatherObjectIndex;
  withTargets.liveInstance = LiveInstance;
  WithIterator_SetTargetServices(withTargets);
}
