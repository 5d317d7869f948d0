// Characters and bytes of a text by position: lengths, reading one character or byte,
// copying, deleting and inserting. Positions are 1-based; one below 1 counts as 1.
// Character positions are reached by stepping from the start, so a position far past
// the end costs no more than the text's length.
#include <algorithm>
#include <cstring>
#include <string>

#include "runner/builtins/string_builtins.h"
#include "runner/builtins/string_internal.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

// Characters (or bytes) before a 1-based position: a position below 1 counts as 1.
int64_t ZeroBased(int32_t position) { return std::max<int64_t>(position, 1) - 1; }

}  // namespace

void F_string_length(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, Utf8_Length(BkGS(a.data(), 0)));
}

void F_string_byte_length(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, static_cast<double>(std::strlen(BkGS(a.data(), 0))));
}

void F_string_byte_at(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  const auto bytes = static_cast<int64_t>(std::strlen(text));
  const int64_t at = std::min(ZeroBased(BkGI32(a.data(), 1)), bytes - 1);
  // An empty text has no last byte to fall back on: its terminator, 0, is the answer.
  BkValue_AssignReal(result, at < 0 ? 0.0 : static_cast<unsigned char>(text[at]));
}

void F_string_set_byte_at(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<3> a(argc, args);
  std::string copy = BkGS(a.data(), 0);
  const int64_t at = static_cast<int64_t>(BkGI32(a.data(), 1)) - 1;
  const int32_t byte = BkGI32(a.data(), 2);
  if (at < 0 || at >= static_cast<int64_t>(copy.size())) {
    StringResult_Assign(result, copy.c_str(), static_cast<int64_t>(copy.size()));
    ShowRuntimeError("string_set_byte_at : index beyond end of string");
    return;
  }
  copy[static_cast<size_t>(at)] = static_cast<char>(byte & 0xFF);
  // A zero byte ends the text there.
  StringResult_Assign(result, copy.c_str());
}

void F_string_char_at(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  const char* at = Utf8_Skip(text, ZeroBased(BkGI32(a.data(), 1)));
  StringResult_Assign(result, at, Utf8_CharLength(at));
}

void F_string_ord_at(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  const int64_t before = ZeroBased(BkGI32(a.data(), 1));
  int64_t skipped = 0;
  const char* at = Utf8_Skip(text, before, &skipped);
  // One past the last character reads the terminator (0); further out there is nothing.
  BkValue_AssignReal(result, skipped < before ? -1.0 : static_cast<double>(Utf8_PeekCodePoint(at)));
}

void F_string_copy(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<3> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  const int64_t before = ZeroBased(BkGI32(a.data(), 1));
  const int32_t count = BkGI32(a.data(), 2);
  const char* begin = Utf8_Skip(text, before);
  const char* end = Utf8_Skip(begin, std::max(count, 0));
  StringResult_Assign(result, begin, end - begin);
}

void F_string_delete(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<3> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  const int32_t position = BkGI32(a.data(), 1);
  const int64_t count = BkGI32(a.data(), 2);
  const int64_t length = Utf8_Length(text);
  // 0 is the first character too, and negative positions count from the end (-1 the last).
  const int64_t p = position > 0 ? static_cast<int64_t>(position) - 1 : position;
  if (p < -length || p >= length) {
    StringResult_Assign(result, text);
    ReportScriptWarning("string_delete :: index is not within the string bounds.\n");
    return;
  }
  const int64_t start = p >= 0 ? std::min(p, length - 1) : std::max(p + length, int64_t{0});
  // A negative count deletes the characters that end at the start, going backwards.
  const int64_t deleted = count >= 0 ? std::min(count, length - start) : std::min(-count, start + 1);
  const int64_t first = count >= 0 ? start : start - deleted + 1;
  const char* cut = Utf8_Skip(text, first);
  const char* resume = Utf8_Skip(cut, deleted);
  StringBuilder out(static_cast<int64_t>(std::strlen(text)));
  out.AppendRange(text, cut);
  out.Append(resume);
  StringResult_Assign(result, out);
}

void F_string_insert(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<3> a(argc, args);
  const char* inserted = BkGS(a.data(), 0);
  const char* text = BkGS(a.data(), 1);
  const char* at = Utf8_Skip(text, ZeroBased(BkGI32(a.data(), 2)));
  StringBuilder out(static_cast<int64_t>(std::strlen(inserted) + std::strlen(text)));
  out.AppendRange(text, at);
  out.Append(inserted);
  out.Append(at);
  StringResult_Assign(result, out);
}
