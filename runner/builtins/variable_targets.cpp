// Target and name resolution of the variable and struct builtins, and the member reads,
// existence tests and removals they share.
#include "runner/builtins/struct_builtins.h"
#include "runner/builtins/variable_access_internal.h"
#include "runner/instance/instance_iterator.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/value_holder.h"
#include "runner/value/variables.h"

BkObjectBase* VariableTarget_First(const BkValue& target, BkObjectBase* self, BkObjectBase* other) {
  if (BkValue_Kind(target) == KIND_STRUCT) return target.obj;
  BkValue number = target;  // bitwise: the reader takes no count
  InstanceIterator iterator;
  iterator.Start(BkGI32(&number, 0), self, other);
  return iterator.Current();
}

int32_t VariableName_ResolveForRead(const char* name) {
  const int32_t builtin = BuiltinVariable_FindByName(name);
  return builtin >= 0 ? builtin : VariableName_FindId(name);
}

int32_t VariableName_ResolveForWrite(const char* name) {
  const int32_t builtin = BuiltinVariable_FindByName(name);
  return builtin >= 0 ? builtin : VariableName_GetOrAddId(name);
}

void VariableAccess_Read(BkObjectBase* object, int32_t id, BkValue& result) {
  ValueHolder value;
  if (object && id >= 0) Variable_GetOnObject(object, id, ARRAY_INDEX_NONE, &value.v, false, false);
  if (BkValue_Kind(value.v) == KIND_UNSET) BkValue_ConstructUndefined(value.v);
  value.MoveTo(result);
}

bool VariableAccess_Exists(BkObjectBase* object, int32_t id) {
  if (!object || id < 0) return false;
  if (Object_IsInstance(object)) {
    ValueHolder value;
    return Variable_GetOnObject(object, id, ARRAY_INDEX_NONE, &value.v, false, false) &&
           BkValue_Kind(value.v) != KIND_UNSET;
  }
  // The first object of the chain that has a slot for the id decides.
  for (BkObjectBase* o = object; o; o = o->prototype)
    if (const BkValue* slot = o->FindSlot(id)) return BkValue_Kind(*slot) != KIND_UNSET;
  return false;
}

void VariableAccess_RemoveOwn(BkObjectBase* object, int32_t id) {
  if (!object || id < 0) return;
  BkValue* slot = object->FindSlot(id);
  if (!slot) return;
  BkValue_Free(*slot);
  BkValue_SetUndefined(*slot);
  PropertyTable_Remove(object->properties, id);
  SlotFreeList_Push(slot);
}

bool Struct_HasVariableNamed(BkObjectBase* object, const char* name) {
  return VariableAccess_Exists(object, VariableName_ResolveForRead(name));
}
