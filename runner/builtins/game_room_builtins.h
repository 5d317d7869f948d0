// The game, room and scheduler builtins of the "Game.." group: the end, restart, save,
// load and replacement of the game, room-change requests, the room order, sleeping and
// the timer resolution. They only write the room-change request or call a service; the
// frame acts on the request after the current stage.
#pragma once

#include <cstdint>

#include "runner/builtins/game_builtins.h"

// What the process returns when it ends: `game_end` stores it, an uncaught script
// exception sets it. It is the process record's exit code under this name.
int32_t& Game_ExitCode();

// The forms compiled code calls directly (argument count and pointers to the values).
void Game_EndFromArgs(int argc, BkValue** args);
void Game_RestartDirect();

// The system timer resolution in force: set requests a period in milliseconds (0 or less
// only releases the one in force), get answers the period or -1 when none.
void Timing_SetSchedulerResolution(int32_t milliseconds);
int32_t Timing_GetSchedulerResolution();

ZV_GAME_BUILTIN(room_goto);
ZV_GAME_BUILTIN(room_goto_previous);
ZV_GAME_BUILTIN(room_goto_next);
ZV_GAME_BUILTIN(room_previous);
ZV_GAME_BUILTIN(room_next);
ZV_GAME_BUILTIN(room_restart);
ZV_GAME_BUILTIN(game_end);
ZV_GAME_BUILTIN(game_restart);
ZV_GAME_BUILTIN(game_load);
ZV_GAME_BUILTIN(game_save);
ZV_GAME_BUILTIN(game_save_buffer);
ZV_GAME_BUILTIN(game_load_buffer);
ZV_GAME_BUILTIN(game_change);
ZV_GAME_BUILTIN(sleep);
ZV_GAME_BUILTIN(scheduler_resolution_set);
ZV_GAME_BUILTIN(scheduler_resolution_get);
