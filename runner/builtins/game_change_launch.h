// Starting the runner again as a new process for `game_change`: the same executable, a
// new working directory and new launch parameters. The parameters are split into
// separate arguments by the runner's command-line rules and handed over as an argument
// vector, never through a shell, so no text in them is ever interpreted.
#pragma once

#include <string>
#include <vector>

struct GameChangeLaunch {
  std::string executable;              // absolute path, also argument 0
  std::string directory;               // working directory of the new process; "" keeps ours
  std::vector<std::string> arguments;  // after argument 0
};

// The launch of the running executable with `directory` and the tokens of `parameters`.
GameChangeLaunch GameChange_MakeLaunch(const char* directory, const char* parameters);
// Starts the process (not waited for). Returns 0, or the system error number; stores the
// new process id in `processId` when given.
int GameChange_Spawn(const GameChangeLaunch& launch, int* processId);
// What `game_change` calls to start the process; tests put their own in its place (null
// restores the default, which starts nothing and answers ENOSYS).
using GameChangeLauncher = int (*)(const GameChangeLaunch& launch);
void GameChange_SetLauncher(GameChangeLauncher launcher);
// Lets `game_change` start processes with GameChange_Spawn; only the runner's process
// entry calls it.
void GameChange_EnableProcessLaunch();
