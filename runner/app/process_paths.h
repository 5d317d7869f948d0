// Paths of the process: the executable, the default game file beside it, absolute paths,
// and the move of "@" files into folders at the first start.
#pragma once

#include <string>

// The running executable's absolute path ("" when it cannot be found).
const std::string& Runner_ExecutablePath();
// "game.zvd" in the executable's folder when that file exists, else "".
std::string Runner_DefaultGameFile();
// The absolute form of a path (unchanged when empty).
std::string Runner_AbsolutePath(const std::string& path);
// Every visible regular file of `folder` whose name holds "@" moves into the folders the
// "@"s name: "a@b@c.txt" becomes "a/b/c.txt" after "a" and "a/b" are made. Hidden
// (dot) files, folders and anything not a regular file are left alone. Returns the
// number of files moved.
int AtFiles_MoveAll(const std::string& folder);
