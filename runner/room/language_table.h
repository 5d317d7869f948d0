// The language table of the game data file ("LANG"): texts per language under common
// keys, read at start-up. Nothing else in the runner reads it (the game's localisation
// keeps tables of its own); scripts and tools that want it ask here.
//
// Chunk layout (little-endian 32-bit values; a text is a file offset, 0: none):
//   a word not read, L languages, E entries, E key texts, then L language records of
//   2 + E texts each: the language's two names (kept as a pair, uninterpreted), then its
//   E texts in key order.
// Every text is borrowed from the loaded file, so the table is emptied when the file is
// released.
#pragma once

#include <cstdint>

#include "runner/data/game_data_view.h"

// Replaces the table by the chunk's. L or E of 0 or less: an empty table, current
// language -1. A chunk whose records or texts do not lie inside the file is reported in
// the loader's format and answers false, the table left empty.
bool Language_LoadChunk(const GameDataChunk& chunk);
// Empties the table (current language -1).
void Language_Free();

int32_t Language_Count();
int32_t Language_EntryCount();
// -1 before a load and for an empty table, 0 after a load.
int32_t Language_Current();
// The key of entry e; null out of range or for an absent text.
const char* Language_GetKey(int32_t entry);
// Name 0 or 1 of language l; null out of range or absent.
const char* Language_GetName(int32_t language, int32_t which);
// The text of entry e in language l; null out of range or absent.
const char* Language_GetText(int32_t language, int32_t entry);
