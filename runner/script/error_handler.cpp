// The runtime error handler and the script exception value.
#include "runner/script/error_handler.h"

#include <cstdio>
#include <string>
#include <thread>

#include "runner/script/call_stack.h"
#include "runner/script/err_stream_console.h"
#include "runner/script/runner_globals.h"
#include "runner/base/trace_frame.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/variables.h"
#include "runner/value/gc.h"
#include "runner/value/memory.h"
#include "runner/value/gc_classes.h"
#include "runner/value/object.h"
#include "runner/value/shared_string.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/value_holder.h"

namespace {

RuntimeErrorSettings g_Settings;
std::string g_LastErrorText;
RuntimeErrorObserver g_Observer = nullptr;
void* g_ObserverUser = nullptr;
ErrorPlaceProvider g_PlaceProvider = nullptr;
FatalErrorHooks g_FatalHooks;
bool g_FatalOccurred = false;
const std::thread::id g_MainThread = std::this_thread::get_id();

std::string Format(const char* format, auto... args) {
  const int n = snprintf(nullptr, 0, format, args...);
  std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
  snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

// Every runtime error reported below the script runtime comes here, to be thrown as a
// script exception or shown. Installed while the program starts, before any script runs.
void HandleReportedError(const char* text) { RuntimeError_Handle(text, false, g_Settings.reportOnly); }
[[maybe_unused]] const bool g_ReporterInstalled = (RuntimeError_SetReporter(HandleReportedError), true);

}  // namespace

RuntimeErrorSettings& RuntimeError_Settings() { return g_Settings; }
const std::string& RuntimeError_LastText() { return g_LastErrorText; }

void RuntimeError_SetObserver(RuntimeErrorObserver observer, void* user) {
  g_Observer = observer;
  g_ObserverUser = user;
}

void RuntimeError_SetPlaceProvider(ErrorPlaceProvider provider) { g_PlaceProvider = provider; }

void RuntimeError_Handle(const char* text, bool fatal, bool reportOnly) {
  const ErrorPlace place = g_PlaceProvider ? g_PlaceProvider() : ErrorPlace{};
  const std::string header = Format("%sERROR in action number %d\nof %s for object %s:\n%s", "", place.actionNumber,
                                    place.eventName, place.objectName, text);
  TErrStreamConsole report;
  report.Output("%s\n", header.c_str());
  const TraceFrame* innermost = g_CurrentTraceFrame;
  if (innermost) report.Output("at %s\n", innermost->name);

  if (!reportOnly && g_Settings.scriptTablesExist && std::this_thread::get_id() == g_MainThread) {
    int32_t frameCount = 0;
    char** frames = TraceFrames_StackTraceTexts(&frameCount);
    ValueHolder exception;
    BkZVKException::Create(exception.v, text, report.Text(), innermost ? innermost->name : "unknown",
                           innermost ? innermost->line : 0, frames, frameCount);
    TraceFrames_FreeTexts(frames, frameCount);
    throw BkZVKException(exception.v);
  }
  if (g_Settings.endGameOnError && !reportOnly) {
    RuntimeError_Fatal(report.Text());
    return;
  }
  (void)fatal;
  RuntimeError_Display(report.Text(), true);
}

void RuntimeError_Display(const char* text, bool /*flag*/) {
  g_LastErrorText = text;
  if (g_Observer) g_Observer(text, g_ObserverUser);
  if (!g_ErrorsSuppressed && g_Settings.showErrors && !g_Observer) DebugConsole_Get()->Output("ERROR!!! :: %s\n", text);
}

FatalErrorHooks& RuntimeError_FatalHooks() { return g_FatalHooks; }
bool RuntimeError_FatalOccurred() { return g_FatalOccurred; }
void RuntimeError_ResetFatal() { g_FatalOccurred = false; }

void RuntimeError_Fatal(const char* text) {
  // A second error while the first ends the game is neither shown nor logged.
  if (g_FatalOccurred) return;
  if (!text) text = "";
  if (g_Settings.showErrorForm && g_FatalHooks.showErrorForm) g_FatalHooks.showErrorForm(text);
  // The key or click that closed the form must not reach the game.
  if (g_FatalHooks.clearInput) g_FatalHooks.clearInput();
  g_LastErrorText = text;
  if (g_Observer) g_Observer(text, g_ObserverUser);
  if (!g_ErrorsSuppressed) ReleaseConsole_Get()->Output("ERROR!!! :: %s\n", text);
  ClassicGame_State().errorOccurred = true;
  g_FatalOccurred = true;
  if (g_FatalHooks.endGame) g_FatalHooks.endGame();
}
