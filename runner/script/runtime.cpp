// Trace frames, error and warning reporting, and the debug console.
#include "runner/script/runtime.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runner/script/error_handler.h"

TraceFrame* g_CurrentTraceFrame = nullptr;
bool g_ErrorsSuppressed = false;
bool g_ErrorPending = false;
bool g_WarningsAsErrors = false;

namespace {

constexpr size_t kReportBufferSize = 1024;
constexpr size_t kConsoleBufferSize = 4096;

// The runner's console: standard output, with "\r\n" and "\n\r" pairs reduced to "\n".
struct StdoutConsole final : tagIConsole {
  void Write(const char* text) override {
    for (const char* p = text; *p; ++p) {
      if ((p[0] == '\r' && p[1] == '\n') || (p[0] == '\n' && p[1] == '\r')) {
        fputc('\n', stdout);
        ++p;
      } else {
        fputc(*p, stdout);
      }
    }
    fflush(stdout);
  }
};

StdoutConsole g_StdoutConsole;
tagIConsole* g_DebugConsole = &g_StdoutConsole;

}  // namespace

void tagIConsole::Output(const char* format, ...) {
  if (!format) return;
  char buffer[kConsoleBufferSize];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  Write(buffer);
}

tagIConsole* DebugConsole_Get() { return g_DebugConsole; }

tagIConsole* DebugConsole_Set(tagIConsole* console) {
  tagIConsole* previous = g_DebugConsole;
  g_DebugConsole = console ? console : &g_StdoutConsole;
  return previous;
}

void DebugConsole_Printf(const char* format, ...) {
  char buffer[kConsoleBufferSize];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  g_DebugConsole->Write(buffer);
}

void ShowRuntimeErrorText(const char* text) {
  if (g_ErrorsSuppressed) {
    g_ErrorPending = true;
    return;
  }
  RuntimeError_Handle(text, false, RuntimeError_Settings().reportOnly);
}

void ShowRuntimeError(const char* format, ...) {
  if (g_ErrorsSuppressed) {
    g_ErrorPending = true;
    return;
  }
  char buffer[kReportBufferSize];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  RuntimeError_Handle(buffer, false, RuntimeError_Settings().reportOnly);
}

void ReportScriptWarning(const char* format, ...) {
  char buffer[kReportBufferSize];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (g_WarningsAsErrors) {
    ShowRuntimeErrorText(buffer);
    return;
  }
  const TraceFrame* frame = g_CurrentTraceFrame;
  g_DebugConsole->Output("Warning! - %s(%d) : %s\n", frame ? frame->name : "<unknown>", frame ? frame->line + 1 : 0, buffer);
}
