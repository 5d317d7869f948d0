// Motion and path builtins of the "Game.." group: the caller's motion vector, jumps of
// its position, stepping to or out of contact, bouncing, move_and_collide, and starting
// and ending a path. Each works on the calling instance.
#pragma once

#include "runner/builtins/game_builtins.h"

ZV_GAME_BUILTIN(move_random);
ZV_GAME_BUILTIN(move_snap);
ZV_GAME_BUILTIN(move_towards_point);
ZV_GAME_BUILTIN(move_contact_solid);
ZV_GAME_BUILTIN(move_contact_all);
ZV_GAME_BUILTIN(move_outside_solid);
ZV_GAME_BUILTIN(move_outside_all);
ZV_GAME_BUILTIN(move_and_collide);
ZV_GAME_BUILTIN(move_bounce_solid);
ZV_GAME_BUILTIN(move_bounce_all);
ZV_GAME_BUILTIN(move_wrap);
ZV_GAME_BUILTIN(motion_set);
ZV_GAME_BUILTIN(motion_add);
ZV_GAME_BUILTIN(path_start);
ZV_GAME_BUILTIN(path_end);
