// Loading the "FONT" chunk of the game data file into the font registry.
//
// The chunk body is a count and that many file offsets of font records (0: no font at
// that index). Every offset, record, glyph record and kerning list is checked against
// the file; a record that does not fit fails the load with the game data file's error.
// A font's glyph images are a texture page entry of the texture pages; the page loader
// lends the lookup of an entry by its file offset.
#pragma once

#include <cstdint>

struct GameDataChunk;
struct TexturePageEntry;

// Header format versions from 17 on carry the longer record (ascender, SDF spread, line
// height).
constexpr uint8_t kFontLongRecordFormat = 17;

bool Font_LoadChunk(const GameDataChunk& chunk);
// The texture page entry written at a file offset (null: none). Installed by the page
// loader; without it data-file fonts have no glyph images and draw nothing.
using FontPageEntryLookup = const TexturePageEntry* (*)(uint32_t fileOffset);
bool Font_SetPageEntryLookup(FontPageEntryLookup lookup);
