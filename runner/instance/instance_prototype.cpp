// The prototype every instance shares: a "[[Method]]"-style struct named "[[Instance]]",
// made on first use. It is a collector root; when the roots are released it is forgotten
// so that the next use makes a new one.
#include "runner/instance/instance.h"
#include "runner/script/calls.h"
#include "runner/value/gc.h"

namespace {

BkObjectBase* g_InstancePrototype = nullptr;

void InstancePrototype_Forget() { g_InstancePrototype = nullptr; }

}  // namespace

BkObjectBase* InstancePrototype_Get() {
  if (!g_InstancePrototype) {
    g_InstancePrototype = MethodObject_Create();
    g_InstancePrototype->className = "[[Instance]]";
    GC_AddReleaseRootsHook(InstancePrototype_Forget);
  }
  return g_InstancePrototype;
}
