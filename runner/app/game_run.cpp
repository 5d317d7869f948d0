// The parts of a game run (see game_run.h).
#include "runner/app/game_run.h"

#include <cstdio>
#include "runner/base/timing.h"
#include "runner/app/command_line.h"
#include "runner/app/frame_timing.h"
#include "runner/app/main_loop.h"
#include "runner/app/main_thread.h"
#include "runner/app/process_paths.h"
#include "runner/app/room_change.h"
#include "runner/app/runner_process.h"
#include "runner/room/high_score.h"
#include "runner/input/input_state.h"
#include "runner/instance/lifecycle.h"
#include "runner/os/os_events.h"
#include "runner/os/os_window.h"
#include "runner/render/device.h"
#include "runner/render/graphics_core.h"
#include "runner/render/present.h"
#include "runner/script/calls.h"
#include "runner/script/error_handler.h"

namespace {

bool g_Active = false;
int64_t g_FramesRun = 0;

// The end of the frame: presented when it was drawn (no room change pending, drawing
// on). A window without a graphics device only shows the window's colour.
void PresentFrame() {
  const bool present = !RoomChange_IsPending() && FrameLoop_State().drawEnabled;
  if (Graphics_DeviceReady()) {
    Graphics_EndFrame(present);
    return;
  }
  if (present) OsWindow_ClearAndPresent(FrameLoop_State().clearColour);
}

// Only a present that really blocks for a vertical blank may pace the frame.
bool PresentWaitsForVblank() {
  return Graphics_DeviceReady() ? SwapChain_PresentWaitsForVblank() : OsWindow_PresentWaitsForVblank();
}

void InstallFrameHooks() {
  FramePacingHooks& hooks = FramePacing_Hooks();
  hooks.isRunning = Runner_IsRunning;
  hooks.runFrame = Run_Frame;
  hooks.present = PresentFrame;
  hooks.dispatchRoomChange = Run_DispatchRoomChange;
  hooks.presentWaitsForVblank = PresentWaitsForVblank;
}

// What the platform needs before the start-up: the clock and the frame statistics.
void Platform_Init() {
  Timing_Init();
  FramePacing_Reset();
  InstallFrameHooks();
  // A room change and a fatal error both leave no key or button held.
  RoomChange_Hooks().clearInput = Input_ClearAll;
  RuntimeError_FatalHooks().clearInput = Input_ClearAll;
  HighScore_Reset();
}

// One paced frame and the room change after it. Script exceptions that event code did
// not catch are handled where the events run; what remains reaches here from code the
// frame loop runs outside any event (the collision pass, room creation code, the room
// change itself). Such an error ends the game as any uncaught error does: the error
// form, the orderly end of the game and the exit code, never the end of the process.
void RunPacedFrame() {
  try {
    TimingWait();
    return;
  } catch (const BkZVKException& exception) {
    HandleUncaughtScriptException(exception.value);
  } catch (const std::exception& failure) {
    // A failure of the runner itself (an allocation, a container limit) cannot be
    // caught by the game either: it ends the game the same way.
    RuntimeError_Fatal(failure.what());
    Runner_Process().exitCode = 1;
  }
  // The error stored its end-of-game request; the frame that would have dispatched it
  // was cut short, so it is dispatched here and no further frame runs.
  const int32_t request = RoomChange_Request();
  if (request == ROOM_REQUEST_ABORT_GAME || request == ROOM_REQUEST_END_GAME) Run_DispatchRoomChange();
}

}  // namespace

bool GameRun_Begin(const CommandLineArguments* arguments, const StartUpSource& source) {
  RunnerProcess& process = Runner_Process();
  RunnerOptions& options = RunnerOptions_Global();
  StartUp_MarkMainThread();
  process.running = false;
  process.quitSeen = false;
  options.restart = false;
  const std::string besideExecutable = Runner_DefaultGameFile();
  options.gameFileBesideExecutable = !besideExecutable.empty();
  options.gameFile = besideExecutable;
  if (arguments)
    CommandLine_ParseArguments(options, *arguments);
  else
    CommandLine_Parse(options, nullptr);
  if (!options.refusal.empty()) {
    std::fprintf(stderr, "%s\n", options.refusal.c_str());
    process.exitCode = kExitCodeBadCommandLine;
    return false;
  }
  options.gameFile = Runner_AbsolutePath(options.gameFile);
  process.gameFileName = options.gameFile;
  RunnerOptions_Apply(options);
  Platform_Init();
  // A quit asked for after the last run ended (or before any) does not end this one.
  OsEvents_Pump();
  StartUp_SetSource(source);
  g_Active = true;
  g_FramesRun = 0;
  StartUp_Run();
  return process.running;
}

void GameRun_LoopTurn() {
  RunPacedFrame();
  ++g_FramesRun;
  if (IsMainThread()) Window_PumpMessages();
  // "-frames": the game ends as a game_end would, after the frame that reached the limit.
  const int32_t limit = RunnerOptions_Global().frameLimit;
  if (limit > 0 && g_FramesRun >= limit && Runner_IsRunning()) Runner_SetRunning(false);
}

int64_t GameRun_Loop(int64_t maxFrames) {
  int64_t turns = 0;
  while (Runner_IsRunning() && !RunnerOptions_Global().headless && (maxFrames <= 0 || turns < maxFrames)) {
    GameRun_LoopTurn();
    ++turns;
  }
  return turns;
}

bool GameRun_End() {
  if (!g_Active) return false;
  // A game that stopped (ended, quit, failed to start) gets its end of game; a headless
  // run is still flagged running and goes straight to the teardown.
  if (!Runner_IsRunning() && StartUp_CoreStarted()) Run_EndGame();
  Runner_PostLoopCleanup();
  Runner_Teardown();
  g_Active = false;
  Runner_SetRunning(false);
  RuntimeError_Settings().endGameOnError = false;
  return CommandLine_PrepareNextRun(RunnerOptions_Global());
}

bool GameRun_IsActive() { return g_Active; }
