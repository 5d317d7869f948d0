// Load failures of the game data file.
//
// Chunk loaders that meet a corrupt record report it here and answer false; the report
// keeps the first message (what the start-up shows the user and tests check) and echoes
// every one as it happens. The echo goes to standard error until the runner names its
// own console (the start-up points it at the release console), so this layer needs
// nothing of the runner above it.
#pragma once

[[gnu::format(printf, 1, 2)]] void GameData_Fail(const char* format, ...);
// The first failure since the last clear, "" when none.
const char* GameData_FirstError();
void GameData_ClearErrors();

// Whether failures are echoed at all (on by default; the fuzz target and tests that load
// thousands of broken files turn it off).
void GameData_SetEcho(bool echo);
// Where the echo goes; null: standard error.
using GameDataEchoSink = void (*)(const char* text);
void GameData_SetEchoSink(GameDataEchoSink sink);
