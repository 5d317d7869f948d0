// Paths inside the save area: the folder the game keeps its own files in (its path is
// LoadSave_GetSavePrefix; empty while none is set up).
//
// A name is joined to the save area only when it stays inside it: an absolute name, or
// one with a ".." part (with either slash as separator), is refused, so no file name a
// game or a file hands the runner can reach outside the folder.
#pragma once

#include <string>

// The full path of `name` in the save area; false (out untouched) when no save area is
// set up or the name is empty, absolute or climbs out of it.
bool LoadSave_MakeSavePath(const char* name, std::string& out);
// Makes the folders above `path` that are missing; false when one cannot be made.
bool Path_CreateParentFolder(const std::string& path);
