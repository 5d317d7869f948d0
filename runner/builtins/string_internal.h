// What the string builtin files share (not an interface for other subsystems): the
// growing output text and the ways a builtin sets its string result.
#pragma once

#include <cstdint>
#include <cstring>

#include "runner/builtins/string_utf8.h"
#include "runner/value/shared_string.h"
#include "runner/value/value.h"

// A growing output text. It is freed however the builtin ends: reading an argument's text
// may run a struct's toString, and callbacks may throw.
class StringBuilder {
 public:
  explicit StringBuilder(int64_t reserve = 0) { Reserve(reserve); }
  ~StringBuilder() { TextBuffer_Free(buffer_); }
  StringBuilder(const StringBuilder&) = delete;
  StringBuilder& operator=(const StringBuilder&) = delete;

  void Reserve(int64_t bytes) {
    if (bytes > 0) TextBuffer_Reserve(buffer_, static_cast<int32_t>(bytes));
  }
  void Append(const char* bytes, int64_t n) {
    if (n > 0) TextBuffer_Append(buffer_, bytes, static_cast<int32_t>(n));
  }
  void Append(const char* text) { Append(text, static_cast<int64_t>(std::strlen(text))); }
  // Bytes from `begin` up to (not including) `end`.
  void AppendRange(const char* begin, const char* end) { Append(begin, end - begin); }
  // Takes back the last byte appended.
  void DropLastByte() {
    if (buffer_.length > 0) buffer_.data[--buffer_.length] = '\0';
  }
  void PutCodePoint(uint32_t codePoint) {
    char bytes[4];
    Append(bytes, Utf8_EncodeCodePoint(bytes, codePoint));
  }

  const char* Text() const { return buffer_.data ? buffer_.data : ""; }
  int32_t Length() const { return buffer_.length; }
  TextBuffer& Buffer() { return buffer_; }

 private:
  TextBuffer buffer_;
};

// Makes `result` (released first) a new string holding a copy of n bytes.
inline void StringResult_Assign(BkValue& result, const char* bytes, int64_t n) {
  SharedString* record = SharedString_CreateFromBytes(bytes, static_cast<int32_t>(n));
  BkValue_Free(result);
  BkValue_ConstructStringRecord(result, record);
}
inline void StringResult_Assign(BkValue& result, const char* text) {
  StringResult_Assign(result, text, static_cast<int64_t>(std::strlen(text)));
}
inline void StringResult_Assign(BkValue& result, const StringBuilder& text) {
  StringResult_Assign(result, text.Text(), text.Length());
}
