// The files the platform builtins name: found in the save area first, then beside the
// game data file (the bundle).
#pragma once

#include <string>

// The full path of an existing regular file of that name; empty when it is in neither
// place. Absolute names and names that climb out of the folders ("..") are not looked
// up.
std::string PlatformFile_Resolve(const char* name);
