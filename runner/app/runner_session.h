// Driving the real frame loop from a test, a tool or a benchmark, with no display needed.
//
//   Runner_StartFromMemory(bytes, size, "-noaudio");  // the start-up, as the executable does it
//   Runner_RunFrames(10);                             // ten real frames, unpaced
//   int exitCode = Runner_Shutdown();                 // end of game and teardown
//
// The game data comes from memory (a fixture made by tools/datafile); the window, when
// one is made, uses the offscreen video driver unless the options ask for the display.
// Frames are not paced (no sleeping) unless the options ask for it, so a test runs as fast
// as the frames do. One session at a time, on one thread.
#pragma once

#include <cstddef>
#include <cstdint>

struct RunnerSessionOptions {
  const char* commandLine = nullptr;  // runner options, as on the command line
  bool window = false;                // make the game window (offscreen) as a real run does
  bool onDisplay = false;             // the window opens on the display in DISPLAY, not offscreen
  bool paced = false;                 // frames wait for their turn at the game speed, as in the executable
};

// Starts a game run from a whole game data file in memory (copied). Returns whether the
// game is running afterwards (false: the start-up failed or the game ended at once).
bool Runner_StartFromMemory(const uint8_t* bytes, size_t size, const RunnerSessionOptions& options);
// Runs up to `frames` turns of the main loop; fewer when the game ends. Returns the
// turns run.
int64_t Runner_RunFrames(int64_t frames);
bool Runner_SessionRunning();
// Ends the game (when it is still running), tears everything down and returns the exit
// code. Safe to call when no session is active (returns the last exit code).
int Runner_Shutdown();
