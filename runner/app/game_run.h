// One game run, in the three parts that the process entry and the session API share:
// begin (command line, platform, start-up), frames, end (end of game and teardown).
#pragma once

#include <cstdint>

#include "runner/app/command_line.h"
#include "runner/app/startup.h"

// Parses the command line (null: none), applies it, prepares the platform and runs the
// start-up sequence from `source` (no bytes: the game file). Returns whether the game
// is running afterwards. A refused command line is reported on standard error and sets
// the exit code to kExitCodeBadCommandLine; nothing starts.
bool GameRun_Begin(const CommandLineArguments* arguments, const StartUpSource& source);
// One turn of the main loop: the paced frame, then the message pump.
void GameRun_LoopTurn();
// Runs loop turns while the game runs, at most `maxFrames` of them when above 0 (and at
// most the "-frames" limit); returns the turns run.
int64_t GameRun_Loop(int64_t maxFrames);
// Ends the game when it stopped running, cleans up after the loop and tears down;
// returns whether another run follows ("-exit" named a next game).
bool GameRun_End();
// Whether a run has begun and not yet ended.
bool GameRun_IsActive();
