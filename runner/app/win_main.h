// The entry of the game process: it owns the outermost control flow. It records the main
// thread, tidies the working folder of "@" files once, then runs the game: command line,
// platform, start-up, the frame loop until the game ends, the end of the game and the
// teardown, again for as long as "-exit" names a next game. Returns the exit code.
//
// Left out on Linux, having no equivalent worth the cost: DPI awareness (SDL scales),
// process and thread priority classes and the multimedia task, the timer resolution
// (the precise sleep needs none), crash dumps and the unhandled-exception dialog.
#pragma once

#include "runner/app/command_line.h"

// `arguments` are the process's arguments after the program name, each taken whole.
// A refused command line ends the process with kExitCodeBadCommandLine before any game
// starts.
int Runner_Main(const CommandLineArguments& arguments);
// Runner_Main with argv[1..] as they are: never joined into a line and split again.
int Runner_MainArgs(int argc, char** argv);
