// Operations behind the variable and struct builtins that compiled code and instance
// set-up call directly, without going through the builtin table.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

// Supplies a fresh 16-byte value record for a member (instance set-up passes the
// property-slot pool's SlotPool_Alloc).
using ValueRecordSource = BkValue* (*)();

// The body of `struct_set`: the target is a struct value or a target number; the name
// is checked (internal and empty names are reported, and written all the same).
void Struct_SetMemberByName(BkObjectBase* self, BkObjectBase* other, const BkValue& target, const BkValue& name,
                            const BkValue& value);
// The body of `struct_remove`.
void Struct_RemoveMemberByName(BkObjectBase* self, BkObjectBase* other, const BkValue& target, const BkValue& name);
// Whether a struct (along its prototypes) or an instance has a set variable of that name;
// a name not in the variable tables is absent.
bool Struct_HasVariableNamed(BkObjectBase* object, const char* name);
// Copies every own member of `source` into `target`, each cloned to `depth` as
// `variable_clone` clones (methods bound to cloned structs are rebound to the clones).
// Instance builtin variables of an instance target are written through their setters;
// every other member replaces or adds the target's own slot, new ones in records from
// `recordSource` (SlotPool_Alloc when null).
void Struct_CopyMembersCloned(BkObjectBase* target, BkObjectBase* source, int32_t depth, ValueRecordSource recordSource);
