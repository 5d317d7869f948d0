// Out-of-line parts of the compiled-code interface: link record registration and
// resolution, script registration, literals of structs and arrays, run-time keys.
#include "runner/script/compiled.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "runner/base/runtime_error.h"
#include "runner/script/error_handler.h"
#include "runner/value/script_table.h"

namespace zvk {

namespace {

// Each list is built by the static initialisers of the compiled code, before main.
VarLink*& VarLinks() {
  static VarLink* head = nullptr;
  return head;
}
BuiltinVarLink*& BuiltinVarLinks() {
  static BuiltinVarLink* head = nullptr;
  return head;
}
FunctionLink*& FunctionLinks() {
  static FunctionLink* head = nullptr;
  return head;
}
}  // namespace

ScriptRegistration*& Registrations() {
  static ScriptRegistration* head = nullptr;
  return head;
}
const ScriptRegistration* ScriptRegistrations() { return Registrations(); }

FunctionLink fn_NewZVKObject{"@@NewZVKObject@@"};
FunctionLink fn_ArrayPush{"array_push"};

VarLink::VarLink(const char* variableName) : name(variableName), next(VarLinks()) { VarLinks() = this; }
BuiltinVarLink::BuiltinVarLink(const char* variableName) : name(variableName), next(BuiltinVarLinks()) {
  BuiltinVarLinks() = this;
}
FunctionLink::FunctionLink(const char* functionName) : name(functionName), next(FunctionLinks()) {
  FunctionLinks() = this;
}

namespace {
// Takes a record out of its list. Records leave in the reverse order they came (static
// ones at exit, scoped ones at the end of their scope), so the record is nearly always
// the head.
template <typename Link>
void Unlink(Link*& head, Link* link) {
  for (Link** at = &head; *at; at = &(*at)->next) {
    if (*at != link) continue;
    *at = link->next;
    return;
  }
}
}  // namespace

VarLink::~VarLink() { Unlink(VarLinks(), this); }
BuiltinVarLink::~BuiltinVarLink() { Unlink(BuiltinVarLinks(), this); }
FunctionLink::~FunctionLink() { Unlink(FunctionLinks(), this); }

bool Links_Resolve(MissingLink* missing) {
  for (VarLink* v = VarLinks(); v; v = v->next) v->id = VariableName_GetOrAddId(v->name);
  bool complete = true;
  const auto note = [&](const char* name, bool variable) {
    if (complete && missing) *missing = MissingLink{name, variable};
    complete = false;
  };
  for (BuiltinVarLink* v = BuiltinVarLinks(); v; v = v->next) {
    v->id = BuiltinVariable_FindByName(v->name);
    if (v->id < 0) note(v->name, true);
  }
  for (FunctionLink* f = FunctionLinks(); f; f = f->next)
    if (!Function_IndexFromName(f->name, &f->index)) note(f->name, false);
  return complete;
}

ScriptRegistration::ScriptRegistration(const char* scriptName, CompiledFunction compiled, const char** registeredName)
    : name(scriptName), function(compiled), next(Registrations()) {
  Registrations() = this;
  if (registeredName && !*registeredName) *registeredName = scriptName;
}

void Statics_Unregistered() {
  // A build fault, not a script's: the function has no script slot, so it has no static
  // struct to hold its statics. Reported, and the call cannot go on.
  static const char kMessage[] = "static variables of a function that is not a registered script";
  ShowRuntimeErrorText(kMessage);
  Throw(Value(kMessage));
}

void Scripts_RegisterAll() {
  // The list is newest first; scripts take their slots in registration order.
  std::vector<ScriptRegistration*> ordered;
  for (ScriptRegistration* r = Registrations(); r; r = r->next) ordered.push_back(r);
  for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) Script_Add((*it)->name, (*it)->function, -1);
}

void Scripts_DefineGlobalFunctions() {
  constexpr size_t kPrefixLength = 11;  // "zvk_Script_"
  GCContextScope scope(g_GlobalObject);
  for (ScriptRegistration* r = Registrations(); r; r = r->next) {
    // A nested function is reached through the method value its enclosing code makes,
    // never by a global name.
    if (std::strchr(r->name, '@')) continue;
    BkValue* slot = g_GlobalObject->OwnSlot(VariableName_GetOrAddId(r->name + kPrefixLength));
    BkValue method;
    method.flags = 0;
    BkValue_SetMethod(method, r->function, nullptr);
    BkValue_Assign(*slot, method);
  }
}

