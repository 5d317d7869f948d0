// `game_change`: replaces the running game by a new runner process started with another
// working directory and launch parameters. Once the new process has started this one
// ends its game the ordinary way (game-end code, Game End events, teardown); when it
// cannot be started the game goes on.
#include <spawn.h>

#include <cerrno>

#include "runner/script/runner_services.h"
#include "runner/builtins/game_change_launch.h"
#include "runner/builtins/game_room_builtins.h"
#include "runner/instance/lifecycle.h"
#include "runner/base/console.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

extern char** environ;

namespace {

int SpawnWithoutWaiting(const GameChangeLaunch& launch) { return GameChange_Spawn(launch, nullptr); }

// Only the runner's own process entry may start new runner processes: in any other host
// (a test binary, a tool) "the running executable" is not a runner, and starting it
// again from a builtin would multiply processes.
int LaunchNotAvailable(const GameChangeLaunch&) { return ENOSYS; }

GameChangeLauncher g_Launcher = LaunchNotAvailable;

}  // namespace

GameChangeLaunch GameChange_MakeLaunch(const char* directory, const char* parameters) {
  GameChangeLaunch launch;
  launch.executable = RunnerProcess_ExecutablePath();
  launch.directory = directory ? directory : "";
  const char* line = parameters ? parameters : "";
  size_t position = 0;
  for (;;) {
    std::string token;
    bool found = false;
    position = RunnerCommandLine_NextToken(position, line, token, found);
    if (!found) break;
    launch.arguments.push_back(token);
  }
  return launch;
}

int GameChange_Spawn(const GameChangeLaunch& launch, int* processId) {
  if (launch.executable.empty()) return ENOENT;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(launch.executable.c_str()));
  for (const std::string& argument : launch.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return ENOMEM;
  int error = 0;
  if (!launch.directory.empty()) error = posix_spawn_file_actions_addchdir_np(&actions, launch.directory.c_str());
  pid_t child = 0;
  if (error == 0) error = posix_spawn(&child, launch.executable.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error == 0 && processId) *processId = static_cast<int>(child);
  return error;
}

void GameChange_SetLauncher(GameChangeLauncher launcher) { g_Launcher = launcher ? launcher : LaunchNotAvailable; }

void GameChange_EnableProcessLaunch() { g_Launcher = SpawnWithoutWaiting; }

ZV_GAME_BUILTIN(game_change) {
  (void)result, (void)self, (void)other;
  // A live wallpaper cannot hand its desktop place over to another process.
  if (RunnerOptions_Wallpaper()) {
    DebugConsole_Printf("Error :: %s invalid in a Live Wallpaper\n", "game_change");
    return;
  }
  FixedArguments<2> a(argc, args);
  // The reader's texts may live in the frame arena only until the next loop turn.
  const std::string directory = BkGS(a.data(), 0);
  const std::string parameters = BkGS(a.data(), 1);
  const int error = g_Launcher(GameChange_MakeLaunch(directory.c_str(), parameters.c_str()));
  if (error != 0) {
    DebugConsole_Printf("CreateProcess() failed with error code: 0x%x\n", static_cast<unsigned>(error));
    return;
  }
  Game_RequestEnd();
}
