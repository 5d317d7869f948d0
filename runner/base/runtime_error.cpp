// Runtime error and warning reports, handed to the reporter the script runtime installs.
#include "runner/base/runtime_error.h"

#include <cstdarg>
#include <cstdio>

#include "runner/base/console.h"
#include "runner/base/trace_frame.h"

bool g_ErrorsSuppressed = false;
bool g_ErrorPending = false;
bool g_WarningsAsErrors = false;

namespace {

constexpr size_t kReportBufferSize = 1024;

void PrintOnDebugConsole(const char* text) { DebugConsole_Printf("%s\n", text); }

// Constant-initialised, so a reporter installed during static initialisation stays.
RuntimeErrorReporter g_Reporter = nullptr;

void Report(const char* text) {
  RuntimeErrorReporter reporter = g_Reporter;
  (reporter ? reporter : PrintOnDebugConsole)(text);
}

}  // namespace

void RuntimeError_SetReporter(RuntimeErrorReporter reporter) { g_Reporter = reporter; }

void ShowRuntimeErrorText(const char* text) {
  if (g_ErrorsSuppressed) {
    g_ErrorPending = true;
    return;
  }
  Report(text);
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
  Report(buffer);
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
  DebugConsole_Get()->Output("Warning! - %s(%d) : %s\n", frame ? frame->name : "<unknown>", frame ? frame->line + 1 : 0, buffer);
}
