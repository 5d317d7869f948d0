// Reading the game data file and the small text files beside it from disk.
//
// What a path names is checked before a byte is read: a folder, a device (/dev/zero has
// no end) or a file larger than any FORM length can describe is refused at once, and a
// file whose FORM header does not account for its size is refused after reading those 8
// bytes, so nothing unfit is ever read whole into memory. Reads use plain error returns:
// a failure is reported, never thrown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest game data file: a 32-bit FORM length plus the 8 bytes of the FORM header.
constexpr uint64_t kGameDataFileMaxBytes = 0xFFFFFFFFull + 8;

// Reads the game data file at `path` whole into `out`. False, reported through
// GameData_Fail in words, when the path names nothing ("Unable to find game!!: <path>"),
// is not a regular file, is too short or too large, is not a game data file, its FORM
// length does not match its size, or it cannot be read.
bool GameDataFile_Read(const char* path, std::vector<uint8_t>& out);

// Reads a small text file whole (options.ini). False when the path names no regular
// file, the file is larger than `maxBytes` or cannot be read; `why` says which, in words
// ("" when there is no file at all).
bool TextFile_Read(const char* path, size_t maxBytes, std::string& out, std::string& why);
