// Runner_Main: the process entry (see win_main.h).
#include "runner/app/win_main.h"

#include "runner/app/game_run.h"
#include "runner/app/main_thread.h"
#include "runner/app/process_paths.h"
#include "runner/app/runner_process.h"

int Runner_Main(const CommandLineArguments& arguments) {
  RunnerProcess& process = Runner_Process();
  StartUp_MarkMainThread();
  process.exitCode = 0;
  process.arguments = arguments;
  // Options carry over between the runs of one process ("-exit"), never into a new entry.
  RunnerOptions_Global() = RunnerOptions{};
  AtFiles_MoveAll(".");
  for (;;) {
    GameRun_Begin(&process.arguments, StartUpSource{});
    GameRun_Loop(0);
    if (!GameRun_End()) break;
    process.arguments = RunnerOptions_Global().nextArguments;
  }
  return process.exitCode;
}

int Runner_MainArgs(int argc, char** argv) {
  CommandLineArguments arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
  return Runner_Main(arguments);
}
