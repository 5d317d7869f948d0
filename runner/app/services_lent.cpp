// What the application lends the layers below it, which cannot call up to it: the
// loaded game's header (runtime services, instances and rooms), the command line's
// options, the process record, the window and the display (builtins, extensions), and
// the frame count (rooms).
//
// Lent during static initialisation. The application library is linked whole (see
// CMakeLists.txt), so every program that has the application has these before main.
#include "runner/app/command_line.h"
#include "runner/app/display.h"
#include "runner/app/frame_timing.h"
#include "runner/app/game_data.h"
#include "runner/app/process_paths.h"
#include "runner/app/runner_process.h"
#include "runner/app/window.h"
#include "runner/instance/loaded_game.h"
#include "runner/script/runner_globals.h"
#include "runner/script/runner_services.h"

namespace {

bool LendRunnerServices() {
  RunnerServices& services = RunnerServices_Lend();
  services.headerDebugOff = [] { return GameData_Header().debugOff; };
  services.headerConfigName = [] { return GameData_Header().configName; };
  services.headerOptionFlags = [] { return GameData_Header().optionFlags; };
  services.optionWallpaper = [] { return RunnerOptions_Global().wallpaper; };
  services.optionGameFile = [] { return RunnerOptions_Global().gameFile.c_str(); };
  services.commandLineNextToken = CommandLine_NextToken;
  services.exitCode = []() -> int32_t& { return Runner_Process().exitCode; };
  services.executablePath = Runner_ExecutablePath;
  services.pumpMessages = Window_PumpMessages;
  services.windowHasFocus = Window_HasFocus;
  services.windowClientWidth = Window_GetClientWidth;
  services.windowClientHeight = Window_GetClientHeight;
  services.appSurfaceRect = Window_GetAppSurfaceRect;
  services.displayDpiX = Display_GetDpiX;
  services.displayDpiY = Display_GetDpiY;
  return true;
}

[[maybe_unused]] const bool g_RunnerServicesLent = LendRunnerServices();
// Instances and rooms read the header's format and usage flags.
[[maybe_unused]] const bool g_HeaderLent = LoadedGame_Lend(GameData_Format, [] { return GameData_Header().usageFlags; });
// Rooms date their dead instances by the frame count.
[[maybe_unused]] const bool g_FrameCountLent = Frame_SetTotalCountSource([]() -> int64_t { return FramePacing_State().totalFrames; });

}  // namespace
