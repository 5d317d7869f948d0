// The fixed registration order of the builtin groups: "Game..", "Math..", "Graphic..",
// "File..", "Resource..", "Interaction..", "3D..", "Particle..", "Misc..", "Time..", "DS..",
// "Sound..", "Physics..", "Gamepad..", "Buffers..", "Networking..", "Shaders..",
// "Brennik..", "Multiplayer..". Groups whose subsystems are not built yet have no
// registrar here yet; they take their place in this sequence as they arrive.
#include "runner/builtins/builtin_groups.h"

#include "runner/builtins/camera_builtins.h"
#include "runner/builtins/game_builtins.h"
#include "runner/builtins/graphics3d_builtins.h"
#include "runner/builtins/interaction_builtins.h"
#include "runner/builtins/math_builtins.h"
#include "runner/builtins/misc_builtins.h"
#include "runner/builtins/platform_builtins.h"
#include "runner/builtins/resource_builtins.h"

void Builtins_RegisterAll() {
  Function_Game_Register();
  Function_Math_Register();
  ResourceBuiltins_Register();
  Function_Interaction_Register();
  Function_3D_Register();
  Function_Misc_Register();
  BrennikGroup_Register();
  // Camera and view builtins come after every pinned group so that no index moves.
  Camera_RegisterBuiltins();
}
