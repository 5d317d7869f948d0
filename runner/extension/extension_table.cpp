// The extension function table. Native extension packages register their functions
// here when the game data names them; this runner build loads none yet, so every
// lookup misses and every call leaves the result as the caller set it.
#include "runner/value/extension_link.h"

int32_t Extension_FindFunctionIndex(const char*) { return -1; }
const char* Extension_GetFunctionName(int32_t) { return nullptr; }
int32_t Extension_GetCallKind(int32_t) { return -1; }
int32_t Extension_GetLibraryFunctionId(int32_t) { return -1; }
void Extension_CallByIndex(BkObjectBase*, BkObjectBase*, int32_t, int, BkValue*, BkValue*) {}
void Extension_CallByCallIndex(BkObjectBase* self, BkObjectBase* other, int32_t callIndex, int argc, BkValue* args,
                               BkValue* result) {
  Extension_CallByIndex(self, other, callIndex - 500000, argc, args, result);
}
void External_CallFunction(BkObjectBase*, BkObjectBase*, int32_t, int, BkValue*, BkValue*) {}
