// Loading the "FONT" chunk of the game data file into the font registry.
//
// The chunk body is a count and that many file offsets of font records (0: no font at
// that index). Every offset, record, glyph record and kerning list is checked against
// the file; a record that does not fit fails the load with the game data file's error.
// A font's glyph images are a texture page entry of the texture pages, found by its file
// offset and checked like every other entry.
#pragma once

#include <cstdint>

struct GameDataChunk;

// Header format versions from 17 on carry the longer record (ascender, SDF spread, line
// height).
constexpr uint8_t kFontLongRecordFormat = 17;

bool Font_LoadChunk(const GameDataChunk& chunk);
