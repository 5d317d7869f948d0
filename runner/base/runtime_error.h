// The entry every layer reports runtime errors and warnings through.
//
// Reporting lives below the value core because every layer reports; what a report then
// does (build a script exception and throw it, or show it) belongs to the script runtime,
// which installs its reporter at start. Until one is installed a report is only printed
// on the debug console.
#pragma once

// Reports a runtime error: formats (printf rules, truncated to 1024 bytes) and hands the
// text to the installed reporter, which either throws a catchable script exception
// (control does not come back) or shows the error and returns. While errors are
// suppressed it only sets the pending-error flag.
[[gnu::format(printf, 1, 2)]] void ShowRuntimeError(const char* format, ...);
void ShowRuntimeErrorText(const char* text);
// Prints "Warning! - <frame>(<line>) : <text>" on the debug console, or reports the text
// as an error while warnings count as errors.
[[gnu::format(printf, 1, 2)]] void ReportScriptWarning(const char* format, ...);

// Error suppression (the debugger's watch expressions, after the unhandled-exception
// handler ran) and the flag every suppressed report sets.
extern bool g_ErrorsSuppressed;
extern bool g_ErrorPending;
extern bool g_WarningsAsErrors;

// What a report does with its text; null restores printing on the debug console.
using RuntimeErrorReporter = void (*)(const char* text);
void RuntimeError_SetReporter(RuntimeErrorReporter reporter);
