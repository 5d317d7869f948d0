// What the variable and struct builtin files share: target and name resolution, member
// table walks, and the builtin functions themselves (for registration and tests).
#pragma once

#include <cstdint>

#include "runner/value/hashmap.h"
#include "runner/value/object.h"
#include "runner/value/value.h"

// ---- Targets ------------------------------------------------------------------------------
// A struct value designates its object (null for a struct value without one); any other
// value is read as a target number (BkGI32) and designates the first instance it yields.
BkObjectBase* VariableTarget_First(const BkValue& target, BkObjectBase* self, BkObjectBase* other);

// ---- Names ----------------------------------------------------------------------------------
// A builtin variable's index, else the name's slot id; -1 for a name not in the tables.
int32_t VariableName_ResolveForRead(const char* name);
// The same, adding a script variable name that is new.
int32_t VariableName_ResolveForWrite(const char* name);
// The "@@" prefix of the runner's own members.
inline bool VariableName_IsInternal(const char* name) { return name[0] == '@' && name[1] == '@'; }

// ---- Member access --------------------------------------------------------------------------
// Reads a variable of an object (instance builtins through their getters, else the own
// slot or the prototype chain) into `result` (released first); unset reads as undefined.
void VariableAccess_Read(BkObjectBase* object, int32_t id, BkValue& result);
// Whether the object, one of its prototypes or (for an instance) its getters hold a set value.
bool VariableAccess_Exists(BkObjectBase* object, int32_t id);
// Removes an own member: its value is released and its table entry deleted.
void VariableAccess_RemoveOwn(BkObjectBase* object, int32_t id);

// Calls f(slotId, value) for every occupied entry of an object's own table, in table
// order. The table is read afresh at each step, so f may add and remove members.
template <typename F>
void PropertyTable_ForEach(BkObjectBase* object, F&& f) {
  for (int32_t i = 0; object->properties && i < object->properties->capacity; ++i) {
    const PropertyEntry entry = object->properties->entries[i];
    if (entry.hash != 0) f(PropertyEntry_SlotId(entry), entry.value);
  }
}

// ---- Builtins ---------------------------------------------------------------------------------
#define ZV_VARIABLE_BUILTIN(name) \
  void F_##name(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args)

ZV_VARIABLE_BUILTIN(variable_global_exists);
ZV_VARIABLE_BUILTIN(variable_global_get);
ZV_VARIABLE_BUILTIN(variable_global_set);
ZV_VARIABLE_BUILTIN(struct_exists);
ZV_VARIABLE_BUILTIN(struct_exists_from_hash);
ZV_VARIABLE_BUILTIN(struct_get);
ZV_VARIABLE_BUILTIN(struct_get_from_hash);
ZV_VARIABLE_BUILTIN(struct_set);
ZV_VARIABLE_BUILTIN(struct_set_from_hash);
ZV_VARIABLE_BUILTIN(variable_struct_set_pre);
ZV_VARIABLE_BUILTIN(variable_struct_set_post);
ZV_VARIABLE_BUILTIN(struct_get_names);
ZV_VARIABLE_BUILTIN(struct_names_count);
ZV_VARIABLE_BUILTIN(struct_remove);
ZV_VARIABLE_BUILTIN(struct_remove_from_hash);
ZV_VARIABLE_BUILTIN(struct_foreach);
ZV_VARIABLE_BUILTIN(variable_clone);
ZV_VARIABLE_BUILTIN(variable_get_hash);
ZV_VARIABLE_BUILTIN(static_get);
ZV_VARIABLE_BUILTIN(static_set);

#undef ZV_VARIABLE_BUILTIN
