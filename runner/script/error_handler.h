// The runtime error handler: turns an error text into a report with the script call
// stack, then throws it as a script exception or shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>  // compiled.cpp uses std::vector through this header

#include "runner/value/value.h"
#include "runner/value/zvk_exception.h"

struct RuntimeErrorSettings {
  bool reportOnly = false;         // show instead of throwing
  bool showErrors = true;          // print shown reports on the console
  bool scriptTablesExist = false;  // errors are thrown only once the game's code is linked
  // A running game ends on an error it cannot throw (RuntimeError_Fatal); tools and
  // tests that only show errors leave it off.
  bool endGameOnError = false;
  bool showErrorForm = true;       // "-headless" and "-noerrors" turn the form off
};
RuntimeErrorSettings& RuntimeError_Settings();

// Builds the report and either throws a BkZVKException or shows it.
void RuntimeError_Handle(const char* text, bool fatal, bool reportOnly);
// Shows a runtime error text and keeps it as the last error text.
void RuntimeError_Display(const char* text, bool flag);
const std::string& RuntimeError_LastText();

// The end of a game after an error: unless one is already being handled, shows the error
// form, clears input, keeps the text as the last error, prints "ERROR!!! :: %s\n" on the
// release console (unless errors are suppressed), sets error_occurred and calls the
// game-end hook (the runner stores the error's room-change request and asks to quit).
void RuntimeError_Fatal(const char* text);
// Whether a fatal error has been handled in this run; a new run clears it.
bool RuntimeError_FatalOccurred();
void RuntimeError_ResetFatal();
// What the runner lends the fatal path: the error form and the end of the game. Null
// hooks are skipped.
struct FatalErrorHooks {
  void (*showErrorForm)(const char* text) = nullptr;
  void (*clearInput)() = nullptr;
  void (*endGame)() = nullptr;
  // Records what the process returns once the ended game has shut down.
  void (*setExitCode)(int code) = nullptr;
};
FatalErrorHooks& RuntimeError_FatalHooks();

// A hook that sees every report that is shown rather than thrown; tests collect them.
using RuntimeErrorObserver = void (*)(const char* text, void* user);
void RuntimeError_SetObserver(RuntimeErrorObserver observer, void* user);

// Where the error happened, for the headline; the event system installs a provider.
struct ErrorPlace {
  int eventType = 0;
  const char* eventName = "";
  const char* objectName = "<undefined>";
  int actionNumber = 1;
};
using ErrorPlaceProvider = ErrorPlace (*)();
void RuntimeError_SetPlaceProvider(ErrorPlaceProvider provider);
