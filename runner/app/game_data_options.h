// "options.ini" beside the game file: the runner's own keys.
#pragma once

#include <string>

// The orientation flags the display builtins read ("DEFAULT" section).
struct GameOrientationOptions {
  bool landscape = false;
  bool landscapeFlipped = false;
  bool portrait = false;
  bool portraitFlipped = false;
};

GameOrientationOptions& GameData_Orientation();

// Applies the runner's keys of an INI text (null: no file, nothing changes) to the
// runner options and the orientation flags.
void Options_ReadIni(const char* iniText);

// The value of `key` in `section` of an INI text; false when absent. Sections and keys
// match without regard to case; ';' and '#' start comment lines.
bool Ini_Find(const char* iniText, const char* section, const char* key, std::string& value);
