// Extension functions as the value core reaches them: through what the extension
// subsystem lends (see extension_link.h).
#include "runner/value/extension_link.h"

namespace {

// Constant-initialised: the extension subsystem lends them during static initialisation.
constinit ExtensionLinkServices g_Link;

}  // namespace

bool ExtensionLink_Install(const ExtensionLinkServices& services) {
  g_Link = services;
  return true;
}

int32_t Extension_FindFunctionIndex(const char* name) { return g_Link.findFunctionIndex ? g_Link.findFunctionIndex(name) : -1; }
const char* Extension_GetFunctionName(int32_t index) { return g_Link.functionName ? g_Link.functionName(index) : nullptr; }
int32_t Extension_GetCallKind(int32_t index) { return g_Link.callKind ? g_Link.callKind(index) : -1; }
int32_t Extension_GetLibraryFunctionId(int32_t index) { return g_Link.libraryFunctionId ? g_Link.libraryFunctionId(index) : -1; }

void Extension_CallByIndex(BkObjectBase* self, BkObjectBase* other, int32_t index, int argc, BkValue* args, BkValue* result) {
  if (g_Link.callByIndex) g_Link.callByIndex(self, other, index, argc, args, result);
}

void Extension_CallByCallIndex(BkObjectBase* self, BkObjectBase* other, int32_t callIndex, int argc, BkValue* args,
                               BkValue* result) {
  if (g_Link.callByCallIndex) g_Link.callByCallIndex(self, other, callIndex, argc, args, result);
}

void External_CallFunction(BkObjectBase* self, BkObjectBase* other, int32_t functionId, int argc, BkValue* args,
                           BkValue* result) {
  if (g_Link.callExternal) g_Link.callExternal(self, other, functionId, argc, args, result);
}
