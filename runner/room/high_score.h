// The high-score table: ten entries of a name and a score at positions 1 to 10, best
// first; equal scores keep the older entry above the newer.
//
// The table is read from "hiscore.dat" in the save area on its first use in a run (the
// high-score builtins call HighScore_EnsureLoaded; `highscore_clear` counts as that use
// without reading) and written back at game end when an addition changed it.
//
// File (little-endian): "HISC", the file's total size (int32), then the ten entries in
// position order, each: name length n (int32, 0 to 256; 0: no name), the n name bytes,
// 0xF0 pad bytes up to a multiple of 4, the score (int32).
//
// A file that is not whole (wrong tag, sizes that disagree, a name length out of range,
// entries past its end) is rejected as a whole: the table stays as it was, the debug
// console says why, and the file is kept aside as "hiscore.dat.corrupt" before a new
// table replaces it, so neither the table nor the old file is lost without a word. A
// new file is written beside the old one and renamed over it, so a write cut short
// never leaves half a table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kHighScoreEntries = 10;
// The longest name a file may hold.
constexpr int32_t kHighScoreMaxNameLength = 256;

struct HighScoreEntry {
  std::string name = "<nobody>";
  bool named = true;  // false: a file entry without a name (shown as "")
  int32_t score = 0;
};
using HighScoreTableEntries = std::array<HighScoreEntry, kHighScoreEntries>;

// Every entry becomes "<nobody>" with a score of 0; the dirty flag stays as it was.
void HighScore_Init();
// Inserts after the entries whose score is at least `score` (the tenth drops out) and
// marks the table dirty; nothing when all ten are at least `score`.
void HighScore_Add(const char* name, int32_t score);
// The entry at a position 1 to 10; other positions give "" and 0.
const char* HighScore_GetName(int32_t position);
int32_t HighScore_GetScore(int32_t position);
bool HighScore_IsDirty();

// Reads "hiscore.dat" from the save area into the table (see above) and clears the
// dirty flag, also when the file is missing or rejected.
void HighScore_Load();
// HighScore_Load on the first call of a run only.
void HighScore_EnsureLoaded();
// The first use of the run without reading (`highscore_clear`).
void HighScore_MarkLoaded();
// At game end: writes the table to "hiscore.dat" when dirty, then clears the flag (also
// when the file cannot be written).
void HighScore_Save();
// A new run: the table initialised, not dirty, not yet loaded.
void HighScore_Reset();

// The file's bytes for a table.
std::vector<uint8_t> HighScore_Encode(const HighScoreTableEntries& entries);
// The table a file holds; false with the reason in `error` when it is not whole.
bool HighScore_Decode(const uint8_t* bytes, size_t size, HighScoreTableEntries& out, std::string& error);
