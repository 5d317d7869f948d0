// `game_end` and `game_restart`, as builtins and in the direct forms compiled code calls.
#include <cstdio>

#include "runner/script/runner_services.h"
#include "runner/builtins/game_room_builtins.h"
#include "runner/instance/lifecycle.h"
#include "runner/script/debug_log.h"
#include "runner/base/console.h"
#include "runner/value/arguments.h"

namespace {

constexpr int kDebugLogGameEvent = 2;

// The exit code, when given, is stored even while the game is already ending. Called
// from inside the game-end code list it only changes the code: the list runs once and
// the end line is written by the call that started it.
void GameEnd(bool hasCode, int32_t code) {
  if (hasCode) Game_ExitCode() = code;
  if (Lifecycle_State().gameEndRunning) return;
  Game_RequestEnd();
  char line[40];
  std::snprintf(line, sizeof line, "###game_end###%d\n", Game_ExitCode());
  ReleaseConsole_Printf("%s", line);
}

void GameRestart() {
  Game_RequestRestart();
  if (RunnerGame_DebugOff() == 0) DebugLog_Add(kDebugLogGameEvent, "Game restarted");
}

}  // namespace

int32_t& Game_ExitCode() { return RunnerProcess_ExitCode(); }

void Game_EndFromArgs(int argc, BkValue** args) {
  if (argc < 1 || !args || !args[0]) return GameEnd(false, 0);
  BkValue code = *args[0];  // bitwise view: the reader takes no count
  GameEnd(true, BkGI32(&code, 0));
}

void Game_RestartDirect() { GameRestart(); }

ZV_GAME_BUILTIN(game_end) {
  (void)result, (void)self, (void)other;
  if (argc >= 1 && args) return GameEnd(true, BkGI32(args, 0));
  GameEnd(false, 0);
}

ZV_GAME_BUILTIN(game_restart) {
  (void)result, (void)self, (void)other, (void)argc, (void)args;
  GameRestart();
}
