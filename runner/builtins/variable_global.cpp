// Global variables by name: variable_global_exists, variable_global_get and
// variable_global_set. Global variables are members of the global object; names of
// instance builtin variables (x, sprite_index ...) mean nothing here.
#include "runner/builtins/variable_access_internal.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/gc.h"
#include "runner/value/value_holder.h"
#include "runner/value/variables.h"

namespace {

bool IsInstanceBuiltin(int32_t id) {
  return static_cast<uint32_t>(id) <= 9999 && id < BuiltinVariable_FirstGlobalIndex();
}

}  // namespace

void F_variable_global_exists(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  const int32_t id = VariableName_ResolveForRead(BkGS(a.data(), 0));
  bool exists = false;
  if (id >= 0 && g_GlobalObject) {
    ValueHolder value;
    Variable_GetOnObject(g_GlobalObject, id, ARRAY_INDEX_NONE, &value.v, false, false);
    exists = BkValue_Kind(value.v) != KIND_UNSET;
  }
  BkValue_AssignBool(result, exists);
}

void F_variable_global_get(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  const int32_t id = VariableName_ResolveForRead(BkGS(a.data(), 0));
  if (IsInstanceBuiltin(id)) {
    BkValue_AssignUndefined(result);
    return;
  }
  VariableAccess_Read(g_GlobalObject, id, result);
}

void F_variable_global_set(BkValue& /*result*/, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const char* name = BkGS(a.data(), 0);
  const int32_t builtin = BuiltinVariable_FindByName(name);
  if (builtin >= 0) {
    if (IsInstanceBuiltin(builtin)) return;
    if (g_GlobalObject) g_GlobalObject->SetVariable(builtin, ARRAY_INDEX_NONE, a[1]);
    return;
  }
  if (g_GlobalObject) Variable_SetGlobal(VariableName_GetOrAddId(name), ARRAY_INDEX_NONE, a[1]);
}
