// Writing variables: one variable of a struct or instance (with builtin setters,
// accessors and the rollback guard), and the global object. Writes through target
// numbers go to the instance layer (variable_targets.h).
#include "runner/value/gc_context.h"
#include "runner/base/runtime_error.h"
#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/gc.h"
#include "runner/value/variable_targets.h"
#include "runner/value/variables_internal.h"

bool BkObjectBase::SetVariable(int32_t id, int32_t arrayIndex, const BkValue& value) {
  const VariableTargetServices& instances = VariableTargets();
  if (instances.refusesWrite && instances.refusesWrite(this, id, value)) return true;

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
  const VariableTargetServices& instances = VariableTargets();
  return instances.setOnNumber && instances.setOnNumber(number, id, arrayIndex, value);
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
  const VariableTargetServices& instances = VariableTargets();
  return !instances.setOnNumberDirect || instances.setOnNumberDirect(number, id, arrayIndex, value);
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
  const VariableTargetServices& instances = VariableTargets();
  if (instances.findByIdOrObject) return instances.findByIdOrObject(number);
  ShowRuntimeError("Unable to find any instance for object index '%d' name '%s'", number, "(null)");
  return nullptr;
}
