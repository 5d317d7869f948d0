// Argument readers: how builtins read argument N.
//
// A reader accepts the kinds its table allows and reports any other one as
// "<builtin> argument <N+1> incorrect type (<kind>) <what it expects>", then gives its
// default. Native extensions receive these same readers, so the accepted kinds, the
// results and the message texts are an interface and change only with care.
//
// The numeric readers accept a string that starts with a digit ("-" and a digit too,
// for BkGF) and read the number it holds, converted by the object protocol's
// text-to-number rules (NumericTextToValue below).
#include "runner/value/arguments.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "runner/base/runtime_error.h"
#include "runner/value/array.h"
#include "runner/value/builtin_table.h"
#include "runner/value/convert.h"
#include "runner/value/instance_id.h"
#include "runner/value/object.h"
#include "runner/value/shared_string.h"
#include "runner/value/struct_runtime.h"

namespace {

// [SECTION] Numbers in text.

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// White space as the object protocol's text-to-number conversion skips it after a
// number: the ASCII controls 9 to 13, the blank, U+00A0 and U+2028 (UTF-8).
const char* SkipTrailingWhiteSpace(const char* p) {
  for (;;) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
      p += 1;
    } else if (c == 0xC2 && static_cast<unsigned char>(p[1]) == 0xA0) {
      p += 2;
    } else if (c == 0xE2 && static_cast<unsigned char>(p[1]) == 0x80 && static_cast<unsigned char>(p[2]) == 0xA8) {
      p += 3;
    } else {
      return p;
    }
  }
}

// The number a text starting with a digit (or "-" and a digit) stands for, by the
// text-to-number rules of struct conversions: "0x"/"0X" and hexadecimal digits of either
// case (an int64 when the value does not fit an int32, else a number), otherwise the C
// library's decimal conversion; white space may follow; anything else gives NaN.
void NumericTextToValue(const char* text, BkValue& out) {
  out.flags = 0;
  const char* end;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    const char* p = text + 2;
    if (!std::isxdigit(static_cast<unsigned char>(*p))) {
      BkValue_ConstructReal(out, NAN);
      return;
    }
    uint64_t digits = 0;
    for (; std::isxdigit(static_cast<unsigned char>(*p)); ++p) {
      const int c = std::tolower(static_cast<unsigned char>(*p));
      digits = digits * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    const int64_t value = static_cast<int64_t>(digits);
    if (value < INT32_MIN || value > INT32_MAX)
      BkValue_ConstructInt64(out, value);
    else
      BkValue_ConstructReal(out, static_cast<double>(value));
    end = p;
  } else {
    char* e = nullptr;
    BkValue_ConstructReal(out, std::strtod(text, &e));
    end = e;
  }
  if (*SkipTrailingWhiteSpace(end) != '\0') BkValue_ConstructReal(out, NAN);
}

// [SECTION] Reporting.

void ReportIncorrectType(int n, const BkValue& arg, const char* expecting) {
  ShowRuntimeError("%s argument %d incorrect type (%s) %s", CurrentBuiltin_Name(), n + 1, BkValue_KindName(arg),
                   expecting);
}

bool IsInstance(const BkValue& v) { return BkValue_Kind(v) == KIND_STRUCT && Object_IsInstance(v.obj); }

// [SECTION] The numeric readers, on a value rather than an argument array, so that a
// converted text can be read again.

double ReadReal(const BkValue& a, int n) {
  switch (BkValue_Kind(a)) {
    case KIND_REAL:
    case KIND_BOOL:
      return a.real;
    case KIND_STRING:
      if (IsDigit(SharedString_Text(a.str)[0])) {
        BkValue number;
        NumericTextToValue(SharedString_Text(a.str), number);
        return ReadReal(number, n);
      }
      break;
    case KIND_INT32:
    case KIND_REF:
      return a.i32;
    case KIND_INT64:
      return static_cast<double>(a.i64);
    default:
      break;
  }
  ReportIncorrectType(n, a, "expecting a Number (BkGR)");
  return 0.0;
}

float ReadFloat(const BkValue& a, int n) {
  switch (BkValue_Kind(a)) {
    case KIND_REAL:
    case KIND_BOOL:
      return static_cast<float>(a.real);
    case KIND_STRING: {
      const char* t = SharedString_Text(a.str);
      if (IsDigit(t[0]) || (t[0] == '-' && IsDigit(t[1]))) {
        BkValue number;
        NumericTextToValue(t, number);
        return ReadFloat(number, n);
      }
      break;
    }
    case KIND_STRUCT:
      if (IsInstance(a)) return static_cast<float>(Instance_GetId(a.obj));
      break;
    case KIND_INT32:
    case KIND_REF:
      return static_cast<float>(a.i32);
    case KIND_INT64:
      return static_cast<float>(a.i64);
    default:
      break;
  }
  ReportIncorrectType(n, a, "expecting a Number (BkGF)");
  return 0.0f;
}

