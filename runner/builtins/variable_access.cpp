// Variables of structs and instances by name or by hash: the exists, get and set
// builtins (three names each for instances and structs), the set_pre/set_post forms and
// variable_get_hash. A hash is a variable slot id; the by-hash forms do no name or text
// work at all, because compiled code uses them on its frequent paths.
#include <string_view>

#include "runner/builtins/struct_builtins.h"
#include "runner/builtins/variable_access_internal.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_iterator.h"
#include "runner/value/gc_context.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/gc.h"
#include "runner/value/value_holder.h"
#include "runner/value/variables.h"

namespace {

// Exists through a target number tests every live instance it yields.
bool AnyTargetHas(const BkValue& target, BkObjectBase* self, BkObjectBase* other, int32_t id) {
  if (BkValue_Kind(target) == KIND_STRUCT) return VariableAccess_Exists(target.obj, id);
  BkValue number = target;
  InstanceIterator iterator;
  iterator.Start(BkGI32(&number, 0), self, other);
  for (; BkObjectBase* object = iterator.Current(); iterator.Next()) {
    if (CObjInstance* instance = Instance_Cast(object); instance && !instance->IsActive()) continue;
    if (VariableAccess_Exists(object, id)) return true;
  }
  return false;
}

// Name checks of the setters: reported, and the write is made all the same.
void CheckNameForWrite(const char* name, const char* emptyMessage) {
  if (VariableName_IsInternal(name)) ShowRuntimeError("illegal to use internal names (names that start with @@)");
  if (!*name) ShowRuntimeError("%s", emptyMessage);
}

constexpr const char* kStructSetEmptyName = "variable_struct_set: illegal to use empty names";

// The first global builtin index and everything above it (script variables) are
// ordinary slots of a struct or instance.
bool IsOrdinarySlotId(int32_t id) { return id >= BuiltinVariable_FirstGlobalIndex(); }

// set_pre and set_post: writes the value and, for set_post, gives the old value back.
void WriteKeepingOld(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args, bool returnOld,
                     const char* emptyMessage) {
  FixedArguments<3> a(argc, args);
  const char* name = BkGS(a.data(), 1);
  CheckNameForWrite(name, emptyMessage);
  const int32_t id = VariableName_ResolveForWrite(name);
  BkObjectBase* target = VariableTarget_First(a[0], self, other);
  ValueHolder old;
  if (target && target != g_GlobalObject && IsOrdinarySlotId(id)) {
    GCContextScope context(target);
    BkValue* slot = target->GetOrCreateOwnSlot(id);
    if (returnOld) BkValue_Assign(old.v, *slot);
    Slot_WriteIndexed(*slot, a[2], target, ARRAY_INDEX_NONE);
  } else if (target) {
    if (returnOld) Variable_GetOnObject(target, id, ARRAY_INDEX_NONE, &old.v, false, false);
    target->SetVariable(id, ARRAY_INDEX_NONE, a[2]);
  }
  if (!returnOld) {
    BkValue_Assign(result, a[2]);
    return;
  }
  // A member that was never written reads as undefined, as every read does.
  if (BkValue_Kind(old.v) == KIND_UNSET) BkValue_ConstructUndefined(old.v);
  old.MoveTo(result);
}

}  // namespace

void F_struct_exists(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const int32_t id = VariableName_ResolveForRead(BkGS(a.data(), 1));
  BkValue_AssignBool(result, id >= 0 && AnyTargetHas(a[0], self, other, id));
}

void F_struct_exists_from_hash(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const int32_t id = BkGI32(a.data(), 1);
  BkValue_AssignBool(result, id >= 0 && AnyTargetHas(a[0], self, other, id));
}

void F_struct_get(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const int32_t id = VariableName_ResolveForRead(BkGS(a.data(), 1));
  VariableAccess_Read(VariableTarget_First(a[0], self, other), id, result);
}

void F_struct_get_from_hash(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  // A negative hash names no member (-1 would read the table's empty-entry marker).
  VariableAccess_Read(VariableTarget_First(a[0], self, other), BkGI32(a.data(), 1), result);
}

void Struct_SetMemberByName(BkObjectBase* self, BkObjectBase* other, const BkValue& target, const BkValue& name,
                            const BkValue& value) {
  BkValue nameArgument = name;
  const char* text = BkGS(&nameArgument, 0);
  CheckNameForWrite(text, kStructSetEmptyName);
  const int32_t id = VariableName_ResolveForWrite(text);
  if (BkObjectBase* object = VariableTarget_First(target, self, other)) object->SetVariable(id, ARRAY_INDEX_NONE, value);
}

void F_struct_set(BkValue& /*result*/, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<3> a(argc, args);
  Struct_SetMemberByName(self, other, a[0], a[1], a[2]);
}

void F_struct_set_from_hash(BkValue& /*result*/, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  FixedArguments<3> a(argc, args);
  const int32_t id = BkGI32(a.data(), 1);
  if (id < 0) return;  // no slot has a negative id
  if (BkObjectBase* object = VariableTarget_First(a[0], self, other)) object->SetVariable(id, ARRAY_INDEX_NONE, a[2]);
}

void F_variable_struct_set_pre(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  WriteKeepingOld(result, self, other, argc, args, false, "illegal to use empty names");
}

void F_variable_struct_set_post(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  WriteKeepingOld(result, self, other, argc, args, true, kStructSetEmptyName);
}

void F_variable_get_hash(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  const char* name = BkGS(a.data(), 0);
  // The dispose member is the collector's; scripts may not address it by hash.
  const int32_t id = std::string_view(name) == "@@Dispose@@" ? -1 : VariableName_GetOrAddId(name);
  BkValue_AssignReal(result, id);
}
