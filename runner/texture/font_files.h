// Font files on disk: the lookup of a font file "in the system font folder", which here
// is fontconfig's list of installed fonts, and the search order of fonts added at run
// time (the save area, then the game's folder, then the system fonts).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whether a system font file of that name exists: a file name (with or without ".ttf")
// that one of the installed fonts has.
bool SystemFont_Exists(const char* name);
// The bytes of that system font file; false when there is none or it cannot be read.
bool SystemFont_Load(const char* name, std::vector<uint8_t>& bytes);
// The path of that system font file; empty when none.
std::string SystemFont_Path(const char* name);

// Reads a font file for a run-time font: from the save area when it has the name, else
// from the game's folder (or the name as a path), else from the system fonts. False when
// none has it.
bool FontFile_Read(const char* name, std::vector<uint8_t>& bytes);
