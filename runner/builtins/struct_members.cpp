// The member table of a struct or instance as a whole: names, count, removal and
// struct_foreach. All walk the own table in its order (the property hash's order, not
// insertion or alphabetical order).
#include <cstring>
#include <vector>

#include "runner/builtins/struct_builtins.h"
#include "runner/builtins/variable_access_internal.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/shared_string.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/value_holder.h"
#include "runner/value/variables.h"

namespace {

// Ids without a name: script ids past the tables, and builtin ids past the builtin table.
bool HasName(int32_t id, const char** name) {
  *name = VariableId_GetName(id);
  return *name && strcmp(*name, "<unknown variable>") != 0;
}

void MakeStringArray(BkValue& result, const std::vector<const char*>& names) {
  BkValue_Free(result);
  result.flags = 0;
  result.kind = KIND_ARRAY;
  result.arr = ValueArray_Create();
  // From the last down, so the array has its length at the first store.
  for (int32_t i = static_cast<int32_t>(names.size()) - 1; i >= 0; --i) {
    ValueHolder name;
    BkValue_ConstructCString(name.v, names[static_cast<size_t>(i)]);
    ValueArray_StoreElement(result, name.v, nullptr, i);
  }
}

}  // namespace

void F_struct_get_names(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkObjectBase* target = VariableTarget_First(a[0], self, other);
  std::vector<const char*> names;
  if (target && target->properties) {
    names.reserve(static_cast<size_t>(target->properties->count));
    PropertyTable_ForEach(target, [&](int32_t id, const BkValue* value) {
      const char* name = nullptr;
      // The statics-initialised marker is hidden; it is no script variable.
      if (BkValue_Kind(*value) == KIND_UNSET || id == VARIABLE_ID_STATIC_MARKER || !HasName(id, &name)) return;
      names.push_back(name);
    });
  }
  MakeStringArray(result, names);
}

void F_struct_names_count(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkObjectBase* target = VariableTarget_First(a[0], self, other);
  int32_t count = -1;
  if (target) {
    count = 0;
    // Unlike the names, the count includes the statics-initialised marker.
    PropertyTable_ForEach(target, [&](int32_t id, const BkValue* value) {
      const char* name = nullptr;
      if (BkValue_Kind(*value) != KIND_UNSET && HasName(id, &name)) ++count;
    });
  }
  BkValue_AssignReal(result, count);
}

void Struct_RemoveMemberByName(BkObjectBase* self, BkObjectBase* other, const BkValue& target, const BkValue& name) {
  BkValue nameArgument = name;
  const char* text = BkGS(&nameArgument, 0);
  BkObjectBase* object = VariableTarget_First(target, self, other);
  if (!object || !object->properties) return;
  const int32_t builtin = BuiltinVariable_FindByName(text);
  int32_t id = builtin >= 0 ? builtin : VariableName_FindId(text);
  // A member named like a builtin variable may still live under its script slot id.
  if (builtin >= 0 && !object->FindSlot(builtin)) id = VariableName_FindKnownId(text);
  VariableAccess_RemoveOwn(object, id);
}

void F_struct_remove(BkValue& /*result*/, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  Struct_RemoveMemberByName(self, other, a[0], a[1]);
}

void F_struct_remove_from_hash(BkValue& /*result*/, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const int32_t id = BkGI32(a.data(), 1);
  if (id < 0) return;
  VariableAccess_RemoveOwn(VariableTarget_First(a[0], self, other), id);
}

void F_struct_foreach(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  BkValue_AssignUndefined(result);
  if (a[0].kind != KIND_STRUCT) {
    ShowRuntimeError("struct_foreach :: argument 0 should be of type struct");
    return;
  }
  BkObjectBase* object = a[0].obj;
  const BkValue* callable = Arg_GetCallable(a.data(), 1, self, other);
  if (!callable || !object) return;
  // Held by value: a callable made from a function index lives in scratch memory.
  const BkValue callee = *callable;
  PropertyTable_ForEach(object, [&](int32_t id, const BkValue* value) {
    BkValue arguments[2];
    ValueHolder name;
    BkValue_ConstructCString(name.v, VariableId_GetName(id));
    arguments[0] = name.v;
    arguments[1] = *value;  // passed without taking a reference
    ValueHolder discarded;
    Method_CallValueWithOther(self, self, &discarded.v, callee, 2, arguments);
  });
}
