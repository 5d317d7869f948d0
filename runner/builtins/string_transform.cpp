// Texts made character by character from another: case conversion, the letter and
// digit filters, repetition and the "#" line breaks of old scripts.
#include <cctype>
#include <cstring>
#include <cwctype>

#include "runner/builtins/string_builtins.h"
#include "runner/builtins/string_internal.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

// A string's length is held in 31 bits, and the last byte is the terminator's.
constexpr int64_t kMaxStringBytes = 0x7FFFFFFE;

// Case conversion maps the code points the C library (current locale) classifies, on
// 16-bit code units: larger code points stay as they are. Every character is decoded and
// encoded again.
void ConvertCase(BkValue& result, int argc, BkValue* args, bool toUpper) {
  FixedArguments<1> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  StringBuilder out(static_cast<int64_t>(std::strlen(text)));
  for (const char* p = text; *p;) {
    uint32_t c = Utf8_DecodeNext(&p);
    if (c <= 0xFFFF) {
      const auto wide = static_cast<wint_t>(c);
      if (toUpper && std::iswlower(wide)) c = static_cast<uint32_t>(std::towupper(wide));
      if (!toUpper && std::iswupper(wide)) c = static_cast<uint32_t>(std::towlower(wide));
    }
    out.PutCodePoint(c);
  }
  // A character that decodes to 0 (an overlong or cut-off sequence) ends the text there.
  StringResult_Assign(result, out.Text());
}

// Keeps, whole and in order, the characters whose first byte passes the test.
void Filter(BkValue& result, int argc, BkValue* args, int (*keep)(int)) {
  FixedArguments<1> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  StringBuilder out(static_cast<int64_t>(std::strlen(text)));
  for (const char* p = text; *p;) {
    const char* next = Utf8_Next(p);
    if (keep(static_cast<unsigned char>(*p))) out.AppendRange(p, next);
    p = next;
  }
  StringResult_Assign(result, out);
}

int IsAlpha(int c) { return std::isalpha(c); }
int IsDigit(int c) { return std::isdigit(c); }
int IsAlnum(int c) { return std::isalnum(c); }

}  // namespace

void F_string_lower(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  ConvertCase(result, argc, args, false);
}

void F_string_upper(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  ConvertCase(result, argc, args, true);
}

void F_string_letters(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  Filter(result, argc, args, IsAlpha);
}

void F_string_digits(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  Filter(result, argc, args, IsDigit);
}

void F_string_lettersdigits(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  Filter(result, argc, args, IsAlnum);
}

void F_string_repeat(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  const int64_t times = BkGI32(a.data(), 1);
  const auto length = static_cast<int64_t>(std::strlen(text));
  // A result too long for a string gives the empty string, as no repetition does.
  if (times <= 0 || length == 0 || length * times > kMaxStringBytes) {
    StringResult_Assign(result, "", 0);
    return;
  }
  StringBuilder out(length * times);
  for (int64_t i = 0; i < times; ++i) out.Append(text, length);
  StringResult_Assign(result, out);
}

void F_string_hash_to_newline(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  StringBuilder out(static_cast<int64_t>(std::strlen(text)) + 16);
  // A backslash marks the one character after it: a marked "#" stays a "#" and the
  // backslash goes.
  bool marked = false;
  for (const char* p = text; *p;) {
    const char* next = Utf8_Next(p);
    if (*p == '#') {
      if (marked) {
        out.DropLastByte();
        out.Append("#", 1);
      } else {
        out.Append("\r\n", 2);
      }
      marked = false;
    } else {
      out.AppendRange(p, next);
      marked = *p == '\\';
    }
    p = next;
  }
  StringResult_Assign(result, out);
}
