// The "Game.." builtin group: its registrar and the signature its builtins share. The
// builtins themselves are declared by topic: collision_builtins.h (collisions,
// placement, instances, activation, geometry), motion_builtins.h (motion and paths),
// game_room_builtins.h (game, room and scheduler).
#pragma once

#include "runner/value/builtin_rows.h"
#include "runner/value/value.h"

// The "Game.." group's table, the first of the builtin groups; its order fixes the call
// indices of its builtins.
BuiltinTable GameGroup_Builtins();
// Registers the group's table.
void Function_Game_Register();

#define ZV_GAME_BUILTIN(name) \
  void F_##name(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args)
