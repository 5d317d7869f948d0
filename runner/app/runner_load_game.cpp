// RunnerLoadGame: the game file named by the runner options and "options.ini" beside it,
// read from disk before the first pass.
#include <string>

#include "runner/app/command_line.h"
#include "runner/app/game_data.h"
#include "runner/app/game_data_options.h"
#include "runner/app/game_data_state.h"
#include "runner/data/game_data_file.h"
#include "runner/base/console.h"
#include "runner/script/runner_globals.h"

namespace {

// Far more than any options file holds; a larger one is not an options file.
constexpr size_t kOptionsFileMaxBytes = 1 << 20;

// "options.ini" replaces everything after the last slash (or, without one, the last
// backslash) of the game file's path.
std::string OptionsPathBeside(const std::string& gameFile) {
  size_t slash = gameFile.find_last_of('/');
  if (slash == std::string::npos) slash = gameFile.find_last_of('\\');
  return (slash == std::string::npos ? std::string(".") : gameFile.substr(0, slash)) + "/options.ini";
}

void ReadOptionsBeside(const std::string& gameFile) {
  const std::string iniPath = OptionsPathBeside(gameFile);
  GameData_Trace("Checking if INIFile exists at %s\n", iniPath.c_str());
  std::string text, why;
  if (TextFile_Read(iniPath.c_str(), kOptionsFileMaxBytes, text, why)) {
    GameData_Trace("INIFile %s Exists, loading....\n", iniPath.c_str());
    Options_ReadIni(text.c_str());
    return;
  }
  // Something there that cannot be the options file is passed over, as a missing one is.
  if (!why.empty()) ReleaseConsole_Printf("INIFile not loaded: %s\n", why.c_str());
  Options_ReadIni(nullptr);
}

}  // namespace

bool RunnerLoadGame() {
  GameDataStateRecord& state = GameData_State();
  const std::string path = RunnerOptions_Global().gameFile;
  GameData_Trace("RunnerLoadGame: %s\n", path.c_str());
  GameData_Trace("BkG Game launching. Game file: %s\n", path.c_str());
  ReadOptionsBeside(path);
  if (!GameDataFile_Read(path.c_str(), state.owned)) {
    ReleaseConsole_Printf("FAILED to load File %s\n", path.c_str());
    return false;
  }
  ReleaseConsole_Printf("Loaded File %s(%zu)\n", path.c_str(), state.owned.size());
  Game_Identity().gameFilePath = path;
  state.bytes = state.owned.data();
  state.size = state.owned.size();
  return true;
}
