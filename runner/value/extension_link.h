// What the value core needs of native extensions: finding, naming and calling extension
// functions by index. The extension subsystem fills the table; until a game loads
// extensions it is empty.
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
