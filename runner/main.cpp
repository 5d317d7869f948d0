// The runner executable: the game process's entry. Everything it does is Runner_Main's;
// only this executable may start further runner processes (`game_change`).
#include "runner/app/win_main.h"
#include "runner/builtins/game_change_launch.h"

int main(int argc, char** argv) {
  GameChange_EnableProcessLaunch();
  return Runner_MainArgs(argc, argv);
}