int32_t ReadInt32(const BkValue& a, int n) {
  switch (BkValue_Kind(a)) {
    case KIND_REAL:
    case KIND_BOOL:
      // Through 64 bits, so 3000000000.0 keeps its low 32 bits instead of saturating.
      return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(Real_TruncateToInt64(a.real))));
    case KIND_STRING:
      if (IsDigit(SharedString_Text(a.str)[0])) {
        BkValue number;
        NumericTextToValue(SharedString_Text(a.str), number);
        return ReadInt32(number, n);
      }
      break;
    case KIND_STRUCT:
      if (IsInstance(a)) return Instance_GetId(a.obj);
      break;
    case KIND_INT32:
    case KIND_INT64:
    case KIND_REF:
      return a.i32;
    default:
      break;
  }
  ReportIncorrectType(n, a, "expecting a Number (BkGI32)");
  return 0;
}

uint32_t ReadUInt32(const BkValue& a, int n) {
  switch (BkValue_Kind(a)) {
    case KIND_REAL:
    case KIND_BOOL:
      // A negative value goes through int32, so -1.0 reads as 0xFFFFFFFF.
      if (a.real < 0) return static_cast<uint32_t>(Real_TruncateToInt32(a.real));
      return static_cast<uint32_t>(static_cast<uint64_t>(Real_TruncateToInt64(a.real)));
    case KIND_STRING:
      if (IsDigit(SharedString_Text(a.str)[0])) {
        BkValue number;
        NumericTextToValue(SharedString_Text(a.str), number);
        return ReadUInt32(number, n);
      }
      break;
    case KIND_STRUCT:
      if (IsInstance(a)) return static_cast<uint32_t>(Instance_GetId(a.obj));
      break;
    case KIND_INT32:
    case KIND_INT64:
    case KIND_REF:
      return static_cast<uint32_t>(a.i32);
    default:
      break;
  }
  ReportIncorrectType(n, a, "expecting a Number (BkGU32)");
  return 0;
}

int64_t ReadInt64(const BkValue& a, int n) {
  switch (BkValue_Kind(a)) {
    case KIND_REAL:
    case KIND_BOOL:
      return Real_TruncateToInt64(a.real);
    case KIND_STRING:
      if (IsDigit(SharedString_Text(a.str)[0])) {
        BkValue number;
        NumericTextToValue(SharedString_Text(a.str), number);
        return ReadInt64(number, n);
      }
      break;
    case KIND_STRUCT:
      if (IsInstance(a)) return Instance_GetId(a.obj);
      break;
    case KIND_INT32:
    case KIND_REF:
      return a.i32;
    case KIND_INT64:
      return a.i64;
    default:
      break;
  }
  ReportIncorrectType(n, a, "expecting a Number");
  return 0;
}

// A function index becomes a method value made by the builtin `method` (no self), in
// frame-arena memory that lives until the next loop turn. Null when there is no such
// builtin.
BkValue* WrapFunctionIndex(const BkValue& index, BkObjectBase* self, BkObjectBase* other) {
  int32_t methodIndex = -1;
  if (!Function_IndexFromName("method", &methodIndex)) return nullptr;
  const char* name = nullptr;
  BuiltinFunction method = nullptr;
  int32_t argumentCount = 0;
  Function_GetByIndex(methodIndex, &name, &method, &argumentCount);
  if (!method) return nullptr;
  BkValue callArgs[2];
  BkValue_SetUndefined(callArgs[0]);
  callArgs[1].flags = 0;
  BkValue_ConstructReal(callArgs[1], BkValue_ToInt32(index));
  BkValue* result = static_cast<BkValue*>(GCNursery_Alloc(sizeof(BkValue)));
  BkValue_SetUndefined(*result);
  method(*result, self, other, 2, callArgs);
  return result;
}

}  // namespace

double BkGR(BkValue* args, int n) { return ReadReal(args[n], n); }
float BkGF(BkValue* args, int n) { return ReadFloat(args[n], n); }
int32_t BkGI32(BkValue* args, int n) { return ReadInt32(args[n], n); }
uint32_t BkGU32(BkValue* args, int n) { return ReadUInt32(args[n], n); }
int64_t Arg_GetInt64(BkValue* args, int n) { return ReadInt64(args[n], n); }

bool BkGB(BkValue* args, int n) {
  const BkValue& a = args[n];
  switch (BkValue_Kind(a)) {
    case KIND_REAL:
      return a.real > 0.5;
    case KIND_BOOL:
      return a.real != 0.0;  // NaN counts as true
    case KIND_PTR:
    case KIND_STRUCT:
      return a.ptr != nullptr;
    case KIND_INT32:
    case KIND_REF:
      return a.i32 > 0;
    case KIND_INT64:
      return a.i64 > 0;
    case KIND_UNDEFINED:
      return false;
    default:
      ReportIncorrectType(n, a, "expecting a Boolean (BkGB)");
      return false;
  }
}

