// Native classes: objects of other subsystems (sequences, sprites, layers, effects) seen
// by scripts as structs whose members are native getters and setters.
//
// The members live once, as accessor objects on a prototype shared by every object of
// the class; reading a member of an object finds the accessor up its prototype chain
// and calls the getter with the object as self.
#include "runner/value/array.h"
#include "runner/value/gc.h"
#include "runner/value/object.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/variables.h"

namespace {

// Builtin variables keep their builtin ids as members, so `x` of a native object and
// `x` of an instance are the same slot id.
int32_t NativeMemberId(const char* name) {
  const int32_t builtin = BuiltinVariable_FindByName(name);
  return builtin >= 0 ? builtin : VariableName_GetOrAddId(name);
}

BkObjectBase* MakeClassPrototype(const char* prototypeClassName, const BkObjectBase::NativeMember* members, int memberCount) {
  BkValue value;
  value.flags = 0;
  BkValue_ConstructNewStruct(value);
  BkObjectBase* prototype = value.obj;
  prototype->flags |= OBJECT_FLAG_WRITABLE;
  prototype->prototype = StructPrototype_GetBase();
  GC_WriteBarrier(prototype, prototype->prototype);
  prototype->className = prototypeClassName;
  prototype->objectKind = OBJECT_KIND_NATIVE_PROTOTYPE;
  prototype->getOwnMember = Struct_GetOwnMember;
  for (int i = 0; i < memberCount; ++i) {
    BkObjectBase* accessor = PropertyObject_Create(nullptr, members[i].getter, members[i].setter);
    BkValue* member = prototype->OwnSlot(NativeMemberId(members[i].name));
    member->kind = KIND_STRUCT;
    member->obj = accessor;
    member->flags = 0;
    GC_WriteBarrier(prototype, accessor);
  }
  GC_AddRootObject(prototype);
  return prototype;
}

}  // namespace

void BkObjectBase::SetupNativeClass(BkObjectBase** prototypeHolder, const char* className, const char* prototypeClassName,
                                    const NativeMember* members, int memberCount) {
  flags |= OBJECT_FLAG_WRITABLE;
  getOwnMember = Struct_GetOwnMember;
  deleteMember = Struct_DeleteMember;
  putMember = Struct_DefineOwnMember;
  this->className = className;
  if (!prototypeHolder) return;
  if (!*prototypeHolder) {
    *prototypeHolder = MakeClassPrototype(prototypeClassName, members, memberCount);
    GC_NoteNativePrototypeHolder(prototypeHolder);
  }
  prototype = *prototypeHolder;
  GC_WriteBarrier(this, prototype);
}
