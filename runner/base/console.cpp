// The consoles and where their lines go.
#include "runner/base/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kConsoleBufferSize = 4096;

ConsoleLogSettings g_LogSettings;

// Reduces "\r\n" and "\n\r" pairs to one "\n" (a lone "\r" stays) on the way to `out`.
void WriteReducingLineEnds(const char* text, FILE* out) {
  for (const char* p = text; *p; ++p) {
    if ((p[0] == '\r' && p[1] == '\n') || (p[0] == '\n' && p[1] == '\r')) {
      fputc('\n', out);
      ++p;
    } else {
      fputc(*p, out);
    }
  }
  fflush(out);
}

TConsole g_RunnerDebugConsole(1);
TConsole g_RunnerReleaseConsole(0);
TConsole g_TracingConsole(1);
DummyConsole g_DiscardingConsole;
tagIConsole* g_DebugConsole = &g_RunnerDebugConsole;
tagIConsole* g_ReleaseConsole = &g_RunnerReleaseConsole;
tagIConsole* g_RunnerTraceConsole = &g_DiscardingConsole;
tagIConsole* g_TraceConsole = g_RunnerTraceConsole;

void WriteFormatted(tagIConsole* console, const char* format, va_list args) {
  if (!format) return;
  char buffer[kConsoleBufferSize];
  vsnprintf(buffer, sizeof buffer, format, args);
  console->Write(buffer);
}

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

ConsoleLogSettings& Console_LogSettings() { return g_LogSettings; }

void TConsole::Write(const char* text) {
  if (!text) return;
  if (g_LogSettings.overlayCallback) g_LogSettings.overlayCallback(text);
  if (g_LogSettings.outputDebugString) fputs(text, stderr);
  const bool toFile = fileSelector_ ? g_LogSettings.writeDebugFile : g_LogSettings.writeReleaseFile;
  const std::string& name = fileSelector_ ? g_LogSettings.debugFile : g_LogSettings.releaseFile;
  if (toFile && !name.empty()) {
    if (FILE* file = fopen(name.c_str(), "a+")) {
      fprintf(file, "%s", text);
      fclose(file);
    }
  }
  WriteReducingLineEnds(text, stdout);
}

tagIConsole* DebugConsole_Get() { return g_DebugConsole; }

tagIConsole* DebugConsole_Set(tagIConsole* console) {
  tagIConsole* previous = g_DebugConsole;
  g_DebugConsole = console ? console : &g_RunnerDebugConsole;
  return previous;
}

tagIConsole* ReleaseConsole_Get() { return g_ReleaseConsole; }

tagIConsole* ReleaseConsole_Set(tagIConsole* console) {
  tagIConsole* previous = g_ReleaseConsole;
  g_ReleaseConsole = console ? console : &g_RunnerReleaseConsole;
  return previous;
}

tagIConsole* TraceConsole_Get() { return g_TraceConsole; }

tagIConsole* TraceConsole_Set(tagIConsole* console) {
  tagIConsole* previous = g_TraceConsole;
  g_TraceConsole = console ? console : g_RunnerTraceConsole;
  return previous;
}

void TraceConsole_SetEnabled(bool enabled) {
  tagIConsole* next = enabled ? static_cast<tagIConsole*>(&g_TracingConsole) : &g_DiscardingConsole;
  // A console a test installed stays in place; only the runner's own is switched.
  if (g_TraceConsole == g_RunnerTraceConsole) g_TraceConsole = next;
  g_RunnerTraceConsole = next;
}

void ReleaseConsole_Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteFormatted(g_ReleaseConsole, format, args);
  va_end(args);
}

void TraceConsole_Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteFormatted(g_TraceConsole, format, args);
  va_end(args);
}

void DebugConsole_Printf(const char* format, ...) {
  char buffer[kConsoleBufferSize];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  g_DebugConsole->Write(buffer);
}
