// Consoles that keep what they are given, for tests that check what was written.
#pragma once

#include <string>

#include "runner/base/console.h"

// Keeps the text; the test installs it wherever it listens (the debug, error or release
// console) and puts the previous one back.
struct ConsoleText final : tagIConsole {
  std::string text;
  void Write(const char* t) override { text += t; }
  bool Has(const std::string& part) const { return text.find(part) != std::string::npos; }
};

// Keeps what the debug console is given while it lives, then puts the previous debug
// console back.
struct DebugConsoleRecorder final : tagIConsole {
  std::string text;
  tagIConsole* previous = DebugConsole_Set(this);
  DebugConsoleRecorder() = default;
  DebugConsoleRecorder(const DebugConsoleRecorder&) = delete;
  DebugConsoleRecorder& operator=(const DebugConsoleRecorder&) = delete;
  ~DebugConsoleRecorder() override { DebugConsole_Set(previous); }
  void Write(const char* t) override { text += t; }
  bool Has(const std::string& part) const { return text.find(part) != std::string::npos; }
};

// Keeps what the release console is given while it lives, then puts the previous release
// console back.
struct ReleaseConsoleRecorder final : tagIConsole {
  std::string text;
  tagIConsole* previous = ReleaseConsole_Set(this);
  ReleaseConsoleRecorder() = default;
  ReleaseConsoleRecorder(const ReleaseConsoleRecorder&) = delete;
  ReleaseConsoleRecorder& operator=(const ReleaseConsoleRecorder&) = delete;
  ~ReleaseConsoleRecorder() override { ReleaseConsole_Set(previous); }
  void Write(const char* t) override { text += t; }
};
