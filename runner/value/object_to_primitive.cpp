// Conversions of the object protocol: to a primitive, to a number and to a text.
//
// A struct converts by calling its own "valueOf" or "toString" (found through the hooks
// and the prototype chain, accessors read through their getters); the first one that
// gives a primitive decides. Texts convert to numbers by the script language's rules:
// surrounding white space is ignored, "0x" starts a hexadecimal integer, the three
// spellings of infinity are recognised and anything else goes to the C library's
// strtod, which must consume everything but trailing white space.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "runner/base/runtime_error.h"
#include "runner/value/convert.h"
#include "runner/value/gc_classes.h"
#include "runner/value/instance_id.h"
#include "runner/value/object.h"
#include "runner/value/object_protocol.h"
#include "runner/value/object_protocol_internal.h"
#include "runner/value/shared_string.h"
#include "runner/value/value_holder.h"

using namespace protocol;

namespace {

constexpr int kHintNumber = 0;
constexpr int kHintText = 1;
// The number text needs at most 1 + 17 + 20 characters; the buffer follows the rule
// that a format buffer holds the digits asked for plus ten.
constexpr int32_t kNumberTextSize = 256;

void ClearOut(BkValue* out) {
  BkValue_Free(*out);
  out->flags = 0;
  BkValue_ConstructUnset(*out);
}

bool IsPrimitiveKind(uint32_t kind) {
  switch (kind) {
    case KIND_REAL:
    case KIND_STRING:
    case KIND_UNDEFINED:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_NULL:
    case KIND_BOOL:
    case KIND_REF:
      return true;
    default:
      return false;
  }
}

// ---- [SECTION] Default value of an object -----------------------------------------------

// Calls the object's conversion method `name`: CONVERT_DONE with a primitive in `out`,
// CONVERT_FAILED when there is no such method or it gave no primitive, CONVERT_EXCEPTION.
int TryConversionMethod(BkObjectBase* object, BkValue* out, const char* name) {
  ValueHolder found;
  ReadOwnViaHook(object, found, name);
  if (!IsSet(found.v) && object->prototype) BkObjectBase_LookupNativeProperty(object->prototype, &found.v, name);
  if (IsAccessorValue(found.v)) {
    const BkValue accessor = found.v;
    Accessor_CallGetter(object, &found.v, accessor);
  }
  // Reports values of kinds that can never be called.
  if (!JS_IsCallable(found.v)) return CONVERT_FAILED;
  auto* method = static_cast<CScriptRef*>(found.v.obj);
  BkObjectBase* self = BkValue_Kind(method->boundSelf) == KIND_STRUCT ? method->boundSelf.obj : object;
  ValueHolder result;
  BkValue_ConstructUndefined(result.v);
  if (Method_CallScriptOrBuiltin(self, object, &result.v, method, 0, nullptr) == 2) return CONVERT_EXCEPTION;
  if (!IsPrimitiveKind(BkValue_Kind(result.v))) return CONVERT_FAILED;
  result.MoveTo(*out);
  return CONVERT_DONE;
}

// ---- [SECTION] Text to number ---------------------------------------------------------------

// The code point at `p` and its length in bytes; a byte that starts no valid sequence
// is its own character.
uint32_t DecodeUtf8(const unsigned char* p, int* length) {
  const unsigned char c = p[0];
  int n = 1;
  uint32_t cp = c;
  if (c >= 0xF0 && c < 0xF8) {
    n = 4;
    cp = c & 0x07;
  } else if (c >= 0xE0) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xC0) {
    n = 2;
    cp = c & 0x1F;
  }
  if (n == 1 || c >= 0xF8) {
    *length = 1;
    return c;
  }
  for (int i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) {
      *length = 1;
      return c;
    }
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  *length = n;
  return cp;
}

const char* SkipWhiteSpace(const char* p) {
  for (;;) {
    int length = 1;
    const uint32_t cp = DecodeUtf8(reinterpret_cast<const unsigned char*>(p), &length);
    if (cp == 0 || !Char_IsJSWhiteSpace(cp)) return p;
    p += length;
  }
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

bool StartsWith(const char* p, const char* prefix) { return strncmp(p, prefix, strlen(prefix)) == 0; }

void SetReal(BkValue* out, double d) { BkValue_ConstructReal(*out, d); }

void TextToNumber(const char* text, bool forceInt64, BkValue* out) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  if (!text || !*text) return SetReal(out, 0.0);
  const char* p = SkipWhiteSpace(text);
  if (!*p) return SetReal(out, 0.0);

  double real = nan;
  bool isInt64 = false;
  int64_t integer = 0;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    if (!Char_IsDigitOfRadix(static_cast<unsigned char>(*p), 16)) return SetReal(out, nan);
    uint64_t accumulated = 0;  // wraps past 16 digits, as the 64-bit accumulator does
    for (; Char_IsDigitOfRadix(static_cast<unsigned char>(*p), 16); ++p)
      accumulated = accumulated * 16 + static_cast<uint64_t>(HexDigitValue(*p));
    if (forceInt64 || accumulated > static_cast<uint64_t>(INT32_MAX)) {
      isInt64 = true;
      integer = static_cast<int64_t>(accumulated);
    } else {
      real = static_cast<double>(accumulated);
    }
  } else if (StartsWith(p, "+Infinity")) {
    real = infinity;
    p += 9;
  } else if (StartsWith(p, "-Infinity")) {
    real = -infinity;
    p += 9;
  } else if (StartsWith(p, "Infinity")) {
    real = infinity;
    p += 8;
  } else if (*p == '+' || *p == '-' || *p == '.' || (*p >= '0' && *p <= '9')) {
    char* end = nullptr;
    real = strtod(p, &end);
    p = end;
  } else {
    return SetReal(out, nan);
  }
  if (*SkipWhiteSpace(p) != '\0') return SetReal(out, nan);
  if (isInt64) return BkValue_ConstructInt64(*out, integer);
  SetReal(out, real);
}

