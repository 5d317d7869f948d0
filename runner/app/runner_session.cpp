// The session API (see runner_session.h).
#include "runner/app/runner_session.h"

#include "runner/app/command_line.h"
#include "runner/app/frame_timing.h"
#include "runner/app/game_run.h"
#include "runner/app/runner_process.h"
#include "runner/os/os_video.h"

bool Runner_StartFromMemory(const uint8_t* bytes, size_t size, const RunnerSessionOptions& options) {
  if (GameRun_IsActive()) Runner_Shutdown();
  Runner_Process().exitCode = 0;
  // Every session starts from the default options, whatever the last one parsed.
  RunnerOptions_Global() = RunnerOptions{};
  OsVideo_ForceOffscreen(!options.onDisplay);
  StartUpSource source;
  source.bytes = bytes;
  source.size = size;
  // A session's window is a choice: without one, no video layer is started at all.
  StartUp_SetWindowWanted(options.window);
  // The session's options are one line of text, split by the runner's own rules.
  const CommandLineArguments arguments = CommandLine_Split(options.commandLine);
  const bool running = GameRun_Begin(options.commandLine ? &arguments : nullptr, source);
  FramePacing_Settings().sleepEnabled = options.paced;
  return running;
}

int64_t Runner_RunFrames(int64_t frames) {
  // "-headless" has no frame loop, in a session as in the executable.
  if (!GameRun_IsActive() || frames <= 0 || RunnerOptions_Global().headless) return 0;
  int64_t turns = 0;
  while (turns < frames && Runner_IsRunning()) {
    GameRun_LoopTurn();
    ++turns;
  }
  return turns;
}

bool Runner_SessionRunning() { return GameRun_IsActive() && Runner_IsRunning(); }

int Runner_Shutdown() {
  if (GameRun_IsActive()) {
    // A session that ends while its game still runs ends it as a quit would.
    Runner_SetRunning(false);
    GameRun_End();
  }
  StartUp_SetWindowWanted(true);
  OsVideo_ForceOffscreen(false);
  return Runner_Process().exitCode;
}
