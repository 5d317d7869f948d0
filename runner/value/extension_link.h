// What the value core needs of native extensions: finding, naming and calling extension
// functions by index. Extensions stand above the value core, so the extension subsystem
// lends these when it starts; until then, and until a game loads extensions, there are
// none: no index is found, no name given, and the kinds are -1.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

// Each loaded extension package is asked in turn; the first index found wins. -1 when none.
int32_t Extension_FindFunctionIndex(const char* name);
// The name of extension function `index`, or null when there is none.
const char* Extension_GetFunctionName(int32_t index);
// Calling kind of extension function `index`: 0 native library, 2 internal, -1 none.
int32_t Extension_GetCallKind(int32_t index);
int32_t Extension_GetLibraryFunctionId(int32_t index);
void Extension_CallByIndex(BkObjectBase* self, BkObjectBase* other, int32_t index, int argc, BkValue* args, BkValue* result);
void Extension_CallByCallIndex(BkObjectBase* self, BkObjectBase* other, int32_t callIndex, int argc, BkValue* args, BkValue* result);
void External_CallFunction(BkObjectBase* self, BkObjectBase* other, int32_t functionId, int argc, BkValue* args, BkValue* result);

struct ExtensionLinkServices {
  int32_t (*findFunctionIndex)(const char* name) = nullptr;
  const char* (*functionName)(int32_t index) = nullptr;
  int32_t (*callKind)(int32_t index) = nullptr;
  int32_t (*libraryFunctionId)(int32_t index) = nullptr;
  void (*callByIndex)(BkObjectBase* self, BkObjectBase* other, int32_t index, int argc, BkValue* args, BkValue* result) = nullptr;
  void (*callByCallIndex)(BkObjectBase* self, BkObjectBase* other, int32_t callIndex, int argc, BkValue* args, BkValue* result) = nullptr;
  void (*callExternal)(BkObjectBase* self, BkObjectBase* other, int32_t functionId, int argc, BkValue* args, BkValue* result) = nullptr;
};
// Answers true, so the extension subsystem can lend them in a static initialiser.
bool ExtensionLink_Install(const ExtensionLinkServices& services);
