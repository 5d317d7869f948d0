// Load failures of the game data file.
//
// Chunk loaders that meet a corrupt record report it here and answer false; the loader
// keeps the first message (what the start-up shows and tests check) and writes every
// one to the release console.
#pragma once

[[gnu::format(printf, 1, 2)]] void GameData_Fail(const char* format, ...);
// The first failure since the last clear, "" when none.
const char* GameData_FirstError();
void GameData_ClearErrors();
// Whether failures are also written to stderr (on by default; the fuzz target and
// tests that load thousands of broken files turn it off).
void GameData_SetEcho(bool echo);
