// The script exception as a native exception.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "runner/value/value.h"

// A script exception, thrown through compiled code by value and caught by reference.
// Its one payload is the thrown value; trace frames unwind with it (they are RAII in
// compiled code), so a script's try, or the frame loop, can catch it. The catch site
// takes the value over (zvk::ScriptCatch leaves it undefined here).
class BkZVKException : public std::exception {
 public:
  BkValue value;
  // The text of the thrown value (the report, for a runtime error), for native handlers.
  const char* what() const noexcept override { return text_.c_str(); }

  // Takes a counted copy of the thrown value.
  explicit BkZVKException(const BkValue& thrown);
  BkZVKException(const BkZVKException& other);
  BkZVKException& operator=(const BkZVKException&) = delete;
  ~BkZVKException();

  // Builds the exception struct (class "BkZVKException", a fresh prototype of class
  // "[[BkZVKException]]" carrying "toString") into `result`, which is released first:
  // members message, longMessage, script (null texts give empty strings), line, and
  // stacktrace, an array of the frame texts, innermost first. The frame texts are
  // memory-manager blocks: Create frees each one and clears its entry.
  static void Create(BkValue& result, const char* message, const char* longMessage, const char* script, int32_t line,
                     char** frames, int32_t frameCount);

 private:
  std::string text_;
};
