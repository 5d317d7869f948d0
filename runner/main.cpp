// The runner executable: the game process's entry. Everything it does is Runner_Main's.
#include "runner/app/win_main.h"

int main(int argc, char** argv) { return Runner_MainArgs(argc, argv); }
