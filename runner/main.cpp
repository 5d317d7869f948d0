// The runner executable. The start-up sequence, the game data file and the frame loop
// are not built yet, so it starts the value core and says plainly what it can do.
#include <cstdio>

#include "runner/script/core_startup.h"
#include "runner/value/builtin_table.h"

int main() {
  if (!CoreRuntime_Start()) return 1;

  std::printf("Zorvane runner\n");
  std::printf("Built so far: the value core (dynamic values, strings, copy-on-write arrays, structs with\n"
              "prototype chains, variable slots, the generational garbage collector with its GC Thread),\n"
              "the script runtime (trace frames, script exceptions with call stacks, code objects, with-blocks,\n"
              "builtin variables) and %d builtins (maths, random, strings, arrays, structs, methods, type\n"
              "tests, assets, alarms and events), with the compiled-code interface game code is written on.\n",
              g_BuiltinCount);
  std::printf("Not yet built: loading game.zvd, the window and the frame loop, so no game runs yet.\n");

  CoreRuntime_Stop();
  return 0;
}
