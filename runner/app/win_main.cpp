// Runner_Main: the process entry (see win_main.h).
#include "runner/app/win_main.h"

#include <string>

#include "runner/app/command_line.h"
#include "runner/app/game_run.h"
#include "runner/app/main_thread.h"
#include "runner/app/process_paths.h"
#include "runner/app/runner_process.h"

int Runner_Main(const char* commandLine) {
  RunnerProcess& process = Runner_Process();
  StartUp_MarkMainThread();
  process.exitCode = 0;
  process.commandLine = commandLine ? commandLine : "";
  AtFiles_MoveAll(".");
  for (;;) {
    GameRun_Begin(process.commandLine.c_str(), StartUpSource{});
    GameRun_Loop(0);
    if (!GameRun_End()) break;
    process.commandLine = RunnerOptions_Global().nextCommandLine;
  }
  return process.exitCode;
}

int Runner_MainArgs(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!line.empty()) line += ' ';
    if (argument.find(' ') != std::string::npos)
      line += '"' + argument + '"';
    else
      line += argument;
  }
  return Runner_Main(line.c_str());
}
