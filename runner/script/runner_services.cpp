// What the application lends the layers below it (see runner_services.h).
#include "runner/script/runner_services.h"

namespace {

constexpr float kDefaultDpi = 96.0f;

// Constant-initialised: the application's files lend their services during static
// initialisation.
constinit RunnerServices g_Services;

const std::string& EmptyText() {
  static const std::string* text = new std::string;
  return *text;
}

}  // namespace

RunnerServices& RunnerServices_Lend() { return g_Services; }

uint8_t RunnerGame_DebugOff() { return g_Services.headerDebugOff ? g_Services.headerDebugOff() : 1; }
const char* RunnerGame_ConfigName() { return g_Services.headerConfigName ? g_Services.headerConfigName() : "Default"; }
uint32_t RunnerGame_OptionFlags() { return g_Services.headerOptionFlags ? g_Services.headerOptionFlags() : 0; }

bool RunnerOptions_Wallpaper() { return g_Services.optionWallpaper && g_Services.optionWallpaper(); }
const char* RunnerOptions_GameFile() { return g_Services.optionGameFile ? g_Services.optionGameFile() : ""; }

size_t RunnerCommandLine_NextToken(size_t position, const char* line, std::string& token, bool& found) {
  if (g_Services.commandLineNextToken) return g_Services.commandLineNextToken(position, line, token, found);
  found = false;
  return position;
}

int32_t& RunnerProcess_ExitCode() {
  static int32_t exitCode = 0;
  return g_Services.exitCode ? g_Services.exitCode() : exitCode;
}

const std::string& RunnerProcess_ExecutablePath() {
  return g_Services.executablePath ? g_Services.executablePath() : EmptyText();
}

void RunnerWindow_PumpMessages() {
  if (g_Services.pumpMessages) g_Services.pumpMessages();
}
bool RunnerWindow_HasFocus() { return g_Services.windowHasFocus && g_Services.windowHasFocus(); }
int32_t RunnerWindow_ClientWidth() { return g_Services.windowClientWidth ? g_Services.windowClientWidth() : 0; }
int32_t RunnerWindow_ClientHeight() { return g_Services.windowClientHeight ? g_Services.windowClientHeight() : 0; }

void RunnerWindow_AppSurfaceRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  if (g_Services.appSurfaceRect) return g_Services.appSurfaceRect(left, top, right, bottom);
  *left = *top = *right = *bottom = 0;
}

float RunnerDisplay_DpiX() { return g_Services.displayDpiX ? g_Services.displayDpiX() : kDefaultDpi; }
float RunnerDisplay_DpiY() { return g_Services.displayDpiY ? g_Services.displayDpiY() : kDefaultDpi; }
