// The script-visible object protocol.
//
// Structs, function objects and the other objects that scripts see follow one protocol:
// a member is found through per-object hooks and the prototype chain, carries attribute
// flags (bit 0 enumerable, bit 1 configurable, bit 2 writable), may be an accessor
// whose getter and setter are functions, and an object converts to a primitive, a
// number or a text by fixed rules. The set-up of standard structs and function objects,
// the own-member hooks and the reference error live in struct_runtime.h (the struct
// runtime needed them first); this header adds member lookup along the chain, writes,
// the conversions, the number-to-text format and the JSON form.
//
// Out values: every routine here releases what `out` held before writing it, so `out`
// must hold a valid value (a ValueHolder, or a value made undefined).
#pragma once

#include <cstdint>

#include "runner/value/struct_runtime.h"
#include "runner/value/value.h"

struct json_object;

// ---- Members along the chain (object_member_access.cpp) ---------------------------------
// For each object of the chain from `object`: the first get-own-member hook found from
// that object upward answers for it; the first answer that is set wins. Unset when none.
// (The object protocol's member lookup; a free function so the object base stays lean.)
void BkObjectBase_LookupNativeProperty(BkObjectBase* object, BkValue* out, const char* name);
// Only the first hook found from the object upward, called with the object.
void Struct_GetOwnViaHook(BkObjectBase* object, BkValue* out, const char* name);
// As the lookup, with an accessor replaced by what its getter gives (self = the object).
void Struct_GetProperty(BkObjectBase* object, BkValue* out, const char* name);
bool Struct_HasProperty(BkObjectBase* object, const char* name);
// Whether a write of the member may happen (writable bit, accessor setter, or the
// object's writable flag for a new member).
bool Struct_CanPut(BkObjectBase* object, const char* name);
// A script's write of a member: setters of accessors run, data members keep their flags,
// new members get 7. Refused writes report "NoMessage" in strict mode.
void Struct_Put(BkObjectBase* object, const BkValue& value, const char* name, bool strict);
// "Arguments" objects: digit names write the element container.
void ArgumentsObject_Put(BkObjectBase* object, const BkValue& value, const char* name);
// "Array" objects: digit names store nothing, other names are members.
void ArrayObject_Put(BkObjectBase* object, const BkValue& value, const char* name);
// An element of an "Array" struct by index, else a member by the key's text. False
// for a non-struct and for an absent member.
bool ArrayLike_GetByKey(const BkValue& object, const BkValue& key, BkValue* out);

// ---- Conversions (object_to_primitive.cpp) -----------------------------------------------
// Results: 0 done, 1 failed, 2 an exception is unwinding. Hints: 1 text, 0 number.
enum ConversionResult : int { CONVERT_DONE = 0, CONVERT_FAILED = 1, CONVERT_EXCEPTION = 2 };
int F_JS_ToPrimitive(BkValue* out, const BkValue& value, int hint);
int F_JS_DefaultValue(BkObjectBase* object, BkValue* out, int hint);
// `out` becomes a real, or an int64 for hexadecimal texts beyond int32 (or when forced).
int F_JS_ToNumber(BkValue* out, const BkValue& value, bool forceInt64);
// `out` becomes a new string value.
int F_JS_ToString(BkValue* out, const BkValue& value);

// ---- Number to text (number_format.cpp) --------------------------------------------------
// Writes x with `digits` significant digits (0 or less: the shortest text that reads
// back as exactly x) into buffer[0, size); returns the end of the text (a terminator is
// written there) or null when it does not fit. Plain notation for decimal exponents
// from -5 up to 20 digits past the last digit, exponent notation outside.
char* Number_FormatShortest(char* buffer, double x, int32_t digits, int32_t size);
// The decimal digits of |x| ("0.d1 d2 ... dm" times 10^exponent) without trailing
// zeros: the shortest exact ones for digits <= 0, else `digits` correctly rounded ones.
// Returns m; `out` needs room for max(digits, 17) characters (767 at most are written).
int32_t Number_ShortestDigits(double x, int32_t digits, char* out, int32_t* exponent);
// Lays the digits out as Number_FormatShortest describes; null when they do not fit.
char* Number_LayoutDigits(char* buffer, int32_t size, bool negative, const char* digits, int32_t count, int32_t exponent);
// Whether the exponent bits are all ones (infinity or NaN).
bool Real_IsNonFinite(double x);

// ---- Characters (char_classes.cpp) ---------------------------------------------------------
// c is one of the first `radix` characters of "0123456789abcdefghijklmnopqrstuvwxyz"
// or of its upper-case form.
bool Char_IsDigitOfRadix(uint32_t c, int32_t radix);
bool Char_IsJSWhiteSpace(uint32_t codePoint);

// Unicode general categories, numbered as the category table numbers them.
enum UnicodeCategory : uint8_t {
  UCAT_Cn, UCAT_Lu, UCAT_Ll, UCAT_Lt, UCAT_Lm, UCAT_Lo, UCAT_Mn, UCAT_Mc, UCAT_Me, UCAT_Nd,
  UCAT_Nl, UCAT_No, UCAT_Pc, UCAT_Pd, UCAT_Ps, UCAT_Pe, UCAT_Pi, UCAT_Pf, UCAT_Po, UCAT_Sm,
  UCAT_Sc, UCAT_Sk, UCAT_So, UCAT_Zs, UCAT_Zl, UCAT_Zp, UCAT_Cc, UCAT_Cf, UCAT_Cs, UCAT_Co,
};
// Code points at or above U+110000 are unassigned (Cn).
UnicodeCategory Unicode_GeneralCategory(uint32_t codePoint);

// ---- JSON (struct_to_json.cpp; built where the JSON library is linked) -------------------
// A new JSON object with the set, non-method members of the object and then of each
// prototype; own members shadow inherited ones of the same name.
json_object* Struct_ToJsonObject(BkObjectBase* object);
// The JSON value writer: a new JSON value for any value (null for JSON null).
json_object* Json_WriteValue(const BkValue& value);
