// The error-text console: appends to a memory-manager block that grows by the size of
// each overflowing write plus 1024 bytes.
#include "runner/script/err_stream_console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runner/value/memory.h"

namespace {

constexpr uint32_t kInitialCapacity = 102400;
// One formatting buffer for every console; vsnprintf keeps at most 16383 characters.
constexpr size_t kFormatBufferSize = 16384;
char g_FormatBuffer[kFormatBufferSize];

}  // namespace

// Every error report makes one: the block is not cleared, only its text is emptied.
TErrStreamConsole::TErrStreamConsole()
    : capacity_(kInitialCapacity), text_(static_cast<char*>(ZV_ALLOC_UNZEROED(kInitialCapacity))) {
  text_[0] = '\0';
}

TErrStreamConsole::~TErrStreamConsole() { ZV_FREE(text_); }

int32_t TErrStreamConsole::Output(const char* format, ...) {
  if (!format) return Append("", 0);
  va_list args;
  va_start(args, format);
  const int n = vsnprintf(g_FormatBuffer, kFormatBufferSize, format, args);
  va_end(args);
  const int32_t length = n < 0 ? 0 : static_cast<int32_t>(strnlen(g_FormatBuffer, kFormatBufferSize - 1));
  return Append(g_FormatBuffer, length);
}

void TErrStreamConsole::Write(const char* text) {
  if (text) Append(text, static_cast<int32_t>(strlen(text)));
}

int32_t TErrStreamConsole::Append(const char* text, int32_t length) {
  const size_t current = strlen(text_);
  if (current + static_cast<size_t>(length) + 2 >= capacity_) {
    capacity_ += static_cast<uint32_t>(length) + 1024;
    text_ = static_cast<char*>(ZV_REALLOC(text_, capacity_));
  }
  memcpy(text_ + current, text, static_cast<size_t>(length));
  text_[current + static_cast<size_t>(length)] = '\0';
  return static_cast<int32_t>(current);
}
