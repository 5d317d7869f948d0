// Argument readers: builtins read argument N with these and name themselves in the
// message when the argument has the wrong kind ("%s argument %d incorrect type (%s)
// expecting a Number (BkGR)"). The same readers are handed to native extensions, so their
// accepted kinds, results and messages are an interface.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

double BkGR(BkValue* args, int n);
float BkGF(BkValue* args, int n);
int32_t BkGI32(BkValue* args, int n);
uint32_t BkGU32(BkValue* args, int n);
int64_t Arg_GetInt64(BkValue* args, int n);
bool BkGB(BkValue* args, int n);
const char* BkGS(BkValue* args, int n);
intptr_t Arg_GetPointer(BkValue* args, int n);
void* Arg_GetPointerStrict(BkValue* args, int n);
ValueArray* Arg_GetArray(BkValue* args, int n, bool forWriting);
BkObjectBase* Arg_GetStruct(BkValue* args, int n);
BkValue* Arg_GetCallable(BkValue* args, int n, BkObjectBase* self, BkObjectBase* other);
int32_t Arg_GetRefIndex(BkValue* args, int n, int32_t typeId, bool quiet);
int32_t Arg_GetRef(BkValue* args, int n, int32_t typeId, int32_t count, void* const* table, bool quiet, bool quietTypeCheck);
int32_t Arg_GetRefValidated(BkValue* args, int n, int32_t typeId, bool (*isValid)(int32_t), bool quiet, bool quietTypeCheck);
void RequireInstanceContext(BkObjectBase* self);