int32_t ScriptIndexOfCompiled(CompiledFunction function) {
  for (int32_t slot = 0; slot < Script_GetCount(); ++slot) {
    const ScriptRecord* record = Script_GetByIndex(slot);  // null for a slot the file left empty
    if (record && record->compiled == function) return SCRIPT_INDEX_BASE + slot;
  }
  return -1;
}

const char* ScriptName(int32_t index) {
  ScriptRecord* record = Script_GetByIndex(index - SCRIPT_INDEX_BASE);
  return record ? record->name : "<undefined>";
}

// The struct "@@NewZVKObject@@" makes for a literal, made here without the builtin call;
// its first members land in the record's own room. A member that holds a reference is
// written with the struct on the collector's context stack, for the write barrier.
Value NewStruct(std::initializer_list<std::pair<const VarLink*, Value>> members) {
  Value result;
  StructPrototype_Init(result);
  BkObjectBase* object = result.obj;
  for (const auto& [variable, value] : members) {
    BkValue* slot = object->LiteralMemberSlot(variable->id);
    if (!BkValue_HoldsReference(value) && BkValue_Kind(*slot) == KIND_UNSET) {
      *slot = value;  // a new member and a plain value: nothing to count, release or note
    } else if (BkValue_HoldsReference(value)) {
      GCContextScope scope(object);
      BkValue_Assign(*slot, value);
    } else {
      BkValue_Assign(*slot, value);
    }
  }
  return result;
}

Value NewArray(std::initializer_list<Value> elements) {
  std::vector<const BkValue*> pointers;
  pointers.reserve(elements.size());
  for (const Value& e : elements) pointers.push_back(&e);
  Value result;
  BkValue_NewArrayLiteral(result, GCContextStack_Top(), static_cast<int32_t>(pointers.size()), pointers.data());
  return result;
}

void Throw(const BkValue& value) { throw BkZVKException(value); }

void ArrayPush_Builtin(const BkValue& array, const BkValue& value) {
  BkValue* pointers[] = {const_cast<BkValue*>(&array), const_cast<BkValue*>(&value)};
  Value result;
  CallBuiltinByIndex(nullptr, nullptr, &result, 2, fn_ArrayPush.index, pointers);
}

namespace {

// The value an index names, read by the rules: a string key names a member (none of
// that name reads as undefined), anything else is a number key into an array.
Value Index_ReadByRules(BkValue& place, const BkValue& key) {
  Value out;
  if (BkValue_Kind(key) == KIND_STRING) {
    const int32_t id = VariableName_FindId(BkValue_StringText(key));
    if (id < 0) return out;
    BkValue_ConstructUnset(out);
    if (!Variable_GetOnValue(place, id, ARRAY_INDEX_NONE, &out, false, false) || out.Kind() == KIND_UNSET)
      BkValue_AssignUndefined(out);
    return out;
  }
  if (BkValue* e = BkValue_ArrayAt(place, BkValue_ToInt32(key))) out = *e;
  return out;
}

// Hands a value's ownership over as bits.
slow::Bits Value_Release(Value& v) {
  const slow::Bits out = slow::BitsOf(v);
  BkValue_SetUndefined(v);
  return out;
}

}  // namespace

namespace slow::held {

Bits ReadIndex(Bits place, Bits key) noexcept {
  return Held([&] {
    BkValue holder = ValueOf(place);
    Value out = Index_ReadByRules(holder, ValueOf(key));
    return Value_Release(out);
  }, kFailed);
}

Bits AddTaking(Bits sum, Bits read) noexcept {
  const Value right = Value::Adopt(read);
  BkValue left = ValueOf(sum);
  if (BkValue_BothReal(left, right)) {
    left.real += right.real;
    return BitsOf(left);
  }
  if (left.kind == KIND_BOOL) left.kind = KIND_REAL;
  Held([&] { BkValue_AddAssignSlow(left, right); });
  return BitsOf(left);
}

}  // namespace slow::held

Index& Index::operator=(const BkValue& v) {
  BkValue& place = Place();
  if (BkValue_Kind(key_) == KIND_STRING) {
    Variable_SetOnValue(place, VariableName_GetOrAddId(BkValue_StringText(key_)), ARRAY_INDEX_NONE, v);
    return *this;
  }
  const Value aside(v);  // the source may live in the array being grown
  BkValue* e = BkValue_ArrayElementForWrite(place, BkValue_ToInt32(key_));
  if (e) {
    GCContextScope scope(place.arr->holder);
    BkValue_Assign(*e, aside);
  }
  return *this;
}

}  // namespace zvk
