// Extension links of compiled code (see extension_calls.h).
#include "runner/extension/extension_calls.h"

#include "runner/script/calls.h"
#include "runner/base/runtime_error.h"
#include "runner/value/builtin_table.h"
#include "runner/value/extension_link.h"

namespace zvk {

namespace {

ExtensionLink*& Links() {
  static ExtensionLink* head = nullptr;
  return head;
}

}  // namespace

ExtensionLink::ExtensionLink(const char* functionName) : name(functionName), next(Links()) { Links() = this; }

void ExtensionLinks_Resolve() {
  for (ExtensionLink* link = Links(); link; link = link->next) {
    const int32_t id = Extension_FindFunctionIndex(link->name);
    link->index = id >= 0 ? EXTENSION_INDEX_BASE + id : -1;
  }
}

Value CallExtensionIndex(const ExtensionLink& link, BkObjectBase* self, BkObjectBase* other, int argc, BkValue** args) {
  Value result;
  if (link.index < 0) {
    ShowRuntimeError("Extension function %s is not defined", link.name);
    return result;
  }
  // An unbound function (its library or symbol was missing) is reported by the call.
  CallExtensionByIndex(self, other, &result, argc, link.index, args);
  return result;
}

}  // namespace zvk
