// TErrStreamConsole: a console that collects what is written to it into one growing
// text, for building error reports (the runtime error handler and the uncaught-exception
// handler each build theirs in one and drop it when the report is done).
#pragma once

#include <cstdint>

#include "runner/base/console.h"

class TErrStreamConsole final : public tagIConsole {
 public:
  // Capacity 102400 bytes with an empty text.
  TErrStreamConsole();
  ~TErrStreamConsole() override;
  TErrStreamConsole(const TErrStreamConsole&) = delete;
  TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;

  bool IsOpen() override { return true; }
  // Appends the formatted text (at most 16383 characters per call) and returns the
  // position where it was appended. Formatting goes through one buffer that every
  // console shares: main thread only.
  [[gnu::format(printf, 2, 3)]] int32_t Output(const char* format, ...);
  // Text written through the console interface is appended unchanged.
  void Write(const char* text) override;

  const char* Text() const { return text_; }
  uint32_t Capacity() const { return capacity_; }

 private:
  int32_t Append(const char* text, int32_t length);

  uint32_t capacity_;
  char* text_;
};
