// Struct set-up shared by the runtime and the value core: the constructor protocol and
// the plain, method and locals objects.
#include "runner/value/struct_setup.h"

#include "runner/base/runtime_error.h"
#include "runner/value/gc.h"
#include "runner/value/object.h"
#include "runner/value/struct_runtime.h"

int32_t g_PendingConstructorCount = 0;

namespace {

BkObjectBase* g_PlainStructPrototype = nullptr;

// Teardown frees every collectable object; this process-wide link must not outlive it.
void ForgetPlainStructPrototype() { g_PlainStructPrototype = nullptr; }

BkObjectBase* PlainStructPrototype() {
  if (g_PlainStructPrototype) return g_PlainStructPrototype;
  GC_AddReleaseRootsHook(ForgetPlainStructPrototype);
  BkObjectBase* prototype = StructObject_Alloc(1, KIND_UNSET, OBJECT_KIND_NATIVE_PROTOTYPE);
  prototype->className = "___struct___";
  prototype->getOwnMember = Struct_GetOwnMember;
  prototype->SetMemberObject("toString", FunctionObject_Create(Struct_ToString, 0, false), 6);
  GC_AddRootObject(prototype);
  g_PlainStructPrototype = prototype;
  return prototype;
}

}  // namespace

void Constructor_NoteNew() { ++g_PendingConstructorCount; }

void Constructor_Begin(BkObjectBase* self, BkObjectBase* staticObject) {
  if (g_PendingConstructorCount-- <= 0)
    ShowRuntimeError("calling a constructor directly - constructors should only be called using new\n");
  self->prototype = staticObject;
  GC_WriteBarrier(self, staticObject);
}

void Struct_SetClassName(BkObjectBase* object, const char* name) {
  if (!object || (object->flags & OBJECT_FLAG_CLASS_NAMED)) return;
  object->className = name;
  object->flags |= OBJECT_FLAG_CLASS_NAMED;
}

BkObjectBase* MethodObject_Create() {
  BkValue v;
  BkValue_ConstructNewStruct(v);
  BkObjectBase* object = v.obj;
  object->flags |= OBJECT_FLAG_WRITABLE;
  object->className = "[[Method]]";
  object->prototype = StructPrototype_GetBase();
  object->getOwnMember = Struct_GetOwnMember;
  GC_AddRootObject(object);
  return object;
}

void Struct_InitPlainObject(BkValue& structValue) {
  BkObjectBase* object = structValue.obj;
  object->flags |= OBJECT_FLAG_WRITABLE;
  object->className = "Object";
  object->getOwnMember = Struct_GetOwnMember;
  object->deleteMember = Struct_DeleteMember;
  object->putMember = Struct_DefineOwnMember;
  object->prototype = PlainStructPrototype();
  GC_WriteBarrier(object, object->prototype);
}

BkObjectBase* LocalsObject_Create(int32_t count) {
  if (count <= 0) return nullptr;
  BkObjectBase* locals = StructObject_Alloc(count, KIND_UNSET, OBJECT_KIND_STRUCT);
  locals->className = "Locals";
  return locals;
}
