// The runner executable. The start-up sequence, the game data file and the frame loop
// are not built yet, so it starts the value core and says plainly what it can do.
#include <cstdio>

#include "runner/script/core_startup.h"
#include "runner/value/builtin_table.h"

int main() {
  if (!CoreRuntime_Start()) return 1;

  std::printf("Zorvane runner\n");
  std::printf("Built so far: the value core (dynamic values, strings, copy-on-write arrays, structs with\n"
              "prototype chains, variable slots, the builtin table with %d builtins, runtime errors with\n"
              "script call stacks) and the compiled-code interface that game code is written on.\n",
              g_BuiltinCount);
  std::printf("Not yet built: loading game.zvd, the window and the frame loop, so no game runs yet.\n");

  CoreRuntime_Stop();
  return 0;
}