// ---- [SECTION] Number to text ---------------------------------------------------------------

void NumberToText(BkValue* out, double x) {
  const char* text = nullptr;
  char buffer[kNumberTextSize];
  if (std::isnan(x)) {
    text = "NaN";
  } else if (std::isinf(x)) {
    text = x > 0 ? "Infinity" : "-Infinity";
  } else if (x == 0.0) {
    text = "0";
  } else {
    text = Number_FormatShortest(buffer, x, 0, kNumberTextSize) ? buffer : "NaN";
  }
  BkValue_ConstructCString(*out, text);
}

}  // namespace

int F_JS_DefaultValue(BkObjectBase* object, BkValue* out, int hint) {
  ClearOut(out);
  if (!object) return CONVERT_FAILED;
  const bool textFirst =
      hint == kHintText || (HasClassName(object, "Date") && hint != kHintNumber && hint != 7 && hint != 10);
  if (textFirst) {
    for (const char* name : {"toString", "valueOf"}) {
      const int r = TryConversionMethod(object, out, name);
      if (r != CONVERT_FAILED) return r;
    }
    return CONVERT_FAILED;
  }
  const int r = TryConversionMethod(object, out, "valueOf");
  if (r != CONVERT_FAILED) return r;
  SetReal(out, std::numeric_limits<double>::quiet_NaN());
  return CONVERT_DONE;
}

int F_JS_ToPrimitive(BkValue* out, const BkValue& value, int hint) {
  const uint32_t kind = BkValue_Kind(value);
  if (IsPrimitiveKind(kind)) {
    BkValue copy;
    BkValue_InitCopy(copy, value);  // counted before `out` (maybe `value`) lets go
    ClearOut(out);
    *out = copy;
    return CONVERT_DONE;
  }
  if (kind == KIND_STRUCT) {
    BkObjectBase* object = value.obj;
    ClearOut(out);
    return object ? F_JS_DefaultValue(object, out, hint) : CONVERT_FAILED;
  }
  ClearOut(out);
  ShowRuntimeError("unhandled type for F_JS_ToPrimitive (%d)", static_cast<int>(kind));
  return CONVERT_FAILED;
}

int F_JS_ToNumber(BkValue* out, const BkValue& value, bool forceInt64) {
  // Read everything needed before `out` (which may be `value`) is cleared.
  const BkValue in = value;
  if (BkValue_Kind(in) == KIND_STRING) {
    ValueHolder keep;  // the text must outlive the clear
    BkValue_InitCopy(keep.v, in);
    ClearOut(out);
    TextToNumber(in.str ? in.str->text : nullptr, forceInt64, out);
    return CONVERT_DONE;
  }
  ClearOut(out);
  switch (BkValue_Kind(in)) {
    case KIND_REAL:
    case KIND_BOOL:
      SetReal(out, in.real);
      return CONVERT_DONE;
    case KIND_NULL:
    case KIND_UNDEFINED:
      SetReal(out, 0.0);
      return CONVERT_DONE;
    case KIND_INT32:
    case KIND_REF:
      SetReal(out, in.i32);
      return CONVERT_DONE;
    case KIND_INT64:
      SetReal(out, static_cast<double>(in.i64));
      return CONVERT_DONE;
    case KIND_STRUCT: {
      if (!in.obj) return CONVERT_FAILED;
      if (Object_IsInstance(in.obj)) {
        SetReal(out, Instance_GetId(in.obj));
        return CONVERT_DONE;
      }
      ValueHolder primitive;
      const int r = F_JS_ToPrimitive(&primitive.v, in, kHintNumber);
      if (r != CONVERT_DONE) return r;
      return F_JS_ToNumber(out, primitive.v, forceInt64);
    }
    default:
      return CONVERT_FAILED;
  }
}

int F_JS_ToString(BkValue* out, const BkValue& value) {
  const BkValue in = value;
  if (BkValue_Kind(in) == KIND_STRING) {
    BkValue copy;
    BkValue_InitCopy(copy, in);  // counted before `out` (maybe `value`) lets go
    ClearOut(out);
    *out = copy;
    return CONVERT_DONE;
  }
  ClearOut(out);
  switch (BkValue_Kind(in)) {
    case KIND_REAL:
      NumberToText(out, in.real);
      break;
    case KIND_INT32:
    case KIND_REF:
      NumberToText(out, in.i32);
      break;
    case KIND_INT64:
      NumberToText(out, static_cast<double>(in.i64));
      break;
    case KIND_UNDEFINED:
      BkValue_ConstructCString(*out, "undefined");
      break;
    case KIND_NULL:
      BkValue_ConstructCString(*out, "null");
      break;
    case KIND_BOOL:
      BkValue_ConstructCString(*out, in.real != 0.0 ? "true" : "false");
      break;
    case KIND_STRUCT: {
      ValueHolder primitive;
      const int r = F_JS_ToPrimitive(&primitive.v, in, kHintText);
      if (r != CONVERT_DONE) return r;
      return F_JS_ToString(out, primitive.v);
    }
    default:
      BkValue_ConstructCString(*out, "[[unknown]]");
      break;
  }
  return CONVERT_DONE;
}
