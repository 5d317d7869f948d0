// Accessor objects ("Property"): a member whose reads and writes run native functions.
//
// Three own slots, each a ptr value: 0 the store (the object the functions work on,
// or null to work on whoever reads), 1 the getter, 2 the setter. Getter and setter have
// the builtin signature; the getter receives the array index as an int64 argument, the
// setter the value and then the index.
#include "runner/value/gc_context.h"
#include "runner/base/runtime_error.h"
#include "runner/value/array_internal.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/struct_runtime.h"

namespace {

enum AccessorSlot : int32_t { kStoreSlot = 0, kGetterSlot = 1, kSetterSlot = 2 };

BuiltinFunction SlotFunction(const BkValue* slot) {
  return slot ? reinterpret_cast<BuiltinFunction>(slot->ptr) : nullptr;
}

// The self the functions run with: the store, else whoever reads or writes.
BkObjectBase* AccessorSelf(const BkValue* storeSlot, BkObjectBase* self) {
  if (storeSlot && storeSlot->ptr) return static_cast<BkObjectBase*>(storeSlot->ptr);
  return self;
}

// A result nobody reads, released on every exit (a setter may throw a runtime error).
struct ScratchResult {
  BkValue value;
  ScratchResult() { BkValue_SetUndefined(value); }
  ~ScratchResult() { BkValue_Free(value); }
};

void SetFunctionSlot(BkObjectBase* accessor, int32_t id, void* pointer) {
  BkValue* slot = accessor->OwnSlot(id);
  slot->kind = KIND_PTR;
  slot->ptr = pointer;
  slot->flags = 0;
}

}  // namespace

BkObjectBase* PropertyObject_Create(void* store, BuiltinFunction getter, BuiltinFunction setter) {
  BkObjectBase* accessor = StructObject_Alloc(3, KIND_UNSET, OBJECT_KIND_PROPERTY);
  accessor->className = "Property";
  accessor->getOwnMember = Struct_GetOwnMember;
  accessor->deleteMember = Struct_DeleteMember;
  accessor->putMember = Struct_DefineOwnMember;
  accessor->prototype = nullptr;
  SetFunctionSlot(accessor, kStoreSlot, store);
  SetFunctionSlot(accessor, kGetterSlot, reinterpret_cast<void*>(getter));
  SetFunctionSlot(accessor, kSetterSlot, reinterpret_cast<void*>(setter));
  return accessor;
}

void Accessor_ReadThroughGetter(BkValue& destination, BkObjectBase* accessor, BkObjectBase* self, int32_t index) {
  const BuiltinFunction getter = SlotFunction(accessor->FindSlot(kGetterSlot));
  if (!getter) {
    ShowRuntimeError("Unable to get property");
    return;
  }
  BkObjectBase* callSelf = AccessorSelf(accessor->FindSlot(kStoreSlot), self);
  if (!callSelf) {
    ShowRuntimeError("Dynamically bound property called with NULL self");
    return;
  }
  // A class prototype only describes its members; there is nothing to read on it.
  if (callSelf->objectKind == OBJECT_KIND_NATIVE_PROTOTYPE) return;
  BkValue argument;
  BkValue_ConstructInt64(argument, index);
  argument.flags = 0;
  BkValue_Free(destination);
  BkValue_SetUndefined(destination);
  getter(destination, callSelf, callSelf, 1, &argument);
  switch (BkValue_Kind(destination)) {
    case KIND_ARRAY:
      if (destination.arr) GC_WriteBarrier(GCContextStack_Top(), destination.arr->holder);
      break;
    case KIND_STRUCT:
    case KIND_ACCESSOR:
      GC_WriteBarrier(GCContextStack_Top(), destination.obj);
      break;
    default:
      break;
  }
}

void Accessor_WriteThroughSetter(BkObjectBase* accessor, const BkValue& source, BkObjectBase* self, int32_t index) {
  const BkValue* storeSlot = accessor->FindSlot(kStoreSlot);
  const BkValue* setterSlot = accessor->FindSlot(kSetterSlot);
  if (!storeSlot || !setterSlot) return;
  const BuiltinFunction setter = SlotFunction(setterSlot);
  if (!setter) {
    ShowRuntimeError("Unable to set property");
    return;
  }
  BkObjectBase* callSelf = AccessorSelf(storeSlot, self);
  if (!callSelf) {
    ShowRuntimeError("Dynamically bound property called with NULL self");
    return;
  }
  // Arguments pass as bitwise copies: the caller keeps owning the value.
  BkValue arguments[2];
  arguments[0] = source;
  BkValue_ConstructInt64(arguments[1], index);
  arguments[1].flags = 0;
  ScratchResult scratch;
  setter(scratch.value, callSelf, callSelf, 1, arguments);
}
