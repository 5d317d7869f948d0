// The runner's keys of "options.ini".
#include "runner/app/game_data_options.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "runner/app/command_line.h"

namespace {

std::string Trim(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  const size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

bool IniInt(const char* iniText, const char* section, const char* key, int& out) {
  std::string value;
  if (!Ini_Find(iniText, section, key, value)) return false;
  out = std::atoi(value.c_str());
  return true;
}

// "True" gives 1, "False" 0, anything else its decimal value tested against 0.
void IniFlag(const char* iniText, const char* key, bool& flag) {
  std::string value;
  if (!Ini_Find(iniText, "DEFAULT", key, value)) return;
  if (strcasecmp(value.c_str(), "True") == 0) flag = true;
  else if (strcasecmp(value.c_str(), "False") == 0) flag = false;
  else flag = std::atoi(value.c_str()) != 0;
}

}  // namespace

GameOrientationOptions& GameData_Orientation() {
  static GameOrientationOptions options;
  return options;
}

bool Ini_Find(const char* iniText, const char* section, const char* key, std::string& value) {
  if (!iniText) return false;
  std::string current;
  const char* line = iniText;
  while (*line) {
    const char* end = std::strchr(line, '\n');
    const std::string text = Trim(end ? std::string(line, end) : std::string(line));
    line = end ? end + 1 : line + std::strlen(line);
    if (text.empty() || text[0] == ';' || text[0] == '#') continue;
    if (text[0] == '[') {
      const size_t close = text.find(']');
      current = Trim(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      continue;
    }
    const size_t equals = text.find('=');
    if (equals == std::string::npos || strcasecmp(current.c_str(), section) != 0) continue;
    if (strcasecmp(Trim(text.substr(0, equals)).c_str(), key) != 0) continue;
    value = Trim(text.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return true;
  }
  return false;
}

void Options_ReadIni(const char* iniText) {
  if (!iniText) return;
  RunnerOptions& options = RunnerOptions_Global();
  int number = 0;
  if (!options.vertexBuffersFromCommandLine && IniInt(iniText, "Windows", "VertexBufferMethod", number) &&
      number >= 0 && number <= 2)
    options.vertexBuffers = static_cast<VertexBufferMethod>(number);
  // "-manualvsync" on the command line wins over the file.
  if (!options.manualVsync && IniInt(iniText, "Windows", "AlternateSyncMethod", number)) options.manualVsync = number != 0;
  if (!options.sleepMarginFromCommandLine && IniInt(iniText, "Windows", "SleepMargin", number))
    options.sleepMargin = number < 0 ? 0 : number;
  GameOrientationOptions& orientation = GameData_Orientation();
  IniFlag(iniText, "OrientLandscape", orientation.landscape);
  IniFlag(iniText, "OrientLandscapeFlipped", orientation.landscapeFlipped);
  IniFlag(iniText, "OrientPortrait", orientation.portrait);
  IniFlag(iniText, "OrientPortraitFlipped", orientation.portraitFlipped);
  if (IniInt(iniText, "DEFAULT", "Debug", number) && number != 0) options.debugWindowFlags[0] = kDebugWindowOverlay;
  if (IniInt(iniText, "DEFAULT", "Trace", number)) options.scriptTrace = number != 0;
}
