// The state of the game process: what the entry point, the start-up, the loop and the
// window share. One record for the process; the fields marked per run are reset when a
// game run starts.
#pragma once

#include <cstdint>
#include <string>

#include "runner/app/command_line.h"

struct RunnerProcess {
  CommandLineArguments arguments;  // the command line the next run parses
  std::string executablePath;   // absolute, made on first use
  std::string gameFileName;     // per run: absolute path of the game data file, "" none
  int32_t exitCode = 0;         // what the process returns
  bool running = false;         // the main loop goes on while set
  bool quitSeen = false;        // a quit request was read by the pump
  int32_t framesToRun = 0;      // per run: above 0, the loop ends after that many frames
};
RunnerProcess& Runner_Process();

bool Runner_IsRunning();
void Runner_SetRunning(bool running);
// Asks the loop to end: the quit request reaches the next pump, which clears the
// running flag (the audio stops there once an audio engine exists).
void Runner_RequestQuit();
// Drains the platform's event queue on the main thread (nothing elsewhere). A quit
// request clears the running flag, sets the quit-seen flag and ends the drain.
void Window_PumpMessages();
