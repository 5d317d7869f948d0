// Searching a text: positions of a search text from the front and from the back,
// occurrence counts, and prefix and suffix tests. Matches start only at character starts
// and compare bytes; positions in the results are 1-based character positions.
#include <algorithm>
#include <cstring>

#include "runner/builtins/string_builtins.h"
#include "runner/builtins/string_internal.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

// A search text and its byte length.
struct Needle {
  const char* text;
  size_t length;
  explicit Needle(const char* t) : text(t), length(std::strlen(t)) {}
  // Whether it begins at p, with `end` the terminator of the text searched.
  bool At(const char* p, const char* end) const {
    return static_cast<size_t>(end - p) >= length && std::memcmp(p, text, length) == 0;
  }
};

// From character start p (position k) forwards: the position of the first match, or 0.
// An empty needle matches at p, even at the terminator.
double FindForward(const Needle& needle, const char* p, const char* end, int64_t k) {
  while (static_cast<size_t>(end - p) >= needle.length) {
    if (needle.At(p, end)) return static_cast<double>(k);
    p = Utf8_Next(p);
    ++k;
  }
  return 0.0;
}

// From character start p (position k) backwards to the first character: the position of
// the first match, or 0.
double FindBackward(const Needle& needle, const char* text, const char* p, const char* end, int64_t k) {
  for (; k >= 1; --k) {
    if (needle.At(p, end)) return static_cast<double>(k);
    if (p == text) break;
    p = Utf8_Previous(text, p);
  }
  return 0.0;
}

}  // namespace

void F_string_pos(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const Needle needle(BkGS(a.data(), 0));
  const char* text = BkGS(a.data(), 1);
  BkValue_AssignReal(result, FindForward(needle, text, text + std::strlen(text), 1));
}

void F_string_pos_ext(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<3> a(argc, args);
  const Needle needle(BkGS(a.data(), 0));
  const char* text = BkGS(a.data(), 1);
  const int32_t start = BkGI32(a.data(), 2);
  if (start < 0) {
    BkValue_AssignReal(result, 0);
    return;
  }
  // The count starts at the position asked for, even when the text ends before it.
  const char* from = Utf8_Skip(text, std::max(start - 1, 0));
  BkValue_AssignReal(result, FindForward(needle, from, text + std::strlen(text), std::max(start, 1)));
}

void F_string_last_pos(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const Needle needle(BkGS(a.data(), 0));
  const char* text = BkGS(a.data(), 1);
  const char* end = text + std::strlen(text);
  if (end == text || static_cast<size_t>(end - text) < needle.length) {
    BkValue_AssignReal(result, 0);
    return;
  }
  BkValue_AssignReal(result, FindBackward(needle, text, Utf8_Previous(text, end), end, Utf8_Length(text)));
}

void F_string_last_pos_ext(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<3> a(argc, args);
  const Needle needle(BkGS(a.data(), 0));
  const char* text = BkGS(a.data(), 1);
  const int32_t start = BkGI32(a.data(), 2);
  const char* end = text + std::strlen(text);
  const int32_t length = Utf8_Length(text);
  if (start < 0 || static_cast<size_t>(end - text) < needle.length || length == 0) {
    BkValue_AssignReal(result, 0);
    return;
  }
  const int32_t from = std::min(std::max(start, 1), length);
  BkValue_AssignReal(result, FindBackward(needle, text, Utf8_Skip(text, from - 1), end, from));
}

void F_string_count(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const Needle needle(BkGS(a.data(), 0));
  const char* text = BkGS(a.data(), 1);
  const char* end = text + std::strlen(text);
  // Every character start is tried, so occurrences may overlap ("aa" is in "aaaa" 3 times).
  int64_t count = 0;
  for (const char* p = text; *p && static_cast<size_t>(end - p) >= needle.length; p = Utf8_Next(p))
    if (needle.At(p, end)) ++count;
  BkValue_AssignReal(result, static_cast<double>(count));
}

void F_string_starts_with(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  const Needle prefix(BkGS(a.data(), 1));
  BkValue_AssignBool(result, prefix.At(text, text + std::strlen(text)));
}

void F_string_ends_with(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  const Needle suffix(BkGS(a.data(), 1));
  const size_t length = std::strlen(text);
  BkValue_AssignBool(result, length >= suffix.length && suffix.At(text + length - suffix.length, text + length));
}
