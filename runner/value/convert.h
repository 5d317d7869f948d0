// Value conversions, kind names, the text form of a value, value hashing, and number and
// bool parsing from text. Builtins and operators never switch on kinds themselves when
// they want a number, a bool, a text or a reference: they call these.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

// On unless bit 31 of the game options is set: text with characters after the number fails.
extern bool g_StrictNumberParsing;

const char* BkValue_KindName(const BkValue& v);
const char* RefType_GetName(int32_t typeId);
int32_t RefType_FindByName(const char* name);

// Conversions report through ShowRuntimeError and, when the report returns, give 0,
// false or null (or what the parser read, for text that does not parse).
double BkValue_ToReal(const BkValue& v);
bool BkValue_ToBool(const BkValue& v);
int32_t BkValue_ToInt32(const BkValue& v);
int64_t BkValue_ToInt64(const BkValue& v);
int64_t BkValue_ToPointer(const BkValue& v);

inline double BkValue_AsReal(const BkValue& v) { return BkValue_Kind(v) == KIND_REAL ? v.real : BkValue_ToReal(v); }
inline bool BkValue_AsBool(const BkValue& v) { return BkValue_ToBool(v); }
inline bool BkValue_AsBoolValue(const BkValue& v) { return BkValue_ToBool(v); }
inline int32_t BkValue_AsInt32(const BkValue& v) { return BkValue_ToInt32(v); }
inline int64_t BkValue_AsInt64(const BkValue& v) { return BkValue_ToInt64(v); }
inline int64_t BkValue_ToInt64Inline(const BkValue& v) { return BkValue_ToInt64(v); }

bool ParseNumberText(const char* text, double* out);
bool ParseInt64Text(const char* text, int64_t* out);
bool ParseInt32Text(const char* text, int32_t* out);
bool ParseBoolText(const char* text, bool* out);

// Text-to-value conversions for comparisons; `failed` tells whether the text converted.
bool Text_ToBool(const char* text, bool report, bool* failed);
double Text_ToReal(const char* text, bool report, bool* failed);
int64_t Text_ToInt64(const char* text, bool report, bool* failed);

// Growable output for the text form of values.
struct TextOutput {
  char* data = nullptr;
  int64_t position = 0;
  int64_t capacity = 0;
};
void TextOutput_Free(TextOutput& out);
// Appends the text form of a value ("%.2f" for non-integral numbers, arrays as "[ a,b ]",
// structs through their toString).
void BkValue_WriteAsText(TextOutput& out, const BkValue& v);
// Convenience: the text form as a frame-arena text (valid until the next loop turn).
const char* BkValue_TextInFrameArena(const BkValue& v);

uint64_t BkValue_HashKey(const BkValue& v);
uint32_t BkValue_HashKey32(const BkValue& v);

// ---- Shared by the text form and a struct's default toString ---------------------------
// Whether an enclosing BkValue_WriteAsText is writing this array record or object now
// (so a nested print shows the recursion warning instead of looping).
bool ValueText_IsBeingWritten(const void* recordOrObject);
// How deeply arrays and structs are nested around the text being written; strings are
// quoted when it is above 0. A struct's toString counts it up around its members.
int32_t ValueText_NestingDepth();
void ValueText_SetNestingDepth(int32_t depth);

// ---- Double to integer as the x86 truncating conversions do it --------------------------
// Toward zero; NaN and values out of range give the most negative integer. Every
// conversion that the tables call "truncated" goes through these, so out-of-range
// results are defined and the same on every platform.
inline int32_t Real_TruncateToInt32(double d) {
  return (d > -2147483649.0 && d < 2147483648.0) ? static_cast<int32_t>(d) : INT32_MIN;
}
inline int64_t Real_TruncateToInt64(double d) {
  return (d >= -9223372036854775808.0 && d < 9223372036854775808.0) ? static_cast<int64_t>(d) : INT64_MIN;
}
