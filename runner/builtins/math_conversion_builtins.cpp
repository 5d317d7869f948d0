// The comparison epsilon, the value conversions (real, bool, int64, ptr) and the
// character conversions (chr, ansi_char, ord).
#include <cmath>
#include <cstring>

#include "runner/builtins/math_builtins.h"
#include "runner/value/arguments.h"
#include "runner/value/convert.h"
#include "runner/value/operators.h"
#include "runner/value/value_holder.h"

namespace {

// An epsilon of exactly 0 would make every comparison exact; the smallest one kept is this.
constexpr double kSmallestEpsilon = 0.00000000001;

// The UTF-8 form of a code point, without refusing surrogates or values above 0x10FFFF:
// bits above 20 are dropped. Returns the byte count (0 for code point 0).
int EncodeUtf8(uint32_t c, char* out) {
  if (c == 0) return 0;
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | ((c >> 6) & 0x1F));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | ((c >> 12) & 0x0F));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | ((c >> 18) & 0x07));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

// The code point of the first sequence, decoded without validation: the lead byte alone
// decides the length. A sequence cut short by the end of the text stops there.
uint32_t DecodeFirstUtf8(const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const uint32_t lead = p[0];
  if (lead < 0x80) return lead;
  int continuation;
  uint32_t c;
  if ((lead & 0xF8) == 0xF0) {
    continuation = 3;
    c = lead & 0x07;
  } else if (lead & 0x20) {
    continuation = 2;
    c = lead & 0x0F;
  } else {
    continuation = 1;
    c = lead & 0x1F;
  }
  for (int i = 1; i <= continuation && p[i] != 0; ++i) c = (c << 6) | (p[i] & 0x3F);
  return c;
}

void AssignBytes(BkValue& result, const char* bytes, int count) {
  char text[5] = {};
  std::memcpy(text, bytes, static_cast<size_t>(count));
  BkValue_AssignCString(result, text);
}

}  // namespace

void F_math_get_epsilon(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  BkValue_AssignReal(result, g_CompareEpsilon);
}

void F_math_set_epsilon(BkValue&, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  const double e = BkGR(a.data(), 0);
  // Anything outside [0, 1), NaN included, is ignored without a report.
  if (!(e >= 0.0 && e < 1.0)) return;
  g_CompareEpsilon = e == 0.0 ? kSmallestEpsilon : e;
}

void F_real(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  if (BkValue_Kind(a[0]) == KIND_REAL) {
    BkValue_AssignReal(result, a[0].real);
    return;
  }
  BkValue_AssignReal(result, BkValue_ToReal(a[0]));
}

void F_bool(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignBool(result, BkValue_ToBool(a[0]));
}

void F_int64(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignInt64(result, BkValue_ToInt64(a[0]));
}

void F_ptr(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  const int64_t address = BkValue_ToPointer(a[0]);
  BkValue_Free(result);
  result.flags = 0;
  BkValue_ConstructPtr(result, reinterpret_cast<void*>(static_cast<intptr_t>(address)));
}

void F_chr(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  char bytes[4];
  const int count = EncodeUtf8(static_cast<uint32_t>(BkGI32(a.data(), 0)), bytes);
  AssignBytes(result, bytes, count);
}

void F_ansi_char(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  // One byte, not UTF-8 encoded: 233 gives the single byte 0xE9.
  const char byte = static_cast<char>(static_cast<uint8_t>(BkGI32(a.data(), 0)));
  AssignBytes(result, &byte, byte == 0 ? 0 : 1);
}

void F_ord(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, DecodeFirstUtf8(BkGS(a.data(), 0)));
}
