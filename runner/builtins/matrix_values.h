// Script matrices and the other number arrays of the 3D builtins. A script matrix is an
// array of 16 numbers in the element order of Matrix4: reading one turns every element
// into a number and rounds it to single precision; writing one makes a new array of
// numbers or overwrites the elements of an array the script passed. Builtins that take
// several values or one array of them read either through ScriptArgs_ValuesOrArray.
#pragma once

#include <cstdint>

#include "runner/render/matrix.h"
#include "runner/value/value.h"

// True when `v` is an array value with a record of exactly `length` elements.
bool ScriptArray_HasLength(const BkValue& v, int32_t length);
// True when `v` is an array value with a record behind it.
bool ScriptArray_Is(const BkValue& v);
// Reads the first 16 elements of an array known to hold at least 16.
void ScriptMatrix_Read(const BkValue& v, Matrix4& out);
// Makes `result` a new array of the `count` numbers.
void ScriptNumbers_SetResult(BkValue& result, const float* values, int32_t count);
void ScriptNumbers_SetResult(BkValue& result, const double* values, int32_t count);
// The elements of a builtin's argument list: the `count` arguments themselves, or the
// elements of the one array passed in their place (exactly `count`, or at least `count`
// when `atLeast`). Null after reporting `countMessage` or `arrayMessage` otherwise.
BkValue* ScriptArgs_ValuesOrArray(int argc, BkValue* args, int32_t count, bool atLeast, const char* countMessage,
                                  const char* arrayMessage);
// Overwrites the first `count` elements of an array known to hold that many.
void ScriptNumbers_WriteInto(const BkValue& array, const float* values, int32_t count);
