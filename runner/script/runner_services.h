// What the application lends the layers below it: the loaded game's header, the command
// line's options, the process record, the window and the display.
//
// The application stands on top of every layer, so the builtins and extensions reach its
// services only through these. It lends them when it starts: each file of the application
// that owns a service registers it during static initialisation, and the application is
// linked whole, so every program that has an application has them. Until then each
// service answers as a run without game data, options or a window does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct RunnerServices {
  // The loaded game data's header.
  uint8_t (*headerDebugOff)() = nullptr;           // 0 turns the debug features on
  const char* (*headerConfigName)() = nullptr;
  uint32_t (*headerOptionFlags)() = nullptr;
  // The command line's options and its tokenizer.
  bool (*optionWallpaper)() = nullptr;
  const char* (*optionGameFile)() = nullptr;
  size_t (*commandLineNextToken)(size_t position, const char* line, std::string& token, bool& found) = nullptr;
  // The process.
  int32_t& (*exitCode)() = nullptr;
  const std::string& (*executablePath)() = nullptr;
  // The window and the display.
  void (*pumpMessages)() = nullptr;
  bool (*windowHasFocus)() = nullptr;
  int32_t (*windowClientWidth)() = nullptr;
  int32_t (*windowClientHeight)() = nullptr;
  void (*appSurfaceRect)(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) = nullptr;
  float (*displayDpiX)() = nullptr;
  float (*displayDpiY)() = nullptr;
};

// The services as lent so far; the application's files fill in their own.
RunnerServices& RunnerServices_Lend();

// ---- The services, with the answers of a run that has none ------------------------------
uint8_t RunnerGame_DebugOff();            // 1
const char* RunnerGame_ConfigName();      // "Default"
uint32_t RunnerGame_OptionFlags();        // 0
bool RunnerOptions_Wallpaper();           // false
const char* RunnerOptions_GameFile();     // ""
// The next token of a command line from `position` (found false at its end); without the
// application: none.
size_t RunnerCommandLine_NextToken(size_t position, const char* line, std::string& token, bool& found);
int32_t& RunnerProcess_ExitCode();        // a process-wide 0 of its own
const std::string& RunnerProcess_ExecutablePath();  // ""
void RunnerWindow_PumpMessages();         // nothing
bool RunnerWindow_HasFocus();             // false
int32_t RunnerWindow_ClientWidth();       // 0
int32_t RunnerWindow_ClientHeight();      // 0
void RunnerWindow_AppSurfaceRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);  // all 0
float RunnerDisplay_DpiX();               // 96
float RunnerDisplay_DpiY();               // 96
