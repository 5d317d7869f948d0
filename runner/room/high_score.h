// The high-score table: ten entries (name and score), best first, ranks 1 to 10.
//
// Its storage ("hiscore.dat" in the save area) belongs to the file layer, which does not
// exist yet: loading keeps the entries as they are, as it does for a missing file.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kHighScoreEntries = 10;

// Every entry becomes "<nobody>" with a score of 0.
void HighScore_Clear();
// Inserts before the first entry with a lower score (after equal ones); the tenth drops
// out. Nothing is added when every entry's score is at least `score`.
void HighScore_Add(const char* name, int32_t score);
// The entry at a rank 1 to 10; other ranks give "" and 0.
const std::string& HighScore_GetName(int32_t rank);
int32_t HighScore_GetValue(int32_t rank);
// Loads the table from its storage the first time only (the interaction builtins call it
// before every use but `highscore_clear`, which marks the table loaded without reading).
void HighScore_EnsureLoaded();
void HighScore_MarkLoaded();
// A new game run: the table back to its cleared state and not loaded.
void HighScore_Reset();
