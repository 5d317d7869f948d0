// The consoles: the console output interface, the debug, release and trace consoles,
// and where console lines go besides standard output.
#pragma once

#include <cstdint>
#include <string>

// ---- Debug console ----------------------------------------------------------------------
// The console output interface: the debug console, the discarding console and the
// error-report console all implement it.
struct tagIConsole {
  virtual ~tagIConsole() = default;
  virtual bool IsOpen() { return true; }
  [[gnu::format(printf, 2, 3)]] void Output(const char* format, ...);
  virtual void Write(const char* text) = 0;
};

// The runner's debug console. Tests may swap it for one that records.
tagIConsole* DebugConsole_Get();
tagIConsole* DebugConsole_Set(tagIConsole* console);
[[gnu::format(printf, 1, 2)]] void DebugConsole_Printf(const char* format, ...);

// ---- Runner consoles --------------------------------------------------------------------
// Where console lines go besides standard output: the log files named on the command line
// ("-output" for the release console, "-debugoutput" for the debug console), the
// debugging-output switch and the debug overlay's log window.
struct ConsoleLogSettings {
  bool writeReleaseFile = false;
  std::string releaseFile;
  bool writeDebugFile = false;
  std::string debugFile;
  bool outputDebugString = false;               // also copies each text to standard error
  void (*overlayCallback)(const char*) = nullptr;  // the overlay's log window
};
ConsoleLogSettings& Console_LogSettings();

// The runner's own console: each text goes to the overlay, the debugging output, its log
// file (selector 1 the debug file, 0 the release file; opened, appended and closed per
// text so a crash loses nothing) and standard output with "\r\n" and "\n\r" pairs reduced
// to "\n".
class TConsole final : public tagIConsole {
 public:
  explicit TConsole(uint8_t fileSelector) : fileSelector_(fileSelector) {}
  void Write(const char* text) override;

 private:
  uint8_t fileSelector_;
};

// A console that takes output and drops it.
class DummyConsole final : public tagIConsole {
 public:
  void Write(const char*) override {}
};

// The release console (start-up steps, game end, fatal errors) and the trace console
// (start-up and data-loading steps), which discards unless tracing is on ("-debugoutput").
// Tests may swap either for one that records; null restores the runner's own.
tagIConsole* ReleaseConsole_Get();
tagIConsole* ReleaseConsole_Set(tagIConsole* console);
tagIConsole* TraceConsole_Get();
tagIConsole* TraceConsole_Set(tagIConsole* console);
// Switches the runner's trace console between discarding and writing like the debug console.
void TraceConsole_SetEnabled(bool enabled);
[[gnu::format(printf, 1, 2)]] void ReleaseConsole_Printf(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void TraceConsole_Printf(const char* format, ...);
