// The life of one game run between the entry point and the frame loop: the logged
// start-up steps, the preparation of the game, the start of the first room, the end of
// the game and the one teardown order in which every manager frees everything.
#pragma once

#include <cstddef>
#include <cstdint>

// Where the run's game data comes from: the game file (the usual) or bytes in memory
// (tests, tools). The bytes are copied by the loader during StartUp_Run.
struct StartUpSource {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
};
void StartUp_SetSource(const StartUpSource& source);
// Whether the start-up makes the game window (on by default; sessions may go without).
void StartUp_SetWindowWanted(bool wanted);

// The start-up sequence. On success the running flag is set and the first room has
// started; a step that fails leaves the running flag clear, and a game that could not be
// loaded or prepared sets the exit code 1 after showing why (GameData_FirstError).
void StartUp_Run();
// Whether this run's start-up got as far as starting the core runtime (what the end of
// game and the teardown then have to undo).
bool StartUp_CoreStarted();
// The window and the graphics stand-in; false when graphics cannot start.
bool InitGraphics();
bool PrepareGame();
// Starts the game when it is not running and restarts the frame clocks.
void Run_Start();
// Initialises the managers and enters the first room; false when the game may not start.
bool Run_StartGame(bool restart);
void Run_EndGame();
void Runner_PostLoopCleanup();
// Frees every manager, in the one teardown order.
void Runner_Teardown();
// Formats with printf rules and writes to standard output.
[[gnu::format(printf, 1, 2)]] void PrintToStdout(const char* format, ...);