const char* BkGS(BkValue* args, int n) {
  const BkValue& a = args[n];
  switch (BkValue_Kind(a)) {
    case KIND_STRING:
      return SharedString_Text(a.str);
    case KIND_REAL:
    case KIND_ARRAY:
    case KIND_PTR:
    case KIND_UNDEFINED:
    case KIND_STRUCT:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF:
      return BkValue_TextInFrameArena(a);
    default:
      ReportIncorrectType(n, a, "expecting a String (BkGS)");
      return "";
  }
}

intptr_t Arg_GetPointer(BkValue* args, int n) {
  const BkValue& a = args[n];
  switch (BkValue_Kind(a)) {
    case KIND_REAL:
      return static_cast<intptr_t>(Real_TruncateToInt64(a.real));
    case KIND_PTR:
    case KIND_INT64:
      return static_cast<intptr_t>(a.i64);
    case KIND_INT32:
    case KIND_REF:
      return a.i32;
    default:
      ReportIncorrectType(n, a, "expecting a Number or Pointer");
      return -1;
  }
}

void* Arg_GetPointerStrict(BkValue* args, int n) {
  const BkValue& a = args[n];
  if (BkValue_Kind(a) == KIND_PTR) return a.ptr;
  ReportIncorrectType(n, a, "expecting a Pointer");
  return nullptr;
}

ValueArray* Arg_GetArray(BkValue* args, int n, bool forWriting) {
  const BkValue& a = args[n];
  // These two messages count the position from 0, unlike the others.
  if (BkValue_Kind(a) != KIND_ARRAY) {
    ShowRuntimeError("%s :: argument %d is not an array", CurrentBuiltin_Name(), n);
    return nullptr;
  }
  if (forWriting && a.arr && (a.arr->flags & ARRAY_FLAG_IMMUTABLE)) {
    ShowRuntimeError("%s :: argument %d cannot be an immutable array", CurrentBuiltin_Name(), n);
    return nullptr;
  }
  return a.arr;
}

BkObjectBase* Arg_GetStruct(BkValue* args, int n) {
  const BkValue& a = args[n];
  if (BkValue_Kind(a) != KIND_STRUCT) {
    ShowRuntimeError("%s argument %d incorrect type (%s) needs to be a struct", CurrentBuiltin_Name(), n + 1,
                     BkValue_KindName(a));
    return nullptr;
  }
  if (Object_IsInstance(a.obj)) {
    ShowRuntimeError("%s argument %d cannot be an instance", CurrentBuiltin_Name(), n + 1);
    return nullptr;
  }
  return a.obj;
}

BkValue* Arg_GetCallable(BkValue* args, int n, BkObjectBase* self, BkObjectBase* other) {
  BkValue& a = args[n];
  if (BkValue_Kind(a) == KIND_STRUCT && Object_IsMethod(a.obj)) return &a;
  if (BkValue_IsMethodOrFunction(a)) {
    if (BkValue* method = WrapFunctionIndex(a, self, other)) return method;
  }
  ShowRuntimeError("%s :: argument %d is neither a method or a function", CurrentBuiltin_Name(), n);
  return nullptr;
}

int32_t Arg_GetRefIndex(BkValue* args, int n, int32_t typeId, bool quiet) {
  const BkValue& a = args[n];
  const char* found;
  switch (BkValue_Kind(a)) {
    case KIND_REF:
      if (BkValue_RefType(a) == typeId) return BkValue_RefIndex(a);
      found = RefType_GetName(BkValue_RefType(a));
      break;
    case KIND_UNDEFINED:
    case KIND_STRUCT:
      found = BkValue_KindName(a);
      break;
    default:
      // Plain numbers still name resources in older code.
      return BkGI32(args, n);
  }
  if (!quiet)
    ShowRuntimeError("%s argument %d incorrect type (%s) expecting a %s", CurrentBuiltin_Name(), n + 1, found,
                     RefType_GetName(typeId));
  return -1;
}

int32_t Arg_GetRef(BkValue* args, int n, int32_t typeId, int32_t count, void* const* table, bool quiet,
                   bool quietTypeCheck) {
  const int32_t index = Arg_GetRefIndex(args, n, typeId, quietTypeCheck);
  const bool valid = index >= 0 && index < count && (!table || table[index] != nullptr);
  if (!valid && !quiet)
    ShowRuntimeError("%s argument %d invalid reference to (%s) - requested %d max is %d", CurrentBuiltin_Name(), n + 1,
                     RefType_GetName(typeId), index, count);
  return index;
}

int32_t Arg_GetRefValidated(BkValue* args, int n, int32_t typeId, bool (*isValid)(int32_t), bool quiet,
                            bool quietTypeCheck) {
  const int32_t index = Arg_GetRefIndex(args, n, typeId, quietTypeCheck);
  if (!isValid(index) && !quiet)
    ShowRuntimeError("%s argument %d invalid reference to (%s) - requested %d", CurrentBuiltin_Name(), n + 1,
                     RefType_GetName(typeId), index);
  return index;
}

void RequireInstanceContext(BkObjectBase* self) {
  if (!Object_IsInstance(self)) ShowRuntimeError("%s() must be called in an instance context", CurrentBuiltin_Name());
}
