// The game data's list of named built-in images ("EMBI"): particle shapes and the
// fallback image drawn for textures that are not ready.
//
// The chunk: a 32-bit version (1), a 32-bit count, then per entry the file offsets of its
// name and of its texture page entry (0: none).
#pragma once

#include <cstdint>

#include "runner/data/game_data_view.h"

struct TexturePageEntry;

struct EmbeddedImageEntry {
  const char* name = nullptr;               // in the game data
  TexturePageEntry* pageEntry = nullptr;    // in the game data, or null
};

// False (reported) for another version or a record outside the file.
bool EmbeddedImages_Load(const GameDataChunk& chunk);
// With `partial` the first entry whose name contains `name`, else the first whose name
// equals it; null for a null name or no match.
const EmbeddedImageEntry* EmbeddedImages_FindByName(const char* name, bool partial);
// Remembers the first entry whose name contains "fallbacktexture" (after all chunks).
void EmbeddedImages_FindFallback();
const EmbeddedImageEntry* EmbeddedImages_Fallback();
void EmbeddedImages_Clear();
