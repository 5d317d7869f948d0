// The shared prototype of every method value: class "[[Method]]" with a "toString" that
// prints "function" and the function's name.
#include <string>

#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/object.h"
#include "runner/value/shared_string.h"
#include "runner/value/struct_runtime.h"

namespace {

BkObjectBase* g_MethodPrototype = nullptr;
bool g_MethodPrototypeRooted = false;

void ForgetMethodPrototype() {
  g_MethodPrototype = nullptr;
  g_MethodPrototypeRooted = false;
}

// The prototype may be made before the collector's root container exists (the base
// struct prototype's toString is a method value, made while the roots are set up); it
// becomes a root at the first use once the container is there.
void RootMethodPrototype() {
  if (!g_RootContainer) return;
  GC_AddRootObject(g_MethodPrototype);
  g_MethodPrototypeRooted = true;
}

}  // namespace

void Method_ToString(BkValue& result, BkObjectBase* self, BkObjectBase*, int, BkValue*) {
  std::string text = "function";
  if (self && self->objectKind == OBJECT_KIND_METHOD) {
    const char* name = static_cast<CScriptRef*>(self)->functionName;
    if (name && *name) text += std::string(" ") + name;
  }
  BkValue_Free(result);
  BkValue_ConstructCString(result, text.c_str());
}

BkObjectBase* MethodPrototype_Get() {
  if (g_MethodPrototype) {
    if (!g_MethodPrototypeRooted) RootMethodPrototype();
    return g_MethodPrototype;
  }
  BkObjectBase* prototype = StructObject_Alloc(1, KIND_UNSET, OBJECT_KIND_NATIVE_PROTOTYPE);
  prototype->className = "[[Method]]";
  prototype->getOwnMember = Struct_GetOwnMember;
  // Published before the toString function object is made: that object is a method
  // value too, and takes this prototype.
  g_MethodPrototype = prototype;
  GC_AddReleaseRootsHook(ForgetMethodPrototype);
  RootMethodPrototype();
  prototype->SetMemberObject("toString", FunctionObject_Create(Method_ToString, 0, false), 0);
  return prototype;
}
